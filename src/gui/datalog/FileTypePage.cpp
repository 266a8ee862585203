/*
 * Defines the file-type page. OnCreatePage selects the radio button that matches the stored
 * exportToExcel flag. NextPage writes the choice back and goes to 284 (Excel) or 283 (CSV), the
 * same numbers as CExportFormatPage's templates. The shared context is used only to choose the
 * previous page.
 */
#include "gui/datalog/FileTypePage.h"

#include <QRadioButton>
#include <QVBoxLayout>

#include "gui/widgets/GuiText.h"
#include "datalog/DatasetExport.h"
#include "datalog/ExportFormat.h"

namespace zep::gui {

CFileTypePage::CFileTypePage(const ExportSelectionContext& context, QWidget* parent)
    : CWizardPage(kTemplate, parent), context_(context) {
  csv_ = new QRadioButton(Text("wizard.ExportCsvType"), this);
  excel_ = new QRadioButton(Text("wizard.ExportExcelType"), this);
  csv_->setAccessibleName(AccessibleText(csv_->text()));
  excel_->setAccessibleName(AccessibleText(excel_->text()));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(csv_);
  layout->addWidget(excel_);
  layout->addStretch(1);
}

void CFileTypePage::OnCreatePage() {
  const bool excel = LoadExportFormat().exportToExcel;
  (excel ? excel_ : csv_)->setChecked(true);
}

// The previous page is 204 when the context reports CompleteDatabase, otherwise 206.
int CFileTypePage::PreviousPage() { return context_.CompleteDatabase() ? 204 : 206; }

int CFileTypePage::NextPage() {
  // Reloads the stored settings and changes only exportToExcel, so the format page's stored fields
  // survive.
  ExportFormatParameters params = LoadExportFormat();
  params.exportToExcel = excel_->isChecked();
  SaveExportFormat(params);
  return params.exportToExcel ? 284 : 283;
}

}  // namespace zep::gui
