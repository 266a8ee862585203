#include "gui/app/MainMenu.h"

#include <QAction>
#include <QMenuBar>
#include <QToolBar>
#include <algorithm>
#include <string>

#include "app/AppMode.h"
#include "gui/app/CommandIds.h"
#include "gui/widgets/GuiText.h"

namespace zep::gui {
namespace {

struct Entry {
  int id;               // command id; 0 separator; -1 a submenu
  const char* popup;    // string name of a submenu's title
  std::vector<Entry> items;
};

Entry Item(int id) { return {id, nullptr, {}}; }
Entry Separator() { return {0, nullptr, {}}; }
Entry Popup(const char* title, std::vector<Entry> items) { return {-1, title, std::move(items)}; }

const std::vector<Entry>& MainMenuEntries() {
  using namespace cmd;
  static const std::vector<Entry> menu = {
      Popup("gui.MenuTools", {Item(kShowStartupScreen), Separator(), Item(kEditPassword), Item(kChangeTheme), Separator(),
                           Item(kAppExit)}),
      Popup("gui.MenuFile", {Item(kFileNew), Item(kFileOpen), Item(kFileSave), Item(kFileSaveAs), Separator(),
                          Popup("gui.MenuTransfer", {Item(kTransferFromDevice), Item(kTransferToDevice), Separator(),
                                                  Item(kCompareConfigurations), Item(kConfigHistory), Item(kBackUpBeforeSend)}), Separator(),
                          Item(kFilePrintPreview), Item(kFilePrint), Item(kFileExportPdf)}),
      Popup("gui.MenuEdit", {Item(kNewItem), Separator(), Item(kEditCut), Item(kEditCopy), Item(kEditPaste), Separator(),
                          Item(kDeleteSelection), Item(kSelectAll), Separator(), Item(kMoveUp), Item(kMoveDown),
                          Separator(), Item(kCopyToLibrary), Item(kCopyToConfiguration)}),
      Popup("gui.MenuView", {Item(kViewConfiguration), Item(kViewLibrary), Separator(), Item(kRestoreDefaultView),
                          Separator(), Item(kViewToolBar), Item(kViewStatusBar)}),
      Popup("gui.MenuDatasets", {Item(kLoadFromDevice), Item(kOpenFromArchive), Item(kOpenDatasetsFile),
                              Item(kSaveDatasetsAs), Item(kExport), Separator(), Item(kImportDatasetsFile),
                              Item(kKeepReadoutsInArchive),
                              Separator(), Item(kFilePrintPreview), Item(kFilePrint), Item(kFileExportPdf),
                              Item(kMeasurementReport)}),
      Popup("gui.MenuDevice", {Item(kStopTransmission), Separator(), Item(kUpdateFirmware), Separator(),
                            Item(kDeviceDiagnostics), Separator(), Item(kCommunicationSettings)}),
      Popup("gui.MenuHelp", {Item(kHelpFinder), Separator(), Item(kAppAbout)}),
  };
  return menu;
}

// The menu as a mode sees it.
std::vector<Entry> Pruned(int appMode, bool themeChoice) {
  std::vector<Entry> menu = MainMenuEntries();
  auto drop = [&menu](const char* title) {
    menu.erase(std::remove_if(menu.begin(), menu.end(),
                              [title](const Entry& e) { return e.popup && std::string(e.popup) == title; }),
               menu.end());
  };
  if (!themeChoice) {
    auto& tools = menu.front().items;
    tools.erase(std::remove_if(tools.begin(), tools.end(), [](const Entry& e) { return e.id == cmd::kChangeTheme; }),
                tools.end());
  }
  if (appMode == kModeNone) {
    drop("gui.MenuDatasets");
    drop("gui.MenuEdit");
    drop("gui.MenuFile");
  } else if (appMode == kModeDeviceConfiguration) {
    drop("gui.MenuDatasets");
  } else if (appMode == kModeReadOutData) {
    for (Entry& e : menu)
      if (e.popup && std::string(e.popup) == "gui.MenuView") e.items.erase(e.items.begin(), e.items.begin() + 3);
    drop("gui.MenuEdit");
    drop("gui.MenuFile");
  }
  return menu;
}

void Fill(QMenu& menu, const std::vector<Entry>& items, const ActionLookup& action) {
  for (const Entry& e : items) {
    if (e.id == 0) {
      menu.addSeparator();
    } else if (e.id < 0) {
      Fill(*menu.addMenu(Text(e.popup)), e.items, action);
    } else if (QAction* a = action(e.id)) {
      menu.addAction(a);
    }
  }
}

void Collect(const std::vector<Entry>& items, std::vector<int>& out) {
  for (const Entry& e : items) {
    if (e.id > 0) out.push_back(e.id);
    Collect(e.items, out);
  }
}

}  // namespace

void BuildMainMenu(QMenuBar& bar, const ActionLookup& action, int appMode, bool themeChoice) {
  bar.clear();
  for (const Entry& popup : Pruned(appMode, themeChoice)) {
    QMenu* menu = bar.addMenu(Text(popup.popup));
    menu->setObjectName(QString::fromLatin1(popup.popup));
    Fill(*menu, popup.items, action);
  }
}

const std::vector<int>& ToolbarButtons(int toolbarId) {
  using namespace cmd;
  static const std::vector<int> config = {kFileNew, kFileOpen, kFileSave, 0, kTransferFromDevice, kTransferToDevice, 0,
                                          kFilePrintPreview, kFilePrint, 0, kNewItem, kEditCut, kEditCopy, kEditPaste,
                                          kMoveUp, kMoveDown, 0, kRestoreDefaultView, 0, kStopTransmission, 0,
                                          kHelpFinder};
  static const std::vector<int> datalog = {kRestoreDefaultView, 0, kLoadFromDevice, kOpenFromArchive, 0, kFilePrintPreview, kFilePrint, 0,
                                           kStopTransmission, 0, kHelpFinder};
  return toolbarId == 130 ? datalog : config;
}

void FillToolBar(QToolBar& bar, const ActionLookup& action, int toolbarId) {
  bar.clear();
  for (int id : ToolbarButtons(toolbarId)) {
    if (id == 0)
      bar.addSeparator();
    else if (QAction* a = action(id))
      bar.addAction(a);
  }
}

std::vector<int> AllMenuCommands() {
  std::vector<int> ids;
  Collect(MainMenuEntries(), ids);
  for (int toolbar : {129, 130})
    for (int id : ToolbarButtons(toolbar))
      if (id != 0) ids.push_back(id);
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

QString CommandText(int commandId) { return Text("cmd." + std::to_string(commandId)); }

}  // namespace zep::gui
