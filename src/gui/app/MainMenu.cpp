/*
 * Builds menus and toolbars from the command registry, where each command lists its menu and
 * toolbar places and each menu lists a parent, a position and the modes it appears in. For one
 * menu title, LinesOf collects the commands and submenus shown in the mode and orders them by
 * position. Walk then emits them, inserting a separator whenever the hundreds part of the position
 * changes. The same walk fills a live QMenu, writes a flat text outline for checks and lists
 * toolbar buttons with 0 for separators.
 */
#include "gui/app/MainMenu.h"

#include <QAction>
#include <QMenuBar>
#include <QToolBar>
#include <algorithm>
#include <string>

#include "gui/app/CommandIds.h"
#include "gui/app/CommandRegistry.h"
#include "gui/widgets/GuiText.h"

namespace zep::gui {
namespace {

// One line of a menu: a command, or a submenu.
struct Line {
  // Sort key whose hundreds part is the group: 110 and 120 share a group, while 210 starts a new
  // one.
  int position;
  int id;             // command id; 0 for a submenu
  const char* menu;   // the submenu's title
};

// modes is a bit mask with one bit per mode; for mode 2 the test is modes & 4.
bool Shown(int modes, int appMode) { return (modes & (1 << appMode)) != 0; }

std::vector<Line> LinesOf(const CommandRegistry& commands, const char* title, int appMode, bool themeChoice) {
  std::vector<Line> lines;
  for (const Command& c : commands.All()) {
    // The theme command is dropped when the caller turns the theme choice off.
    if (c.id == cmd::kChangeTheme && !themeChoice) continue;
    for (const MenuPlace& place : c.menus)
      if (std::string(place.menu) == title && Shown(place.modes, appMode)) lines.push_back({place.position, c.id, nullptr});
  }
  for (const Menu& m : commands.Menus())
    if (m.parent && std::string(m.parent) == title && Shown(m.modes, appMode))
      lines.push_back({m.position, 0, m.title});
  // stable_sort keeps registry order among lines of equal position, commands before submenus.
  std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.position < b.position; });
  return lines;
}

std::vector<const Menu*> TopMenus(const CommandRegistry& commands, int appMode) {
  std::vector<const Menu*> menus;
  for (const Menu& m : commands.Menus())
    if (!m.parent && Shown(m.modes, appMode)) menus.push_back(&m);
  std::stable_sort(menus.begin(), menus.end(), [](const Menu* a, const Menu* b) { return a->position < b->position; });
  return menus;
}

// Walks a menu's lines with a separator between groups; `item` gets each line, `separator` each gap.
template <class ItemFn, class SeparatorFn>
void Walk(const std::vector<Line>& lines, ItemFn item, SeparatorFn separator) {
  int group = -1;
  for (const Line& line : lines) {
    // group starts at -1, so no separator comes before the first line; positions 105, 110 and 205
    // give two lines, a separator, then one line.
    if (group >= 0 && line.position / 100 != group) separator();
    group = line.position / 100;
    item(line);
  }
}

void Fill(QMenu& menu, const CommandRegistry& commands, const char* title, const ActionLookup& action, int appMode,
          bool themeChoice) {
  Walk(
      LinesOf(commands, title, appMode, themeChoice),
      [&](const Line& line) {
        if (line.menu) {
          QMenu* sub = menu.addMenu(Text(line.menu));
          sub->setObjectName(QString::fromLatin1(line.menu));
          // Recurses with the submenu's title, so submenus nest as deep as their registry entries
          // declare.
          Fill(*sub, commands, line.menu, action, appMode, themeChoice);
        } else if (QAction* a = action(line.id)) {
          menu.addAction(a);
        }
      },
      [&] { menu.addSeparator(); });
}

void Outline(const CommandRegistry& commands, const char* title, int appMode, bool themeChoice,
             std::vector<QString>& out) {
  Walk(
      LinesOf(commands, title, appMode, themeChoice),
      [&](const Line& line) {
        if (line.menu) {
          out.push_back(QString::fromLatin1(line.menu));
          Outline(commands, line.menu, appMode, themeChoice, out);
          // Each submenu's entries are closed by an "end" marker, so the nesting can be read back
          // from the flat list.
          out.push_back(QStringLiteral("end"));
        } else {
          out.push_back(QString::number(line.id));
        }
      },
      [&] { out.push_back(QStringLiteral("-")); });
}

}  // namespace

void BuildMainMenu(QMenuBar& bar, const ActionLookup& action, int appMode, bool themeChoice) {
  const CommandRegistry& commands = InstalledCommands();
  // Cleared first so that a build for a new mode does not append to the old menu.
  bar.clear();
  for (const Menu* top : TopMenus(commands, appMode)) {
    QMenu* menu = bar.addMenu(Text(top->title));
    menu->setObjectName(QString::fromLatin1(top->title));
    Fill(*menu, commands, top->title, action, appMode, themeChoice);
  }
}

std::vector<QString> MenuOutline(const CommandRegistry& commands, int appMode, bool themeChoice) {
  std::vector<QString> out;
  for (const Menu* top : TopMenus(commands, appMode)) {
    out.push_back(QString::fromLatin1(top->title));
    Outline(commands, top->title, appMode, themeChoice, out);
    out.push_back(QStringLiteral("end"));
  }
  return out;
}

std::vector<int> ToolbarButtons(int toolbarId) {
  std::vector<Line> lines;
  for (const Command& c : InstalledCommands().All())
    for (const ToolBarPlace& place : c.toolBars)
      if (place.toolBar == toolbarId) lines.push_back({place.position, c.id, nullptr});
  std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.position < b.position; });
  std::vector<int> ids;
  // Separators follow the same hundreds rule as menus do.
  Walk(lines, [&](const Line& line) { ids.push_back(line.id); }, [&] { ids.push_back(0); });
  return ids;
}

void FillToolBar(QToolBar& bar, const ActionLookup& action, int toolbarId) {
  // Cleared before refilling; an id with no action is skipped, but separators are still added.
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
  for (const Command& c : InstalledCommands().All())
    if (!c.menus.empty() || !c.toolBars.empty()) ids.push_back(c.id);
  // Sorted by id, so actions are created in id order; each command is visited once, so no id
  // repeats.
  std::sort(ids.begin(), ids.end());
  return ids;
}

QString CommandText(int commandId) {
  const Command* c = InstalledCommands().Find(commandId);
  // An unknown id gives an empty string.
  return c ? CommandText(*c) : QString();
}

}  // namespace zep::gui
