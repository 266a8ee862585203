#include "gui/shell/Features.h"

#include <memory>

#include "app/AppMode.h"
#include "app/Strings.h"
#include "diagnostics/DiagnosticsOperation.h"
#include "gui/app/AppFeatures.h"
#include "gui/app/CommandIds.h"
#include "gui/app/MainFrame.h"
#include "gui/app/ZepToolsApp.h"
#include "gui/config_editor/ConfigDocuments.h"
#include "gui/config_editor/ConfigView.h"
#include "gui/datalog/DatalogViews.h"
#include "gui/diagnostics/DeviceDiagnosticsDlg.h"
#include "gui/firmware/FirmwareWizard.h"
#include "gui/link/DeviceLink.h"
#include "gui/widgets/GuiText.h"
#include "gui/widgets/MessageHook.h"
#include "link/Session.h"

namespace zep::gui {
namespace {

void CreateViews(CMainFrame& frame, int mode, CZEPTSDoc* doc) {
  if (mode == kModeDeviceConfiguration) {
    auto* view = new CConfigView(frame);
    view->AttachDocument(doc);
    frame.SetView(view);
    frame.SetPaneContents(new CConfigurationModeTabDlg(false), new CConfigurationModeTabDlg(true));
  } else {
    auto* database = new CDatalogDatabaseView(frame);
    auto* dataset = new CDatalogDatasetView;
    database->AttachDocument(doc);
    dataset->AttachDocument(doc);
    dataset->SetDatabaseView(database);
    frame.CreateSplitter(database, dataset);
  }
}

void BroadcastFromLink(CZEPTOOLSApp& app, UpdateHint hint) {
  app.BroadcastUpdate(hint);
  if (app.Frame()) app.Frame()->UpdateCommandUI();
}

void ShowDiagnostics(CZEPTOOLSApp& app, Session& session, const DiagnosticsList& list, const std::string& name) {
  CDeviceDiagnosticsDlg dialog(list, name, app.Frame());
  dialog.SetOnClose([&app, &session] {
    session.link().Flush();
    BroadcastFromLink(app, UpdateHint::ConnectRequested);
  });
  dialog.exec();
}

// The loader needs the port to itself; afterwards the user may check the version that took.
void UpdateFirmware(CZEPTOOLSApp& app, Session& session) {
  if (session.state() != ConnectionState::Disconnected) session.Disconnect();
  if (RunFirmwareWizard(app.Frame(), app.Dispatcher(), app.Prompts()) != QDialog::Accepted) return;
  if (ShowProgramMessage(Text("firmware.ShowVersionQuestion"), mb::kYesNo | mb::kIconQuestion) == id::kYes)
    session.RequestAction(action::kIdentify);
}

std::unique_ptr<AppLink> CreateLink(CZEPTOOLSApp& app) {
  auto link = std::make_unique<DeviceLink>(app);
  Session& session = link->session();
  RegisterDiagnosticsAction(session, [&app, &session](const DiagnosticsList& list, const std::string& name) {
    ShowDiagnostics(app, session, list, name);
  });
  link->AddDeviceCommand(cmd::kDeviceDiagnostics, [&session] { session.RequestAction(action::kDiagnostics); });
  link->AddDeviceCommand(cmd::kUpdateFirmware, [&app, &session] { UpdateFirmware(app, session); });
  return link;
}

}  // namespace

void InstallFeatures() {
  AppFeatures features;
  features.documents = {[] { return std::make_unique<ConfigurationDocument>(); },
                        [] { return std::make_unique<LibraryDocument>(); },
                        [] { return std::make_unique<DatalogDocument>(); }};
  features.createViews = CreateViews;
  features.createLink = CreateLink;
  SetAppFeatures(std::move(features));
}

}  // namespace zep::gui
