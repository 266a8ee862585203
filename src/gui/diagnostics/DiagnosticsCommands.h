#pragma once
// Device > Device Diagnostics: asks the session for the diagnostics action (its window is wired
// in gui/shell, where the action is registered).
namespace zep::gui {

class CommandRegistry;

namespace cmd {
constexpr int kDeviceDiagnostics = 32930;
}  // namespace cmd

void DeclareDiagnosticsCommands(CommandRegistry& commands);

}  // namespace zep::gui
