/*
 * Collects the feature-specific parts into one AppFeatures record and hands it to the shell: three
 * document factories, the view builder, the device-link builder and every command group.
 * CreateViews gives the Device Configuration mode one view with two tab panes, and every other
 * mode a database/dataset splitter over the same document. CreateLink ties the session's
 * diagnostics action to a modal dialog; when that dialog closes, the link is flushed and a connect
 * request is broadcast. OpenStandards is registered separately, and the shell calls it later to
 * gather the standards of the two configuration templates.
 */
#include "gui/shell/Features.h"

#include <memory>

#include "app/AppMode.h"
#include "app/Settings.h"
#include "app/Strings.h"
#include "diagnostics/DiagnosticsOperation.h"
#include "exposure/StandardLibrary.h"
#include "gui/app/AppCommands.h"
#include "gui/app/AppFeatures.h"
#include "gui/app/MainFrame.h"
#include "gui/app/ZepToolsApp.h"
#include "gui/config_editor/ConfigCommands.h"
#include "gui/config_editor/ConfigDocuments.h"
#include "gui/config_editor/ConfigView.h"
#include "gui/datalog/DatalogCommands.h"
#include "gui/datalog/DatalogViews.h"
#include "gui/diagnostics/DeviceDiagnosticsDlg.h"
#include "gui/diagnostics/DiagnosticsCommands.h"
#include "gui/firmware/FirmwareCommands.h"
#include "gui/link/DeviceLink.h"
#include "gui/link/LinkCommands.h"
#include "gui/widgets/GuiText.h"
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
    // In every mode other than Device Configuration, both datalog views attach to the same
    // document. The dataset view is handed the database view before the two go into the splitter.
    auto* database = new CDatalogDatabaseView(frame);
    auto* dataset = new CDatalogDatasetView;
    database->AttachDocument(doc);
    dataset->AttachDocument(doc);
    dataset->SetDatabaseView(database);
    frame.CreateSplitter(database, dataset);
  }
}

// Each view gets the hint first, then the frame refreshes its command states. The frame check
// covers calls made while there is no main window.
void BroadcastFromLink(CZEPTOOLSApp& app, UpdateHint hint) {
  app.BroadcastUpdate(hint);
  if (app.Frame()) app.Frame()->UpdateCommandUI();
}

void ShowDiagnostics(CZEPTOOLSApp& app, Session& session, const DiagnosticsList& list, const std::string& name) {
  CDeviceDiagnosticsDlg dialog(list, name, app.Frame());
  // When the dialog closes, pending link output is flushed before the views hear ConnectRequested.
  dialog.SetOnClose([&app, &session] {
    session.link().Flush();
    BroadcastFromLink(app, UpdateHint::ConnectRequested);
  });
  dialog.exec();
}

// The registered lambda refers to the session inside the returned link, so the link must stay
// alive for as long as the action can fire.
std::unique_ptr<AppLink> CreateLink(CZEPTOOLSApp& app) {
  auto link = std::make_unique<DeviceLink>(app);
  Session& session = link->session();
  RegisterDiagnosticsAction(session, [&app, &session](const DiagnosticsList& list, const std::string& name) {
    ShowDiagnostics(app, session, list, name);
  });
  return link;
}

// The standards of the open configuration and library documents, each named by its file. In Read
// Out Data they are not open: the files Device Configuration reopens stand in for them.
StandardSet OpenStandards() {
  static constexpr const char* kGeneral = "General Settings";
  static constexpr const char* kLastFiles[2] = {"Last Opened Configuration File", "Last Opened Library File"};
  StandardSet set;
  CZEPTOOLSApp* app = CZEPTOOLSApp::Instance();
  // Index t pairs template 0 and 1 with kLastFiles[0] and [1]. An open ConfigDocument wins and is
  // named by its path, or by its title while it has no path.
  for (int t = 0; t < 2; ++t) {
    CZEPTSDocTemplate* docTemplate = app ? app->Template(t) : nullptr;
    if (const auto* doc = docTemplate ? dynamic_cast<const ConfigDocument*>(docTemplate->Document()) : nullptr) {
      set.AddDocument(doc->Core(), Ss(doc->PathName().isEmpty() ? doc->Title() : doc->PathName()));
      continue;
    }
    // Without an open document the last opened file from the settings is used. For the library
    // alone, an empty setting falls back to the machine-wide default library file.
    std::string path = GetSettingText(kGeneral, kLastFiles[t]);
    if (path.empty() && t == 1) path = GetMachineSettingText(kGeneral, "Default Library File");
    if (path.empty()) continue;
    // A file that cannot be read offers nothing; the shipped standards remain.
    if (auto loaded = LoadStandardsFile(path)) set.Append(loaded.value());
  }
  return set;
}

}  // namespace

void InstallFeatures() {
  AppFeatures features;
  features.documents = {[] { return std::make_unique<ConfigurationDocument>(); },
                        [] { return std::make_unique<LibraryDocument>(); },
                        [] { return std::make_unique<DatalogDocument>(); }};
  features.createViews = CreateViews;
  features.createLink = CreateLink;
  // Every command, declared in the folder it belongs to.
  DeclareAppCommands(features.commands);
  DeclareConfigCommands(features.commands);
  DeclareDatalogCommands(features.commands);
  DeclareLinkCommands(features.commands);
  DeclareFirmwareCommands(features.commands);
  DeclareDiagnosticsCommands(features.commands);
  // The record is moved into the shell. OpenStandards is stored as a callback, so the standards
  // are gathered each time the shell asks rather than once here.
  SetAppFeatures(std::move(features));
  SetOpenDocumentStandards(OpenStandards);
}

}  // namespace zep::gui
