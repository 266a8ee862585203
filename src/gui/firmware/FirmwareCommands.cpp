/*
 * Registers the Device menu's firmware update command. It runs only when the route reaches both
 * the application and a link. It first drops the session, then runs the firmware wizard modally,
 * and offers to request the identify action only when the wizard ends Accepted.
 */
#include "gui/firmware/FirmwareCommands.h"

#include <QDialog>

#include "app/Strings.h"
#include "gui/app/AppCommands.h"
#include "gui/app/AppLink.h"
#include "gui/app/CommandRegistry.h"
#include "gui/app/ZepToolsApp.h"
#include "gui/firmware/FirmwareWizard.h"
#include "gui/widgets/GuiText.h"
#include "gui/widgets/MessageHook.h"
#include "link/Session.h"

namespace zep::gui {
namespace {

// The loader needs the port to itself; afterwards the user may check the version that took.
void UpdateFirmware(CZEPTOOLSApp& app, Session& session) {
  // Any state other than Disconnected is ended first, because the wizard opens the loader's ports
  // itself.
  if (session.state() != ConnectionState::Disconnected) session.Disconnect();
  if (RunFirmwareWizard(app.Frame(), app.Dispatcher(), app.Prompts()) != QDialog::Accepted) return;
  // Only Yes requests the identify action; No leaves the session disconnected.
  if (ShowProgramMessage(Text("firmware.ShowVersionQuestion"), mb::kYesNo | mb::kIconQuestion) == id::kYes)
    session.RequestAction(action::kIdentify);
}

}  // namespace

void DeclareFirmwareCommands(CommandRegistry& commands) {
  commands.Add({.id = cmd::kUpdateFirmware, .text = "gui.CmdUpdateFirmware", .tip = "gui.TipUpdateFirmware",
                .menus = {{menu::kDevice, 200}},
                .run =
                    [](const CommandRoute& route) {
                      CZEPTOOLSApp* app = route.Find<CZEPTOOLSApp>();
                      AppLink* link = route.Find<AppLink>();
                      if (app && link) UpdateFirmware(*app, link->session());
                    },
                .update =
                    [](const CommandRoute& route, CommandState& state) {
                      AppLink* link = route.Find<AppLink>();
                      state.enabled = link && link->CanStartAction();
                      return link != nullptr;
                    },
                .help = "firmware"});
}

}  // namespace zep::gui
