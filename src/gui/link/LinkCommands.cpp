/*
 * Registers the Device menu's two link commands with their texts, icons, menu positions and help
 * chapter. Stop transmission also goes on two toolbars and is bound to Escape in both the readout
 * and configuration key sets.
 */
#include "gui/link/LinkCommands.h"

#include "gui/app/AppCommands.h"
#include "gui/app/CommandRegistry.h"

namespace zep::gui {

void DeclareLinkCommands(CommandRegistry& commands) {
  using namespace cmd;
  commands.Add({.id = kStopTransmission, .text = "gui.CmdStopTransmission", .tip = "gui.TipStopTransmission",
                .icon = "cmd_32801", .menus = {{menu::kDevice, 100}},
                .toolBars = {{kConfigurationToolBar, 600}, {kReadOutToolBar, 400}},
                .keys = {{QKeySequence(Qt::Key_Escape), kReadOutKeys}, {QKeySequence(Qt::Key_Escape), kConfigurationKeys}},
                .help = "connecting"});
  commands.Add({.id = kCommunicationSettings, .text = "gui.CmdCommunicationSettings",
                .tip = "gui.TipCommunicationSettings", .icon = "cmd_32802", .menus = {{menu::kDevice, 400}},
                .help = "connecting"});
}

}  // namespace zep::gui
