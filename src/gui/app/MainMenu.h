#pragma once
// The main menu and the two toolbars, built from the declared commands (CommandRegistry.h), and the
// menu as pruned for a mode.
#include <QString>
#include <functional>
#include <vector>

class QAction;
class QMenuBar;
class QToolBar;

namespace zep::gui {

class CommandRegistry;

using ActionLookup = std::function<QAction*(int commandId)>;

// Fills `bar` with a fresh copy of the main menu pruned for `appMode`.
void BuildMainMenu(QMenuBar& bar, const ActionLookup& action, int appMode, bool themeChoice);

// Buttons of toolbar 129 (Device Configuration) or 130 (Read Out Data); 0 is a separator.
std::vector<int> ToolbarButtons(int toolbarId);
void FillToolBar(QToolBar& bar, const ActionLookup& action, int toolbarId);

// Every command id that appears in the main menu or a toolbar.
std::vector<int> AllMenuCommands();
// Menu text of a command ("&Show Startup Screen", "&New...\tCtrl+N").
QString CommandText(int commandId);

// The menu of `appMode` as ids: a submenu is its title's string id, a separator "-"; for checks.
std::vector<QString> MenuOutline(const CommandRegistry& commands, int appMode, bool themeChoice);

}  // namespace zep::gui
