/*
 * Gives device commands their shared options, a signal-aware loop and a runner object.
 * DeviceRunner builds a session over its own serial port, dispatcher and prompts, feeds it the
 * command-line port and baud choices, and attaches a progress observer to it. Run starts the
 * session once, requests an action and drives the dispatcher through RunUntilDone until the
 * session is disconnected. A signal during that loop asks the session to stop transmitting, and
 * the loop keeps waiting for the disconnect.
 */
#include "DeviceRunner.h"

#include <atomic>
#include <array>
#include <csignal>
#include <iostream>

#include "CliStrings.h"
#include "app/Strings.h"

namespace zep::cli {

namespace {

// The longest the dispatcher waits before the loop checks the interrupt flag again.
constexpr auto kLoopSlice = std::chrono::milliseconds(100);

// Set only by the signal handler and cleared by the loop, so a pending signal is seen by the next
// RunUntil predicate.
std::atomic<bool> gInterrupt{false};

extern "C" void OnInterruptSignal(int) { gInterrupt = true; }

// Ctrl+C, a closed terminal (SIGHUP) or a kill (SIGTERM) while a device action runs ends the
// connection cleanly (remote off) instead of killing the program with the device left under
// remote control.
class InterruptScope {
 public:
  InterruptScope() {
    // Clearing the flag first keeps a signal left over from an earlier run from ending this one.
    gInterrupt = false;
    struct sigaction action {};
    action.sa_handler = OnInterruptSignal;
    sigemptyset(&action.sa_mask);
    // Each previous action is saved in old_ at the same index, and the destructor restores it from
    // there.
    for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &action, &old_[i]);
  }
  ~InterruptScope() {
    for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &old_[i], nullptr);
  }
  InterruptScope(const InterruptScope&) = delete;
  InterruptScope& operator=(const InterruptScope&) = delete;

 private:
  static constexpr std::array<int, 3> kSignals{SIGINT, SIGTERM, SIGHUP};
  std::array<struct sigaction, 3> old_{};
};

}  // namespace

void AddDeviceOptions(CLI::App& command, DeviceOptions& options) {
  command.add_option("--port", options.port, "serial port of the device (default: the stored settings)");
  command.add_option("--baud", options.baud, "line rate with --port or the stored port")
      ->check(CLI::IsMember({115200, 230400}));
}

CLI::Option* AddOverwriteFlag(CLI::App& command, bool& overwrite) {
  return command.add_flag("--overwrite,--yes-to-all", overwrite, "replace existing files without asking");
}

void ApplyDeviceOptions(const DeviceOptions& options, CommParameters& params) {
  if (!options.port.empty()) {
    params.automaticSearch = false;
    params.portName = options.port;
  }
  // A command line has no settings dialog to show.
  params.alwaysShowDialog = false;
  // A baud of 0 leaves the stored rate; 230400 sets the high rate and 115200 clears it.
  if (options.baud != 0) params.highBaudRate = options.baud == 230400;
}

bool RunUntilDone(QueueDispatcher& dispatcher, const std::function<bool()>& done,
                  const std::function<void()>& onInterrupt) {
  InterruptScope scope;
  bool interrupted = false;
  while (!done()) {
    dispatcher.RunUntil([&] { return done() || gInterrupt.load(); }, kLoopSlice);
    // exchange clears the flag so that a later signal is seen again, but onInterrupt runs only for
    // the first one; the loop still waits for done.
    if (gInterrupt.exchange(false) && !interrupted) {
      interrupted = true;
      if (onInterrupt) onInterrupt();
    }
  }
  return !interrupted;
}

DeviceRunner::DeviceRunner(const DeviceOptions& options, CliPrompts::Answers answers)
    : options_(options), prompts_(answers), session_(port_, dispatcher_, prompts_) {
  // Ends the progress line before any message, so the message does not continue that line.
  prompts_.setBeforeMessage([this] { progress_.EndLine(); });
  session_.hooks().adjustParameters = [this](CommParameters& params) { ApplyDeviceOptions(options_, params); };
  // The port found by a search is stored; the dialog flag the command line switched off is not.
  session_.hooks().saveParameters = [](const CommParameters& found) {
    CommParameters stored;
    LoadCommParameters(stored);
    CommParameters merged = found;
    // Only the dialog flag is taken from the stored settings.
    merged.alwaysShowDialog = stored.alwaysShowDialog;
    SaveCommParameters(merged);
  };
  session_.AddObserver(&progress_);
}

DeviceRunner::~DeviceRunner() {
  session_.Stop();
  session_.RemoveObserver(&progress_);
}

bool DeviceRunner::Run(int pendingAction) {
  if (!started_) {
    // The session starts only once, so a later Run reuses it.
    if (!session_.Start()) return false;
    started_ = true;
  }
  const int errorsBefore = prompts_.errorCount();
  if (!session_.RequestAction(pendingAction)) {
    progress_.EndLine();
    return false;
  }
  bool completed = RunUntilDone(
      dispatcher_, [this] { return session_.state() == ConnectionState::Disconnected; },
      [this] {
        interrupted_ = true;
        session_.StopTransmission();
      });
  progress_.EndLine();
  if (!completed) std::cerr << LoadString(text::kInterrupted) << std::endl;
  // A new error message shown during this run counts as failure even when the connection ended
  // normally.
  return completed && prompts_.errorCount() == errorsBefore;
}

}  // namespace zep::cli
