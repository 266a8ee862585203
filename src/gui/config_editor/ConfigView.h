#pragma once
// The view of Device Configuration, in the frame's view area.
#include "app/Document.h"

namespace zep::gui {

class CMainFrame;

class CConfigView : public CZEPTSView {
  Q_OBJECT
 public:
  CConfigView(CMainFrame& frame, QWidget* parent = nullptr);
  void OnInitialUpdate() override;

 private:
  CMainFrame& frame_;
};

// The tab dialog inside one of the two side panes (configuration or library).
class CConfigurationModeTabDlg : public QWidget {
  Q_OBJECT
 public:
  CConfigurationModeTabDlg(bool library, QWidget* parent = nullptr);
  bool IsLibrary() const { return library_; }

 private:
  bool library_;
};

}  // namespace zep::gui
