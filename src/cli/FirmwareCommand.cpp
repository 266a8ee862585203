// zep firmware FILE: updates the device through its boot loader, as the update wizard does.
#include <unistd.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "base/TextHelpers.h"
#include "CliCommand.h"
#include "CliStrings.h"
#include "CliPrompts.h"
#include "DeviceRunner.h"
#include "FirmwareProgress.h"
#include "app/Dispatcher.h"
#include "app/Prompts.h"
#include "app/Strings.h"
#include "firmware/FirmwareFile.h"
#include "firmware/FirmwareMessages.h"
#include "firmware/FirmwareStrings.h"
#include "firmware/FirmwareTransfer.h"
#include "firmware/LoaderPorts.h"
#include "link/CommParameters.h"
#include "link/SerialPort.h"

namespace zep::cli {
namespace {

// Writes four loaded texts to stderr: the title, the subtitle, the text and the note, with blank
// lines between them. Stdout is left for the final success line.
void PrintPage(int title, int subtitle, const char* text, const char* note) {
  std::cerr << LoadString(title) << '\n'
            << LoadString(subtitle) << "\n\n"
            << LoadString(text) << "\n\n"
            << LoadString(note) << "\n\n";
}

// The warning and the initial steps of the wizard, then the user's go-ahead: kExitOk to go on.
int Confirm(bool yes) {
  PrintPage(761, 762, "firmware.WarningText", "firmware.WarningNote");
  PrintPage(174, 175, "firmware.StepsText", "firmware.StepsNote");
  // --yes skips the question. Without it, and with no terminal on stdin, the command is a usage
  // error rather than reading an answer from a pipe.
  if (yes) return kExitOk;
  if (!::isatty(STDIN_FILENO)) {
    std::cerr << LoadString("firmware.NeedsYes") << '\n';
    return kExitUsage;
  }
  std::cerr << LoadString("firmware.ContinueQuestion") << std::flush;
  std::string answer;
  std::getline(std::cin, answer);
  // Only "y", "Y" or "yes" goes on. Any other answer, an empty line or end of input cancels with a
  // failure.
  if (answer == "y" || answer == "Y" || answer == "yes") return kExitOk;
  std::cerr << LoadString("firmware.Cancelled") << '\n';
  return kExitFailure;
}

// Steps in order: the confirmation, the file check, opening the loader ports, then the transfer. A
// bad file or a port problem therefore ends the run before any transfer starts.
int RunFirmware(const std::string& file, const DeviceOptions& options, bool yes) {
  if (const int confirmed = Confirm(yes); confirmed != kExitOk) return confirmed;
  if (const std::string problem = CheckFirmwareFile(file); !problem.empty()) {
    std::cerr << EscapeControlChars(problem, true) << '\n';
    return kExitFailure;
  }

  CommParameters params;
  LoadCommParameters(params);
  ApplyDeviceOptions(options, params);  // the loader itself always runs at 115200 baud
  std::vector<std::unique_ptr<SerialPort>> ports;
  // OpenLoaderPorts fills `ports`; transfer.Start later takes them over by move.
  if (const std::string problem = OpenLoaderPorts(params, ports); !problem.empty()) {
    std::cerr << EscapeControlChars(problem, true) << '\n';
    return kExitFailure;
  }

  FirmwareProgress progress(std::cerr, ::isatty(STDERR_FILENO) != 0);
  CliPrompts prompts;
  // Any prompt first ends the live progress line, so the question starts on a line of its own.
  prompts.setBeforeMessage([&progress] { progress.EndLine(); });
  QueueDispatcher dispatcher;
  bool finished = false;
  bool succeeded = false;
  bool loaderAnswered = false;
  bool transferDone = false;
  // `loaderAnswered` and `transferDone` record how far the update got, for the message after an
  // interruption. A final notification sets `finished`, and `succeeded` only when it is kSuccess.
  FirmwareTransfer transfer(dispatcher, prompts, [&](FirmwareNotification code, std::int32_t value) {
    progress.Show(code, value);
    if (code == FirmwareNotification::kDeviceFound) loaderAnswered = true;
    if (code == FirmwareNotification::kTransferDone) transferDone = true;
    if (IsFinalNotification(code)) {
      finished = true;
      succeeded = code == FirmwareNotification::kSuccess;
    }
  });
  progress.Begin(FirmwareTransfer::kLoaderWaitSeconds);
  if (!transfer.Start(file, std::move(ports))) return kExitFailure;
  // Ctrl+C stops the worker, which then ends quietly after its cancel burst.
  bool stopped = false;
  // Runs the dispatcher until a final notification arrives or the interrupt action has run. That
  // action stops the transfer and sets `stopped`.
  RunUntilDone(dispatcher, [&] { return finished || stopped; }, [&] {
    transfer.Stop();
    stopped = true;
  });
  // Stop is reached on every path out of the loop, whether after a normal end or after an
  // interruption.
  transfer.Stop();
  progress.EndLine();
  if (!finished) {
    std::cerr << LoadString(text::kInterrupted) << '\n';
    // Where the meter was left.
    if (const std::string state = CancelStateTexts(loaderAnswered, transferDone).afterwards; !state.empty())
      std::cerr << state << '\n';
    return kExitFailure;
  }
  // A final notification other than kSuccess has already been shown by the progress display, so
  // this only sets the exit status.
  if (!succeeded) return kExitFailure;
  std::cout << LoadString(str::kFirmwareUpdated) << '\n';
  return kExitOk;
}

// The file, options and flag live in shared_ptrs so the callback can still read them after
// Register returns.
void Register(CLI::App& app, int& exitCode) {
  auto* command = app.add_subcommand("firmware", "update the device firmware (.bin) or boot loader (.bld)");
  auto file = std::make_shared<std::string>();
  auto options = std::make_shared<DeviceOptions>();
  auto yes = std::make_shared<bool>(false);
  command->add_option("FILE", *file, "firmware image (.bin) or boot loader image (.bld)")->required();
  // No --baud: the boot loader always talks at 115200 baud.
  command->add_option("--port", options->port, "serial port of the device (default: the stored port, or all ports)");
  command->add_flag("--yes,-y", *yes, "start without asking (the device's stored measurements will be lost)");
  command->callback([&exitCode, file, options, yes] { exitCode = RunFirmware(*file, *options, *yes); });
}

}  // namespace

ZEP_CLI_COMMAND(70, Register);

}  // namespace zep::cli
