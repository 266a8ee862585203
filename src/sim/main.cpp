// zep-sim: a ZEP field-strength meter on a pseudo-terminal, for tests, benchmarks and the demo.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <iostream>
#include <memory>

#include "Bootloader.h"
#include "CommandDispatcher.h"
#include "CommandLog.h"
#include "Link.h"
#include "Profiles.h"
#include "Pty.h"
#include "RemoteDevice.h"
#include "ScenarioFile.h"
#include "Server.h"

namespace {

std::atomic<bool> gStop{false};

// Limits that keep a generated record or dataset list within memory.
constexpr int kMaxPoints = 10'000'000;
constexpr int kMaxDatasets = 1'000'000;

void OnSignal(int) { gStop = true; }

void InstallSignals() {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: poll returns so the loop sees the flag
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
  signal(SIGPIPE, SIG_IGN);
}

// Standard input is watched when it can end: a pipe, a socket or a terminal. /dev/null or a file
// would end at once.
bool StdinCanSignalEnd() {
  struct stat st {};
  if (fstat(STDIN_FILENO, &st) != 0) return false;
  return S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) || isatty(STDIN_FILENO);
}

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

  std::string profile = "demo", scenarioPath, linkPath, logPath;
  bool bootloader = false, checksum = false, baudPacing = false, strictBaud = false, silent = false,
       garbage = false, noStdinWatch = false;
  double powerOnAfter = 0;
  std::string saveImage;
  int programLineMs = 20;
  std::string queryErrorReply = "empty";
  std::string firmware, serial, deviceType, deviceId, calibrationDate, mode, remote, measuring;
  int spectrumPoints = 0, datasetCount = -1;
  bool commaComment = false;
  std::vector<std::string> noAnswer, errors, corrupt;
  int lineBaud = 0;
  int remoteOffAfter = -1, slowBytes = 0, dropAfter = -1, bootNak = 0, bootCancelAt = -1, bootDelay = 0;
  bool hangUp = false, refuseHighBaud = false, bootNoAnswer = false;

  app.add_option("--profile", profile, "built-in scenario (below)")->capture_default_str()
      ->type_name("NAME");
  app.add_option("--scenario", scenarioPath, "JSON scenario file applied on top of the profile")
      ->type_name("FILE");
  app.add_option("--link", linkPath, "also make PATH a symbolic link to the terminal")
      ->type_name("PATH");
  app.add_option("--log", logPath, "write every command, reply and event to FILE")
      ->type_name("FILE");
  app.add_flag("--bootloader", bootloader, "be the boot loader instead of the remote interface");
  app.add_option("--power-on-after", powerOnAfter, "boot loader: the unit is switched on after SECONDS")
      ->type_name("SECONDS");
  app.add_flag("--checksum", checksum, "boot loader: ask for 8-bit checksums (NAK) instead of CRC-16 (C)");
  app.add_option("--save-image", saveImage, "boot loader: write the received image to PATH")
      ->type_name("PATH");
  app.add_option("--program-line-ms", programLineMs, "boot loader: pause between programming lines")
      ->capture_default_str()
      ->type_name("MS");
  app.add_flag("--baud-pacing", baudPacing, "deliver bytes no faster than the current baud rate");
  app.add_option("--line-baud", lineBaud, "with --baud-pacing: the line carries BAUD whatever the device's rate")
      ->check(CLI::Range(300, 4000000))
      ->type_name("BAUD");
  app.add_flag("--strict-baud", strictBaud, "bytes the client sends at another baud rate are noise");
  app.add_flag("--silent", silent, "decoy: a port where nothing ever answers");
  app.add_flag("--garbage", garbage, "decoy: a port that answers noise");
  app.add_option("--query-error-reply", queryErrorReply, "a failed query answers: empty (\";\") or none")
      ->check(CLI::IsMember({"empty", "none"}))
      ->capture_default_str()
      ->type_name("TEXT");
  app.add_flag("--no-stdin-watch", noStdinWatch, "keep serving when standard input ends");
  app.add_option("--firmware", firmware, "firmware version, e.g. V1.5.3")
      ->type_name("VERSION");
  app.add_option("--serial", serial, "serial number")
      ->type_name("TEXT");
  app.add_option("--device-type", deviceType, "device type")
      ->type_name("TEXT");
  app.add_option("--device-id", deviceId, "DEV_ID? reply")
      ->type_name("TEXT");
  app.add_option("--calibration-date", calibrationDate, "calibration date DD.MM.YY")
      ->type_name("DD.MM.YY");
  app.add_option("--mode", mode, "measurement mode: SPECTRUM, SAFETY, TIME, UMTS")
      ->type_name("MODE");
  app.add_option("--remote", remote, "remote control at start")->check(CLI::IsMember({"on", "off"}))
      ->type_name("TEXT");
  app.add_option("--measuring", measuring, "measuring at start")->check(CLI::IsMember({"on", "off"}))
      ->type_name("TEXT");
  app.add_option("--spectrum-points", spectrumPoints, "values of every spectrum dataset")
      ->check(CLI::Range(1, kMaxPoints))
      ->type_name("N");
  app.add_option("--dataset-count", datasetCount, "replace the datasets by N generated ones")
      ->check(CLI::Range(0, kMaxDatasets))
      ->type_name("N");
  app.add_flag("--comment-with-comma", commaComment, "the first dataset's comment holds a comma");
  app.add_option("--no-answer", noAnswer, "fault (below)")
      ->type_name("KEYWORD[:COUNT]");
  app.add_option("--error", errors, "fault (below)")
      ->type_name("KEYWORD:CODE[:COUNT][:applied]");
  app.add_option("--remote-off-after", remoteOffAfter, "fault (below)")
      ->type_name("N");
  app.add_option("--slow-bytes", slowBytes, "fault (below)")
      ->type_name("MS");
  app.add_option("--drop-after", dropAfter, "fault (below)")
      ->type_name("BYTES");
  app.add_flag("--hang-up", hangUp, "fault (below)");
  app.add_option("--corrupt-record", corrupt, "fault (below)")
      ->type_name("I[,J]");
  app.add_flag("--refuse-high-baud", refuseHighBaud, "fault (below)");
  app.add_option("--boot-nak", bootNak, "boot loader: NAK the next N packets")
      ->type_name("N");
  app.add_option("--boot-cancel-at", bootCancelAt, "boot loader: answer block N with CAN")
      ->type_name("BLOCK");
  app.add_option("--boot-delay", bootDelay, "boot loader: answer every block MS late")
      ->type_name("MS");
  app.add_flag("--boot-no-answer", bootNoAnswer, "boot loader: never answer the file-type code");
  CLI11_PARSE(app, argc, argv);

  Scenario scenario;
  if (!BuildProfile(profile, scenario)) {
    std::cerr << "zep-sim: unknown profile \"" << profile << "\"\n";
    return 2;
  }
  std::string error;
  if (!scenarioPath.empty() && !ApplyScenarioFile(scenarioPath, scenario, error)) {
    std::cerr << "zep-sim: " << error << "\n";
    return 2;
  }
  Identity& id = scenario.identity;
  if (!firmware.empty()) id.firmware = firmware;
  if (!serial.empty()) id.serialNumber = serial;
  if (!deviceType.empty()) id.deviceType = deviceType;
  if (!deviceId.empty()) id.deviceId = deviceId;
  if (!calibrationDate.empty()) id.calibrationDate = calibrationDate;
  if (!FirmwareVersion::Parse(id.firmware)) {
    std::cerr << "zep-sim: firmware version \"" << id.firmware << "\" is not like V1.5.9\n";
    return 2;
  }
  if (!mode.empty()) scenario.mode = mode;
  if (!remote.empty()) scenario.remote = remote == "on";
  if (!measuring.empty()) scenario.measuring = measuring == "on";
  if (datasetCount >= 0) scenario.datasets = ManyDatasets(datasetCount);
  if (spectrumPoints > 0)
    for (auto& d : scenario.datasets)
      if (d.type == "SPEC") d.points = spectrumPoints;
  if (commaComment && !scenario.datasets.empty()) scenario.datasets.front().comment = "Roof, site A";

  FaultSchedule& faults = scenario.faults;
  for (const auto& text : noAnswer) {
    CommandFault fault;
    if (!FaultSchedule::ParseNoAnswer(text, fault, error)) {
      std::cerr << "zep-sim: --no-answer: " << error << "\n";
      return 2;
    }
    faults.commandFaults.push_back(fault);
  }
  for (const auto& text : errors) {
    CommandFault fault;
    if (!FaultSchedule::ParseError(text, fault, error)) {
      std::cerr << "zep-sim: --error: " << error << "\n";
      return 2;
    }
    faults.commandFaults.push_back(fault);
  }
  for (const auto& text : corrupt) {
    FaultSchedule::RecordRef ref;
    if (!FaultSchedule::ParseRecordRef(text, ref, error)) {
      std::cerr << "zep-sim: --corrupt-record: " << error << "\n";
      return 2;
    }
    faults.corruptRecords.push_back(ref);
  }
  if (remoteOffAfter >= 0) faults.remoteOffAfterCommands = remoteOffAfter;
  if (slowBytes > 0) faults.slowByteGapMs = slowBytes;
  if (dropAfter >= 0) faults.dropAfterBytes = dropAfter;
  if (hangUp) faults.dropHangsUp = true;
  if (refuseHighBaud) faults.refuseHighBaud = true;
  if (bootNak > 0) faults.bootNakBlocks = bootNak;
  if (bootCancelAt > 0) faults.bootCancelAtBlock = bootCancelAt;
  if (bootDelay > 0) faults.bootAnswerDelayMs = bootDelay;
  if (bootNoAnswer) faults.bootNoAnswer = true;

  CommandLog log;
  if (!logPath.empty() && !log.Open(logPath)) {
    std::cerr << "zep-sim: cannot write " << logPath << "\n";
    return 1;
  }
  InstallSignals();
  Pty pty;
  if (!pty.Open(error) || (!linkPath.empty() && !pty.Link(linkPath, error))) {
    std::cerr << "zep-sim: " << error << "\n";
    return 1;
  }

  LinkOptions linkOptions;
  linkOptions.baudPacing = baudPacing;
  linkOptions.lineBaud = lineBaud;
  linkOptions.slowByteGapMs = faults.slowByteGapMs;
  linkOptions.dropAfterBytes = faults.dropAfterBytes;
  linkOptions.dropHangsUp = faults.dropHangsUp;
  Link link(pty, log, linkOptions);

  std::unique_ptr<CommandDispatcher> dispatcher;
  std::unique_ptr<Device> device;
  if (silent) {
    device = std::make_unique<SilentDevice>(log);
  } else if (garbage) {
    device = std::make_unique<GarbageDevice>(link, log);
  } else if (bootloader) {
    BootloaderOptions options;
    options.powerOnAfterMs = static_cast<int>(powerOnAfter * 1000);
    options.checksumMode = checksum;
    options.imagePath = saveImage;
    options.programLineMs = programLineMs;
    device = std::make_unique<Bootloader>(link, log, options, faults, Clock::now());
  } else {
    dispatcher = std::make_unique<CommandDispatcher>(
        scenario, log, queryErrorReply == "none" ? QueryErrorReply::None : QueryErrorReply::Empty);
    device = std::make_unique<RemoteDevice>(*dispatcher, link, pty, log, strictBaud || faults.refuseHighBaud);
  }

  std::cout << pty.slavePath() << std::endl;
  log.Event("serving on " + pty.slavePath());
  Server server(pty, link, *device);
  server.Run(gStop, !noStdinWatch && StdinCanSignalEnd());
  log.Event("stopped");
  return 0;
}
