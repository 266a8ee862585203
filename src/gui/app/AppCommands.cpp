/*
 * Declares the shell's own menus and commands into a registry: first the menu bar's seven menus
 * with their order and the modes that show them, then each command with its texts, places in menus
 * and tool bars, keys and guide chapter. Positions follow the group * 100 + order rule, so 100 and
 * 200 in the Tools menu fall in different groups with a separator between them. Add throws on a
 * repeated id or menu title, so this can run only once per registry.
 */
#include "gui/app/AppCommands.h"

#include "app/AppMode.h"
#include "gui/app/CommandIds.h"
#include "gui/app/CommandRegistry.h"

namespace zep::gui {

void DeclareAppCommands(CommandRegistry& commands) {
  using namespace cmd;
  // InModes sets the bit 1 << mode for each listed mode, so File and Edit show only in Device
  // Configuration and Datasets only in Read Out Data; menus without a mask use kAllModes.
  const int configuration = InModes({kModeDeviceConfiguration});
  const int readOut = InModes({kModeReadOutData});
  // The third field is the position in the menu bar, giving the order Tools, File, Edit, View,
  // Datasets, Device, Help; the parent is nullptr because each is a top-level menu.
  commands.AddMenu({menu::kTools, nullptr, 1});
  commands.AddMenu({menu::kFile, nullptr, 2, configuration});
  commands.AddMenu({menu::kEdit, nullptr, 3, configuration});
  commands.AddMenu({menu::kView, nullptr, 4});
  commands.AddMenu({menu::kDatasets, nullptr, 5, readOut});
  commands.AddMenu({menu::kDevice, nullptr, 6});
  commands.AddMenu({menu::kHelp, nullptr, 7});

  // The prompts of the first menu's and the panes' commands are numbered strings that other texts
  // refer to by number (the panes' captions are the short names of 32836 and 32837).
  commands.Add({.id = kShowStartupScreen, .text = "gui.CmdShowStartupScreen", .tip = "32783",
                .menus = {{menu::kTools, 100}}, .checkable = true, .help = "getting-started"});
  commands.Add({.id = kEditPassword, .text = "gui.CmdEditPassword", .tip = "32811", .menus = {{menu::kTools, 200}},
                .help = "getting-started"});
  commands.Add({.id = kChangeTheme, .text = "gui.CmdChangeTheme", .tip = "32825", .menus = {{menu::kTools, 201}}});
  commands.Add({.id = kAppExit, .text = "gui.CmdAppExit", .tip = "gui.TipAppExit", .menus = {{menu::kTools, 300}}});

  // The icon name is "cmd_" plus the command id, a picture under :/icons.
  commands.Add({.id = kFileNew, .text = "gui.CmdFileNew", .tip = "gui.TipFileNew", .icon = "cmd_57600",
                .menus = {{menu::kFile, 100}}, .toolBars = {{kConfigurationToolBar, 100}},
                .keys = {{QKeySequence(Qt::CTRL | Qt::Key_N), kConfigurationKeys}}, .help = "configuration-editor"});
  // Print Preview, Print and Export PDF sit in both the File and the Datasets menus at positions
  // 300 to 302, so each mode's menu bar shows them in whichever of the two menus that mode has.
  commands.Add({.id = kFilePrintPreview, .text = "gui.CmdFilePrintPreview", .tip = "gui.TipFilePrintPreview",
                .icon = "cmd_57609", .menus = {{menu::kFile, 300}, {menu::kDatasets, 300}},
                .toolBars = {{kConfigurationToolBar, 300}, {kReadOutToolBar, 300}}, .help = "printing"});
  // Ctrl+P is declared once per accelerator table, since each KeyPlace binds one key in one table;
  // listing both makes it work in both modes.
  commands.Add({.id = kFilePrint, .text = "gui.CmdFilePrint", .tip = "gui.TipFilePrint", .icon = "cmd_57607",
                .menus = {{menu::kFile, 301}, {menu::kDatasets, 301}},
                .toolBars = {{kConfigurationToolBar, 301}, {kReadOutToolBar, 301}},
                .keys = {{QKeySequence(Qt::CTRL | Qt::Key_P), kReadOutKeys},
                         {QKeySequence(Qt::CTRL | Qt::Key_P), kConfigurationKeys}},
                .help = "printing"});
  commands.Add({.id = kFileExportPdf, .text = "gui.CmdFileExportPdf", .tip = "gui.TipFileExportPdf",
                .menus = {{menu::kFile, 302}, {menu::kDatasets, 302}}, .help = "printing"});

  // The two pane commands show in the View menu only when no mode is active or in Device
  // Configuration.
  const int withPanes = InModes({kModeNone, kModeDeviceConfiguration});
  commands.Add({.id = kViewConfiguration, .text = "gui.CmdViewConfiguration", .tip = "32836",
                .menus = {{menu::kView, 100, withPanes}}, .checkable = true, .help = "configuration-editor"});
  commands.Add({.id = kViewLibrary, .text = "gui.CmdViewLibrary", .tip = "32837",
                .menus = {{menu::kView, 101, withPanes}}, .checkable = true, .help = "configuration-editor"});
  commands.Add({.id = kRestoreDefaultView, .text = "gui.CmdRestoreDefaultView", .tip = "32918", .icon = "cmd_32918",
                .menus = {{menu::kView, 200}}, .toolBars = {{kConfigurationToolBar, 500}, {kReadOutToolBar, 100}}});
  commands.Add({.id = kViewToolBar, .text = "gui.CmdViewToolBar", .tip = "gui.TipViewToolBar",
                .menus = {{menu::kView, 300}}, .checkable = true});
  commands.Add({.id = kViewStatusBar, .text = "gui.CmdViewStatusBar", .tip = "gui.TipViewStatusBar",
                .menus = {{menu::kView, 301}}, .checkable = true});

  commands.Add({.id = kHelpFinder, .text = "gui.CmdHelpFinder", .tip = "gui.TipHelpFinder", .icon = "cmd_57667",
                .menus = {{menu::kHelp, 100}}, .toolBars = {{kConfigurationToolBar, 700}, {kReadOutToolBar, 500}}});
  // With no text these commands get no menu item; F1 is bound in both tables, Shift+F1 only in the
  // Read Out Data table, and kDefaultHelp has only its id, so it has no own handler and is routed
  // to the targets' OnCommand.
  commands.Add({.id = kHelp, .keys = {{QKeySequence(Qt::Key_F1), kReadOutKeys}, {QKeySequence(Qt::Key_F1), kConfigurationKeys}}});
  commands.Add({.id = kContextHelp, .keys = {{QKeySequence(Qt::SHIFT | Qt::Key_F1), kReadOutKeys}}});
  commands.Add({.id = kDefaultHelp});
  commands.Add({.id = kAppAbout, .text = "gui.CmdAppAbout", .tip = "gui.TipAppAbout", .menus = {{menu::kHelp, 200}}});
}

}  // namespace zep::gui
