/*
 * Registers the Device menu's diagnostics command, which asks the session to run the diagnostics
 * action. The command is enabled only when the route reaches an AppLink that can start an action.
 */
#include "gui/diagnostics/DiagnosticsCommands.h"

#include "gui/app/AppCommands.h"
#include "gui/app/AppLink.h"
#include "gui/app/CommandRegistry.h"
#include "link/Session.h"

namespace zep::gui {

void DeclareDiagnosticsCommands(CommandRegistry& commands) {
  commands.Add({.id = cmd::kDeviceDiagnostics, .text = "gui.CmdDeviceDiagnostics", .tip = "gui.TipDeviceDiagnostics",
                .icon = "cmd_32930", .menus = {{menu::kDevice, 300}},
                .run =
                    [](const CommandRoute& route) {
                      if (AppLink* link = route.Find<AppLink>()) link->session().RequestAction(action::kDiagnostics);
                    },
                .update =
                    [](const CommandRoute& route, CommandState& state) {
                      AppLink* link = route.Find<AppLink>();
                      state.enabled = link && link->CanStartAction();
                      // The return value reports whether the route had a link at all, apart from
                      // whether the command is enabled.
                      return link != nullptr;
                    },
                .help = "diagnostics"});
}

}  // namespace zep::gui
