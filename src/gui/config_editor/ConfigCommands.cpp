/*
 * Declares every command of the configuration editor in one registry, each with its text and tip
 * keys, an optional icon, and its places in menus, on the configuration toolbar and in the
 * configuration key set. Each command also names the help chapter it opens. The ids come from
 * ConfigCommands.h. The Transfer submenu is added under File before the commands that go in it.
 * The service unlock is declared with only a shortcut, so no menu or toolbar shows it.
 */
#include "gui/config_editor/ConfigCommands.h"

#include "gui/app/AppCommands.h"
#include "gui/app/CommandRegistry.h"

namespace zep::gui {

// Must run once per registry; each Add and AddMenu records one entry, and the order of calls does
// not set the order on screen.
void DeclareConfigCommands(CommandRegistry& commands) {
  using namespace cmd;
  static constexpr char kTransfer[] = "gui.MenuTransfer";
  constexpr const char* kEditor = "configuration-editor";
  constexpr const char* kHistory = "configuration-history";
  const int tb = kConfigurationToolBar;
  const int keys = kConfigurationKeys;
  // Every shortcut is filed under the configuration key set, so these keys apply where that set is
  // active.
  auto key = [keys](QKeySequence k) { return KeyPlace{k, keys}; };

  // Each place pairs a menu or toolbar with a number. Within a menu the numbers step by the
  // hundred between groups, as Cut, Copy and Paste share 200 to 202 while Delete is 300.
  commands.Add({.id = kFileOpen, .text = "gui.CmdFileOpen", .tip = "gui.TipFileOpen", .icon = "cmd_57601",
                .menus = {{menu::kFile, 101}}, .toolBars = {{tb, 101}}, .keys = {key(Qt::CTRL | Qt::Key_O)},
                .help = kEditor});
  commands.Add({.id = kFileSave, .text = "gui.CmdFileSave", .tip = "gui.TipFileSave", .icon = "cmd_57603",
                .menus = {{menu::kFile, 102}}, .toolBars = {{tb, 102}}, .keys = {key(Qt::CTRL | Qt::Key_S)},
                .help = kEditor});
  commands.Add({.id = kFileSaveAs, .text = "gui.CmdFileSaveAs", .tip = "gui.TipFileSaveAs",
                .menus = {{menu::kFile, 103}}, .help = kEditor});

  // The submenu must exist before kTransfer is used as a menu place in the next five commands; it
  // sits at 200 in File, after Save As at 103.
  commands.AddMenu({kTransfer, menu::kFile, 200});
  commands.Add({.id = kTransferFromDevice, .text = "gui.CmdTransferFromDevice", .tip = "gui.TipTransferFromDevice",
                .icon = "cmd_32850", .menus = {{kTransfer, 100}}, .toolBars = {{tb, 200}}, .help = kEditor});
  commands.Add({.id = kTransferToDevice, .text = "gui.CmdTransferToDevice", .tip = "gui.TipTransferToDevice",
                .icon = "cmd_32851", .menus = {{kTransfer, 101}}, .toolBars = {{tb, 201}}, .help = kEditor});
  commands.Add({.id = kCompareConfigurations, .text = "gui.CmdCompareConfigurations",
                .tip = "gui.TipCompareConfigurations", .menus = {{kTransfer, 200}}, .help = kHistory});
  commands.Add({.id = kConfigHistory, .text = "gui.CmdConfigHistory", .tip = "gui.TipConfigHistory",
                .menus = {{kTransfer, 201}}, .help = kHistory});
  // Checkable, so the entry shows an on/off state rather than running a one-shot action; its help
  // is the history chapter, like the two entries above it.
  commands.Add({.id = kBackUpBeforeSend, .text = "gui.CmdBackUpBeforeSend", .tip = "gui.TipBackUpBeforeSend",
                .menus = {{kTransfer, 202}}, .checkable = true, .help = kHistory});

  commands.Add({.id = kNewItem, .text = "gui.CmdNewItem", .tip = "gui.TipNewItem", .icon = "cmd_32853",
                .menus = {{menu::kEdit, 100}}, .toolBars = {{tb, 400}}, .help = kEditor});
  // Two shortcuts for one command: either sequence triggers Cut, and likewise for Copy and Paste
  // below.
  commands.Add({.id = kEditCut, .text = "gui.CmdEditCut", .tip = "gui.TipEditCut", .icon = "cmd_57635",
                .menus = {{menu::kEdit, 200}}, .toolBars = {{tb, 401}},
                .keys = {key(Qt::SHIFT | Qt::Key_Delete), key(Qt::CTRL | Qt::Key_X)}, .help = kEditor});
  commands.Add({.id = kEditCopy, .text = "gui.CmdEditCopy", .tip = "gui.TipEditCopy", .icon = "cmd_57634",
                .menus = {{menu::kEdit, 201}}, .toolBars = {{tb, 402}},
                .keys = {key(Qt::CTRL | Qt::Key_C), key(Qt::CTRL | Qt::Key_Insert)}, .help = kEditor});
  commands.Add({.id = kEditPaste, .text = "gui.CmdEditPaste", .tip = "gui.TipEditPaste", .icon = "cmd_57637",
                .menus = {{menu::kEdit, 202}}, .toolBars = {{tb, 403}},
                .keys = {key(Qt::CTRL | Qt::Key_V), key(Qt::SHIFT | Qt::Key_Insert)}, .help = kEditor});
  commands.Add({.id = kDeleteSelection, .text = "gui.CmdDeleteSelection", .tip = "gui.TipDeleteSelection",
                .menus = {{menu::kEdit, 300}}, .keys = {key(Qt::Key_Delete)}, .help = kEditor});
  commands.Add({.id = kSelectAll, .text = "gui.CmdSelectAll", .tip = "gui.TipSelectAll",
                .menus = {{menu::kEdit, 301}}, .keys = {key(Qt::CTRL | Qt::Key_A)}, .help = kEditor});
  commands.Add({.id = kMoveUp, .text = "gui.CmdMoveUp", .tip = "gui.TipMoveUp", .icon = "cmd_32859",
                .menus = {{menu::kEdit, 400}}, .toolBars = {{tb, 404}}, .help = kEditor});
  commands.Add({.id = kMoveDown, .text = "gui.CmdMoveDown", .tip = "gui.TipMoveDown", .icon = "cmd_32860",
                .menus = {{menu::kEdit, 401}}, .toolBars = {{tb, 405}}, .help = kEditor});
  commands.Add({.id = kCopyToLibrary, .text = "gui.CmdCopyToLibrary", .tip = "gui.TipCopyToLibrary",
                .menus = {{menu::kEdit, 500}}, .help = kEditor});
  commands.Add({.id = kCopyToConfiguration, .text = "gui.CmdCopyToConfiguration", .tip = "gui.TipCopyToConfiguration",
                .menus = {{menu::kEdit, 501}}, .help = kEditor});
  // No text, tip, icon, menu or toolbar: the command is reached only through Ctrl+Alt+S.
  commands.Add({.id = kServiceUnlock, .keys = {key(Qt::CTRL | Qt::ALT | Qt::Key_S)}});
}

}  // namespace zep::gui
