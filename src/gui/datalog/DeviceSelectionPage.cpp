/*
 * Implements the export wizard's first page. Two radio buttons choose between selected datasets
 * and the whole database, and NextPage records that choice in the shared ExportSelectionContext.
 */
#include "gui/datalog/DeviceSelectionPage.h"

#include <QGuiApplication>
#include <QRadioButton>
#include <QVBoxLayout>

#include "gui/widgets/GuiText.h"
#include "datalog/DatasetExport.h"

namespace zep::gui {
namespace {
constexpr int kDatasetPage = 206;
constexpr int kFileTypePage = 282;
}  // namespace

CDeviceSelectionPage::CDeviceSelectionPage(ExportSelectionContext& context, QWidget* parent)
    : CWizardPage(kTemplate, parent), context_(context) {
  selected_ = new QRadioButton(Text("wizard.ExportSelectedDatasets"), this);
  complete_ = new QRadioButton(Text("wizard.ExportCompleteDatabase"), this);
  selected_->setAccessibleName(AccessibleText(selected_->text()));
  complete_->setAccessibleName(AccessibleText(complete_->text()));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(selected_);
  layout->addWidget(complete_);
  layout->addStretch(1);
}

void CDeviceSelectionPage::OnCreatePage() { selected_->setChecked(true); }

int CDeviceSelectionPage::NextPage() {
  // With neither option checked, the wizard stays on this page.
  if (!complete_->isChecked() && !selected_->isChecked()) return kTemplate;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  context_.NoteSelectionKind(complete_->isChecked());
  QGuiApplication::restoreOverrideCursor();
  // A complete export skips the dataset page and goes straight to the file type page.
  return complete_->isChecked() ? kFileTypePage : kDatasetPage;
}

}  // namespace zep::gui
