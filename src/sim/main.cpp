// zep-sim: a ZEP field-strength meter on a pseudo-terminal, for tests, benchmarks and the demo.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <iostream>
#include <memory>

#include "Link.h"
#include "Pty.h"
#include "Server.h"
#include "SimOptions.h"
#include "model/CommandLog.h"
#include "model/Profiles.h"
#include "model/ScenarioFile.h"

namespace {

// Set by the signal handler and read by Server::Run at the top of every turn.
std::atomic<bool> gStop{false};

void OnSignal(int) { gStop = true; }

void InstallSignals() {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: poll returns so the loop sees the flag
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
  // Writing to a departed client then fails with an error instead of killing the process.
  signal(SIGPIPE, SIG_IGN);
}

// Standard input is watched when it can end: a pipe, a socket or a terminal. /dev/null or a file
// would end at once.
bool StdinCanSignalEnd() {
  // If fstat fails, standard input is not watched.
  struct stat st {};
  if (fstat(STDIN_FILENO, &st) != 0) return false;
  return S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) || isatty(STDIN_FILENO);
}

// One help line per built-in profile, name and description, for the footer.
std::string ProfileHelp() {
  std::string text = "Profiles (--profile):\n";
  for (const auto& p : zep::sim::Profiles()) text += "  " + std::string(p.name) + ": " + p.description + "\n";
  return text;
}

const char* FaultHelp() {
  return R"(Faults:
  --no-answer KEYWORD[:COUNT]       no reply and no effect (COUNT: a number, once, always;
                                    default always). KEYWORD as sent: DEV_INFO?, MODE, ;REMOTE
  --error KEYWORD:CODE[:COUNT][:applied]   the command fails with CODE (ERROR? reports it; a
                                    failed query answers an empty reply); "applied": it still
                                    takes effect (MODE:406:1:applied)
  --remote-off-after N              remote is switched off on the device after N commands
  --slow-bytes MS                   at least MS between two reply bytes
  --drop-after BYTES                the device goes dead after sending BYTES bytes;
  --hang-up                           ... and closes the pseudo-terminal (the port vanishes)
  --corrupt-record I[,J]            the record of dataset I (sub-dataset J) is damaged
  --refuse-high-baud                ;BAUD HIGH fails (404); bytes at 230400 baud are noise
  --boot-nak N, --boot-cancel-at BLOCK, --boot-delay MS, --boot-no-answer   boot loader faults
Remote interface: commands "KEYWORD[ PARAM];", replies "TEXT;". Errors: 401 unknown command (or
not in this firmware), 402 bad parameter, 403 parameter missing, 404 out of range, 408 bad record,
412 remote not on. ERROR? reports the result of the last command once, then 0.
The log (--log) has one line per event: "> " command received, "< " reply sent, "! " other.
)";
}

}  // namespace

int main(int argc, char** argv) {
  using namespace zep::sim;

  CLI::App app{"zep-sim: a simulated ZEP field-strength meter on a pseudo-terminal.\n"
               "Prints the terminal's path on the first line of standard output, then serves until it is\n"
               "killed or its standard input (a pipe or terminal) closes."};
  app.set_version_flag("--version", std::string("zep-sim ") + ZEP_VERSION_TEXT);
  app.footer(ProfileHelp() + "\n" + ScenarioFileHelp() + "\n" + FaultHelp());

  SimSettings settings;
  // The demo profile is built before any option runs, so --profile replaces it and the other
  // options edit whatever is in place.
  BuildProfile("demo", settings.scenario);
  AddSimOptions(app, settings);
  try {
    // CLI11 also reports --help and --version as a ParseError; app.exit prints them and returns
    // their code.
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  } catch (const StartError& e) {
    std::cerr << "zep-sim: " << e.what() << "\n";
    return 2;
  }
  const Scenario& scenario = settings.scenario;
  // Checked after parsing, so a firmware text from a profile, a scenario file or --firmware is
  // caught alike.
  if (!FirmwareVersion::Parse(scenario.identity.firmware)) {
    std::cerr << "zep-sim: firmware version \"" << scenario.identity.firmware << "\" is not like V1.5.9\n";
    return 2;
  }

  CommandLog log;
  // Without --log the log is never opened, though it is still handed to the link and the device.
  if (!settings.logPath.empty() && !log.Open(settings.logPath)) {
    std::cerr << "zep-sim: cannot write " << settings.logPath << "\n";
    return 1;
  }
  InstallSignals();
  Pty pty;
  std::string error;
  // The symbolic link is made only once the terminal is open. On an early return, Pty's destructor
  // closes both ends and removes any link.
  if (!pty.Open(error) || (!settings.linkPath.empty() && !pty.Link(settings.linkPath, error))) {
    std::cerr << "zep-sim: " << error << "\n";
    return 1;
  }

  const FaultSchedule& faults = scenario.faults;
  // Pacing comes from the command line, while the byte gap and drop faults come from the
  // scenario's fault schedule.
  Link link(pty, log, LinkOptions{.baudPacing = settings.baudPacing,
                                     .lineBaud = settings.lineBaud,
                                     .slowByteGapMs = faults.slowByteGapMs,
                                     .dropAfterBytes = faults.dropAfterBytes,
                                     .dropHangsUp = faults.dropHangsUp});
  std::unique_ptr<Device> device = MakeDevice(scenario, settings.device, link, log, Clock::now());

  // std::endl flushes, so a parent reading a pipe gets the path as the first line at once.
  std::cout << pty.slavePath() << std::endl;
  log.Event("serving on " + pty.slavePath());
  Server server(pty, link, *device);
  // Standard input is watched only when --no-stdin-watch is absent and the input can actually end.
  server.Run(gStop, !settings.noStdinWatch && StdinCanSignalEnd());
  // Run has returned through the stop flag, the end of standard input or a poll error; the Pty
  // destructor then hangs up and removes the link.
  log.Event("stopped");
  return 0;
}
