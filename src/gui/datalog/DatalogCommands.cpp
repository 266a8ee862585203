/*
 * Declares the Read Out Data window's commands to the command registry. Each entry ties a command
 * id to its text and tip string ids, its help chapter, and the places where it appears.
 */
#include "gui/datalog/DatalogCommands.h"

#include "gui/app/AppCommands.h"
#include "gui/app/CommandRegistry.h"

namespace zep::gui {

void DeclareDatalogCommands(CommandRegistry& commands) {
  using namespace cmd;
  const int tb = kReadOutToolBar;
  // Every entry goes into the kDatasets menu; only Load From Device and Open From Archive also get
  // a place on the read-out tool bar.
  commands.Add({.id = kLoadFromDevice, .text = "gui.CmdLoadFromDevice", .tip = "gui.TipLoadFromDevice",
                .icon = "cmd_32788", .menus = {{menu::kDatasets, 100}}, .toolBars = {{tb, 200}}, .help = "reading-out"});
  // Open From Archive is the only entry given a shortcut: Ctrl+Shift+O, in the kReadOutKeys set.
  commands.Add({.id = kOpenFromArchive, .text = "archive.CmdOpenFromArchive", .tip = "archive.TipOpenFromArchive",
                .icon = "cmd_32970", .menus = {{menu::kDatasets, 101}}, .toolBars = {{tb, 201}},
                .keys = {{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), kReadOutKeys}}, .help = "archive"});
  commands.Add({.id = kOpenDatasetsFile, .text = "archive.CmdOpenDatasetsFile", .tip = "archive.TipOpenDatasetsFile",
                .menus = {{menu::kDatasets, 102}}, .help = "archive"});
  commands.Add({.id = kSaveDatasetsAs, .text = "archive.CmdSaveDatasetsAs", .tip = "archive.TipSaveDatasetsAs",
                .menus = {{menu::kDatasets, 103}}, .help = "archive"});
  commands.Add({.id = kExport, .text = "gui.CmdExport", .tip = "gui.TipExport", .menus = {{menu::kDatasets, 104}},
                .help = "exporting"});
  commands.Add({.id = kImportDatasetsFile, .text = "archive.CmdImportDatasetsFile",
                .tip = "archive.TipImportDatasetsFile", .menus = {{menu::kDatasets, 200}}, .help = "archive"});
  // This is the only checkable entry.
  commands.Add({.id = kKeepReadoutsInArchive, .text = "archive.CmdKeepReadoutsInArchive",
                .tip = "archive.TipKeepReadoutsInArchive", .menus = {{menu::kDatasets, 201}}, .checkable = true,
                .help = "archive"});
  commands.Add({.id = kMeasurementReport, .text = "gui.CmdMeasurementReport", .tip = "gui.TipMeasurementReport",
                .menus = {{menu::kDatasets, 303}}, .help = "measurement-report"});
}

}  // namespace zep::gui
