/*
 * Declares the first export page, which cannot go back. It keeps only a reference to the
 * ExportSelectionContext, so that context must outlive the page.
 */
#pragma once
// Export page 204: the selected datasets or the complete database.
#include "gui/widgets/WizardPage.h"

class QRadioButton;

namespace zep {
class ExportSelectionContext;
}

namespace zep::gui {

class CDeviceSelectionPage : public CWizardPage {
  Q_OBJECT
  Q_CLASSINFO("helpChapter", "exporting")
 public:
  static constexpr int kTemplate = 204;
  explicit CDeviceSelectionPage(ExportSelectionContext& context, QWidget* parent = nullptr);

  QRadioButton* SelectedButton() const { return selected_; }
  QRadioButton* CompleteButton() const { return complete_; }

  bool CanGoBack() const override { return false; }
  void OnCreatePage() override;
  int NextPage() override;

 private:
  // Receives the chosen kind of export in NextPage.
  ExportSelectionContext& context_;
  QRadioButton* selected_ = nullptr;
  QRadioButton* complete_ = nullptr;
};

}  // namespace zep::gui
