#pragma once
// The device link's commands of the Device menu; the link handles them (DeviceLink::OnCommand).
namespace zep::gui {

class CommandRegistry;

namespace cmd {
constexpr int kStopTransmission = 32801;
constexpr int kCommunicationSettings = 32802;
}  // namespace cmd

void DeclareLinkCommands(CommandRegistry& commands);

}  // namespace zep::gui
