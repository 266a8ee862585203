#pragma once
#include "gui/app/ZEPTSDoc.h"

namespace zep::gui {

// The view while no mode is chosen: the workspace colour and nothing else.
class CInitView : public ZEPTSView {
  Q_OBJECT
  Q_CLASSINFO("helpChapter", "getting-started")
 public:
  explicit CInitView(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace zep::gui
