/*
 * Declares the file-type page. It keeps a reference to the shared selection context and exposes
 * its two radio buttons.
 */
#pragma once
// Export page 282: CSV or Excel. Next stores the choice at once.
#include "gui/widgets/WizardPage.h"

class QRadioButton;

namespace zep {
class ExportSelectionContext;
}

namespace zep::gui {

class CFileTypePage : public CWizardPage {
  Q_OBJECT
  Q_CLASSINFO("helpChapter", "exporting")
 public:
  static constexpr int kTemplate = 282;
  explicit CFileTypePage(const ExportSelectionContext& context, QWidget* parent = nullptr);

  QRadioButton* CsvButton() const { return csv_; }
  QRadioButton* ExcelButton() const { return excel_; }

  void OnCreatePage() override;
  int PreviousPage() override;
  int NextPage() override;

 private:
  // Held by reference, so the context must outlive the page.
  const ExportSelectionContext& context_;
  QRadioButton* csv_ = nullptr;
  QRadioButton* excel_ = nullptr;
};

}  // namespace zep::gui
