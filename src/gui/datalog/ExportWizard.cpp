/*
 * Runs the modal export wizard. The pages are local objects that share one ExportSelectionContext.
 * The file page's callback applies that selection to the store and hands the first chosen name to
 * the progress page. The dialog geometry is restored from settings before exec and written back
 * after it, whatever the result.
 */
#include "gui/datalog/ExportWizard.h"

#include <QDialog>

#include "gui/widgets/GuiStrings.h"
#include "gui/widgets/GuiText.h"
#include "gui/widgets/SaveName.h"
#include "app/Settings.h"
#include "base/OleDate.h"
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
namespace {

// The settings section and key under which the wizard's geometry bytes are kept.
constexpr const char* kPositionsSection = "CZEPTOOLSApp-resizable-dialog-positions";
constexpr const char* kPositionName = "ExportWizard";

// The first device whose datasets are exported, in export order (serial numbers ascending).
std::string FirstSerial(const CDatasetTree& store) {
  // Keeps the smallest serial by string comparison, so "10" comes before "9".
  std::string first;
  for (std::size_t i = 0; i < store.DeviceCount(); ++i) {
    const std::string& serial = store.DeviceAt(i)->Device().SerialNumber();
    if (first.empty() || serial < first) first = serial;
  }
  return first;
}

}  // namespace

int RunExportWizard(QWidget* parent, CDatasetTree& store, Dispatcher& dispatcher, Prompts& prompts,
                    const std::string& deviceType) {
  // With no device, nothing is shown and the call returns Rejected.
  if (store.DeviceCount() == 0) return QDialog::Rejected;
  ExportSelectionContext context;
  CDeviceSelectionPage devicePage(context);
  CDatasetSelectionPage datasetPage(store);
  CFileTypePage fileTypePage(context);
  CExportFormatPage csvPage(true);
  CExportFormatPage excelPage(false);
  CDatasetExportProgressPage progressPage(store, dispatcher, prompts);
  // Runs when the file page accepts a name; it always returns true. names.value(0) yields an empty
  // path if the list is empty.
  CExportFilePage filePage([&](const QStringList& names) {
    context.ApplySelection(store);
    progressPage.SetPath(names.value(0));
    return true;
  });
  CFinishPage finishPage;
  const std::string serial = FirstSerial(store);
  // The lambda captures deviceType and serial by value; the file type chooses between the ".xls"
  // and ".csv" extensions.
  filePage.SetSuggestion(
      [deviceType, serial](bool excel) { return SuggestedSavePath(deviceType, serial, excel ? ".xls" : ".csv"); });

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
  // Geometry is restored only when a stored value exists.
  if (const auto stored = GetSettingBinary(kPositionsSection, kPositionName)) {
    wizard.restoreGeometry(
        QByteArray(reinterpret_cast<const char*>(stored->data()), static_cast<qsizetype>(stored->size())));
  }
  const int result = wizard.exec();
  // Saved after exec whether the wizard finished or was cancelled.
  const QByteArray geometry = wizard.saveGeometry();
  WriteSettingBinary(kPositionsSection, kPositionName, geometry.constData(), static_cast<std::size_t>(geometry.size()));
  return result;
}

}  // namespace zep::gui
