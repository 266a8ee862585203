#include "gui/datalog/ExportWizard.h"

#include <QDialog>

#include "gui/widgets/GuiStrings.h"
#include "datalog/DatasetExport.h"
#include "datalog/DatasetTree.h"
#include "gui/datalog/DatasetSelectionPage.h"
#include "gui/datalog/DeviceSelectionPage.h"
#include "gui/datalog/ExportFilePage.h"
#include "gui/datalog/FileTypePage.h"
#include "gui/datalog/ExportFormatPage.h"
#include "gui/datalog/DatasetExportProgressPage.h"
#include "gui/widgets/FinishPage.h"
#include "gui/widgets/GenericWizardDlg.h"

namespace zep::gui {

int RunExportWizard(QWidget* parent, CDatasetTree& store, Dispatcher& dispatcher, Prompts& prompts) {
  if (store.DeviceCount() == 0) return QDialog::Rejected;
  ExportSelectionContext context;
  CDeviceSelectionPage devicePage(context);
  CDatasetSelectionPage datasetPage(store);
  CFileTypePage fileTypePage(context);
  CExportFormatPage csvPage(true);
  CExportFormatPage excelPage(false);
  CDatasetExportProgressPage progressPage(store, dispatcher, prompts);
  CExportFilePage filePage([&](const QStringList& names) {
    context.ApplySelection(store);
    progressPage.SetPath(names.value(0));
    return true;
  });
  CFinishPage finishPage;

  CGenericWizardDlg wizard(parent);
  wizard.SetTitle(str::kExportDatasetsTitle);
  wizard.AddPage(&devicePage, 230, 9);
  wizard.AddPage(&datasetPage, 10, 11);
  wizard.AddPage(&fileTypePage, 325, 326);
  wizard.AddPage(&csvPage, 327, 328);
  wizard.AddPage(&excelPage, 329, 328);
  wizard.AddPage(&filePage, 330, 332);
  wizard.AddPage(&progressPage, 331, 333);
  wizard.AddPage(&finishPage, 215, 16);
  return wizard.exec();
}

}  // namespace zep::gui
