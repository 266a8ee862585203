#pragma once
// Device > Update Firmware: the firmware wizard, on a port the session has let go.
namespace zep::gui {

class CommandRegistry;

namespace cmd {
constexpr int kUpdateFirmware = 32816;
}  // namespace cmd

void DeclareFirmwareCommands(CommandRegistry& commands);

}  // namespace zep::gui
