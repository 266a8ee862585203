#pragma once
// Every command of the menus, the tool bars and the keys, declared once by the folder it belongs to
// (gui/<feature>/...Commands.cpp) and handed to the shell by the wiring (gui/shell/Features.cpp).
// The menus, tool bars, keys and actions are built from these records: the shell knows no feature.
#include <QKeySequence>
#include <functional>
#include <initializer_list>
#include <vector>

#include "gui/app/CommandTarget.h"

namespace zep::gui {

// Bit (1 << mode) for each mode whose menu bar shows a menu or an item.
inline constexpr int kAllModes = 0b111;
constexpr int InModes(std::initializer_list<int> modes) {
  int mask = 0;
  for (int m : modes) mask |= 1 << m;
  return mask;
}

// A place in a menu or a tool bar: `position` is group * 100 + order; a separator stands between
// two groups that both show something.
struct MenuPlace {
  const char* menu;  // string id of the menu's title
  int position;
  int modes = kAllModes;
};
struct ToolBarPlace {
  int toolBar;  // 129 (Device Configuration) or 130 (Read Out Data)
  int position;
};
struct KeyPlace {
  QKeySequence key;
  int table;  // accelerator table 280 (Device Configuration) or 135 (Read Out Data)
};

// The command targets of one moment, in routing order: the view with the focus, the other views,
// their documents, the panes, the link, the frame, the application.
class CommandRoute {
 public:
  explicit CommandRoute(std::vector<CommandTarget*> targets) : targets_(std::move(targets)) {}
  const std::vector<CommandTarget*>& Targets() const { return targets_; }
  // The first target of type T; nullptr when none is there now.
  template <class T>
  T* Find() const {
    for (CommandTarget* t : targets_)
      if (auto* found = dynamic_cast<T*>(t)) return found;
    return nullptr;
  }

 private:
  std::vector<CommandTarget*> targets_;
};

struct Command {
  int id = 0;
  const char* text = nullptr;  // string id of the menu text; nullptr for a key-only command
  const char* tip = nullptr;   // string id of "status-bar prompt\nshort name"
  const char* icon = nullptr;  // picture under :/icons, without ".svg"
  std::vector<MenuPlace> menus{};
  std::vector<ToolBarPlace> toolBars{};
  std::vector<KeyPlace> keys{};
  bool checkable = false;
  // The command's own handler and update rule. A command without them is routed to the targets'
  // OnCommand / OnUpdateCommand; `update` answers false where the command is not available now.
  std::function<void(const CommandRoute&)> run{};
  std::function<bool(const CommandRoute&, CommandState&)> update{};
  const char* help = nullptr;  // guide chapter (F1 on its menu item or tool bar button)
};

// A menu of the menu bar, or a submenu of one.
struct Menu {
  const char* title;  // string id
  const char* parent = nullptr;
  int position = 0;  // in the menu bar, or group * 100 + order in the parent menu
  int modes = kAllModes;
};

class CommandRegistry {
 public:
  // A command id or a menu title may be declared once only.
  void Add(Command command);
  void AddMenu(Menu menu);

  const Command* Find(int id) const;
  const std::vector<Command>& All() const { return commands_; }
  const std::vector<Menu>& Menus() const { return menus_; }

 private:
  std::vector<Command> commands_;
  std::vector<Menu> menus_;
};

// The commands the wiring installed (AppFeatures).
const CommandRegistry& InstalledCommands();

// The command's texts: menu text, status-bar prompt (before "\n") and short name (after it).
QString CommandText(const Command& command);
QString CommandPrompt(const Command& command);
QString CommandShortName(const Command& command);

}  // namespace zep::gui
