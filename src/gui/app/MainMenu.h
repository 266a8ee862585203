#pragma once
// The main menu and the two toolbars: their structure, and the menu as pruned for a mode.
#include <QString>
#include <functional>
#include <vector>

class QAction;
class QMenuBar;
class QToolBar;

namespace zep::gui {

using ActionLookup = std::function<QAction*(int commandId)>;

// Fills `bar` with a fresh copy of the main menu pruned for `appMode`.
void BuildMainMenu(QMenuBar& bar, const ActionLookup& action, int appMode, bool themeChoice);

// Buttons of toolbar 129 (Device Configuration) or 130 (Read Out Data); 0 is a separator.
const std::vector<int>& ToolbarButtons(int toolbarId);
void FillToolBar(QToolBar& bar, const ActionLookup& action, int toolbarId);

// Every command id that appears in the main menu or a toolbar.
std::vector<int> AllMenuCommands();
// Menu text of a command ("&Show Startup Screen", "&New...\tCtrl+N").
QString CommandText(int commandId);

}  // namespace zep::gui
