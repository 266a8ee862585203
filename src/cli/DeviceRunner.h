#pragma once
// What every device command of `zep` shares: the --port/--baud options, the session on a real
// port with the CLI's prompts and progress, and the loop that runs it until the device action ends.
//
//   DeviceOptions options;                       // in the registrar
//   AddDeviceOptions(*command, options);
//   ...
//   DeviceRunner runner(options);                // in the callback
//   RegisterDiagnosticsAction(runner.session(), ...);
//   bool ok = runner.Run(action::kDiagnostics);  // connect, action, disconnect
#include <CLI/CLI.hpp>

#include <chrono>
#include <functional>
#include <string>

#include "CliPrompts.h"
#include "Progress.h"
#include "app/Dispatcher.h"
#include "link/PosixSerialPort.h"
#include "link/Session.h"

namespace zep::cli {

struct DeviceOptions {
  std::string port;  // empty: the stored settings (manual port or automatic search)
  int baud = 0;      // 0: the stored setting; else 115200 or 230400
};

// Adds --port PATH and --baud 115200|230400 to a command.
void AddDeviceOptions(CLI::App& command, DeviceOptions& options);
// Adds the one "replace existing files" flag, --overwrite (--yes-to-all is the same flag).
CLI::Option* AddOverwriteFlag(CLI::App& command, bool& overwrite);
// Applies the options to parameters loaded from the settings.
void ApplyDeviceOptions(const DeviceOptions& options, CommParameters& params);

// Runs the dispatcher until `done` or Ctrl+C; calls `onInterrupt` once on Ctrl+C and keeps running
// until `done`. Returns false when interrupted. For any job on a QueueDispatcher (firmware, export).
bool RunUntilDone(QueueDispatcher& dispatcher, const std::function<bool()>& done,
                  const std::function<void()>& onInterrupt = {});

class DeviceRunner {
 public:
  explicit DeviceRunner(const DeviceOptions& options, CliPrompts::Answers answers = {});
  ~DeviceRunner();
  DeviceRunner(const DeviceRunner&) = delete;
  DeviceRunner& operator=(const DeviceRunner&) = delete;

  Session& session() { return session_; }
  CliPrompts& prompts() { return prompts_; }
  Progress& progress() { return progress_; }
  QueueDispatcher& dispatcher() { return dispatcher_; }

  // Requests the pending action (whose owner the caller registered with session().RegisterAction
  // or a Register...Action helper) and runs until the connection has ended. False when the link
  // could not be opened, the user interrupted, or an error message was shown.
  bool Run(int pendingAction);
  bool interrupted() const { return interrupted_; }

 private:
  DeviceOptions options_;
  QueueDispatcher dispatcher_;
  CliPrompts prompts_;
  Progress progress_;
  PosixSerialPort port_;
  Session session_;
  bool interrupted_ = false;
  bool started_ = false;
};

}  // namespace zep::cli
