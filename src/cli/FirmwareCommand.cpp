// zep firmware FILE: updates the device through its boot loader, as the update wizard does.
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "FirmwareProgress.h"
#include "app/Dispatcher.h"
#include "app/Prompts.h"
#include "app/Strings.h"
#include "firmware/FirmwareFile.h"
#include "firmware/FirmwareTransfer.h"
#include "firmware/LoaderPorts.h"
#include "link/CommParameters.h"
#include "link/SerialPort.h"

namespace zep::cli {
namespace {

std::atomic<bool> gInterrupted{false};

extern "C" void OnInterrupt(int) { gInterrupted = true; }

// Ctrl-C and termination stop the transfer cleanly (the loader gets its cancel burst).
class InterruptGuard {
 public:
  InterruptGuard() {
    gInterrupted = false;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &oldInt_);
    sigaction(SIGTERM, &action, &oldTerm_);
  }
  ~InterruptGuard() {
    sigaction(SIGINT, &oldInt_, nullptr);
    sigaction(SIGTERM, &oldTerm_, nullptr);
  }

 private:
  struct sigaction oldInt_ {};
  struct sigaction oldTerm_ {};
};

// Messages of the transfer go to stderr.
class StderrPrompts : public Prompts {
 public:
  explicit StderrPrompts(FirmwareProgress& progress) : progress_(progress) {}
  int ShowMessage(const std::string& text, unsigned) override {
    progress_.EndLine();
    std::cerr << text << '\n';
    return id::kOk;
  }
  int AskReplaceFile(const std::string&) override { return id::kNo; }

 private:
  FirmwareProgress& progress_;
};

void PrintPage(int title, int subtitle, const char* text, const char* note) {
  std::cerr << LoadString(title) << '\n'
            << LoadString(subtitle) << "\n\n"
            << LoadString(text) << "\n\n"
            << LoadString(note) << "\n\n";
}

// The warning and the initial steps of the wizard, then the user's go-ahead: kExitOk to go on.
int Confirm(bool yes) {
  PrintPage(761, 762, "firmware_warning_text", "firmware_warning_note");
  PrintPage(174, 175, "firmware_steps_text", "firmware_steps_note");
  if (yes) return kExitOk;
  if (!::isatty(STDIN_FILENO)) {
    std::cerr << LoadString("firmware_needs_yes") << '\n';
    return kExitUsage;
  }
  std::cerr << LoadString("firmware_continue_question") << std::flush;
  std::string answer;
  std::getline(std::cin, answer);
  if (answer == "y" || answer == "Y" || answer == "yes") return kExitOk;
  std::cerr << LoadString("firmware_cancelled") << '\n';
  return kExitFailure;
}

int RunFirmware(const std::string& file, const std::string& portPath, bool yes) {
  if (const int confirmed = Confirm(yes); confirmed != kExitOk) return confirmed;
  if (const std::string problem = CheckFirmwareFile(file); !problem.empty()) {
    std::cerr << problem << '\n';
    return kExitFailure;
  }

  CommParameters params;
  LoadCommParameters(params);
  if (!portPath.empty()) {
    params.automaticSearch = false;
    params.portName = portPath;
  }
  std::vector<std::unique_ptr<SerialPort>> ports;
  if (const std::string problem = OpenLoaderPorts(params, ports); !problem.empty()) {
    std::cerr << problem << '\n';
    return kExitFailure;
  }

  InterruptGuard interrupts;
  FirmwareProgress progress(std::cerr, ::isatty(STDERR_FILENO) != 0);
  StderrPrompts prompts(progress);
  QueueDispatcher dispatcher;
  bool finished = false;
  bool succeeded = false;
  FirmwareTransfer transfer(dispatcher, prompts, [&](FirmwareNotification code, std::int32_t value) {
    progress.Show(code, value);
    if (IsFinalNotification(code)) {
      finished = true;
      succeeded = code == FirmwareNotification::kSuccess;
    }
  });
  progress.Begin(FirmwareTransfer::kLoaderWaitSeconds);
  if (!transfer.Start(file, std::move(ports))) return kExitFailure;
  while (!finished && !gInterrupted)
    dispatcher.RunUntil([&] { return finished || gInterrupted.load(); }, std::chrono::milliseconds(200));
  transfer.Stop();
  progress.EndLine();
  if (!finished) {
    std::cerr << LoadString("firmware_cancelled") << '\n';
    return kExitFailure;
  }
  if (!succeeded) return kExitFailure;
  std::cout << LoadString(5) << '\n';
  return kExitOk;
}

void Register(CLI::App& app, int& exitCode) {
  auto* command = app.add_subcommand("firmware", "update the device firmware (.bin) or boot loader (.bld)");
  auto file = std::make_shared<std::string>();
  auto port = std::make_shared<std::string>();
  auto yes = std::make_shared<bool>(false);
  command->add_option("FILE", *file, "firmware image (.bin) or boot loader image (.bld)")->required();
  command->add_option("--port", *port, "serial port of the device (default: the stored port or a search)");
  command->add_flag("--yes,-y", *yes, "start without asking (the device's stored measurements will be lost)");
  command->callback([&exitCode, file, port, yes] { exitCode = RunFirmware(*file, *port, *yes); });
}

}  // namespace

ZEP_CLI_COMMAND(70, Register);

}  // namespace zep::cli
