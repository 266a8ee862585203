#pragma once
// The last page of a wizard: "To close this wizard, click Finish."; Finish ends the run with OK.
#include "gui/widgets/WizardPage.h"

namespace zep::gui {

class CFinishPage : public CWizardPage {
  Q_OBJECT
 public:
  static constexpr int kTemplate = 180;
  explicit CFinishPage(QWidget* parent = nullptr);

  QString NextText() const override;
  bool CanGoBack() const override { return false; }
  bool CanCancel() const override { return false; }
  int PreviousPage() override { return 0; }
  int NextPage() override { return 0; }
};

}  // namespace zep::gui
