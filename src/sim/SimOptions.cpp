/*
 * Registers zep-sim's command-line options on a CLI11 app, each callback or bound variable writing
 * into one SimSettings. The scenario options edit settings.scenario, the device options edit
 * settings.device, and the fault options fill its FaultSchedule. Options that can be repeated go
 * through AddFaultList, which parses each value and appends it to a schedule list. Bad values from
 * profiles, scenario files and fault parsers surface as StartError, which the caller catches apart
 * from CLI11's own parse errors.
 */
#include "SimOptions.h"

#include <vector>

#include "model/Faults.h"
#include "model/Profiles.h"
#include "model/ScenarioFile.h"

namespace zep::sim {

namespace {

// Limits that keep a generated record or dataset list within memory.
constexpr int kMaxPoints = 10'000'000;
// Upper bound of --dataset-count's range check; kMaxPoints bounds --spectrum-points from 1 up.
constexpr int kMaxDatasets = 1'000'000;

using Texts = std::vector<std::string>;

// An option whose values are parsed by `parse` into a list of the fault schedule.
template <class T, class Parse>
void AddFaultList(CLI::App& app, const std::string& name, const std::string& typeName, std::vector<T>& list,
                  Parse parse) {
  // Each value given, possibly over several uses of the option, is parsed into a fresh
  // value-initialized T and appended in order. A parse failure throws StartError prefixed with the
  // option name, as in "--no-answer: " followed by the parser's message.
  app.add_option_function<Texts>(name, [name, &list, parse](const Texts& texts) {
       for (const auto& text : texts) {
         T item{};
         std::string error;
         if (!parse(text, item, error)) throw StartError(name + ": " + error);
         list.push_back(item);
       }
     }, "fault (below)")
      ->type_name(typeName);
}

}  // namespace

// settings is captured by reference in the callbacks, so it must outlive app.parse.
void AddSimOptions(CLI::App& app, SimSettings& settings) {
  Scenario& s = settings.scenario;
  DeviceOptions& device = settings.device;
  FaultSchedule& faults = s.faults;
  Identity& id = s.identity;

  // BuildProfile overwrites the scenario. default_str only shows "demo" in the help; the caller
  // builds that profile before parsing.
  app.add_option_function<std::string>("--profile", [&s](const std::string& name) {
       if (!BuildProfile(name, s)) throw StartError("unknown profile \"" + name + "\"");
     }, "built-in scenario (below)")
      ->default_str("demo")
      ->type_name("NAME");
  // The file edits the scenario as it stands, so it layers on the profile rather than replacing
  // it.
  app.add_option_function<std::string>("--scenario", [&s](const std::string& path) {
       std::string error;
       if (!ApplyScenarioFile(path, s, error)) throw StartError(error);
     }, "JSON scenario file applied on top of the profile")
      ->type_name("FILE");
  app.add_option("--link", settings.linkPath, "also make PATH a symbolic link to the terminal")->type_name("PATH");
  app.add_option("--log", settings.logPath, "write every command, reply and event to FILE")->type_name("FILE");

  // The last of these given wins: a decoy over the boot loader over the remote interface.
  auto kind = [&device](DeviceOptions::Kind k) { return [&device, k] { device.kind = k; }; };
  app.add_flag_callback("--bootloader", kind(DeviceOptions::Kind::Bootloader),
                        "be the boot loader instead of the remote interface");
  app.add_option_function<double>("--power-on-after", [&device](double seconds) {
       // Seconds become whole milliseconds, truncated: 2.5 gives 2500, and 0.0004 gives 0.
       device.bootloader.powerOnAfterMs = static_cast<int>(seconds * 1000);
     }, "boot loader: the unit is switched on after SECONDS")
      ->type_name("SECONDS");
  app.add_flag("--checksum", device.bootloader.checksumMode,
               "boot loader: ask for 8-bit checksums (NAK) instead of CRC-16 (C)");
  app.add_option("--save-image", device.bootloader.imagePath, "boot loader: write the received image to PATH")
      ->type_name("PATH");
  // capture_default_str shows the field's current value as the default in the help.
  app.add_option("--program-line-ms", device.bootloader.programLineMs, "boot loader: pause between programming lines")
      ->capture_default_str()
      ->type_name("MS");
  app.add_flag("--baud-pacing", settings.baudPacing, "deliver bytes no faster than the current baud rate");
  // Stays 0 unless given, which means pacing uses the device's own rate.
  app.add_option("--line-baud", settings.lineBaud, "with --baud-pacing: the line carries BAUD whatever the device's rate")
      ->check(CLI::Range(300, 4000000))
      ->type_name("BAUD");
  app.add_flag("--strict-baud", device.strictBaud, "bytes the client sends at another baud rate are noise");
  app.add_flag_callback("--garbage", kind(DeviceOptions::Kind::Garbage), "decoy: a port that answers noise");
  app.add_flag_callback("--silent", kind(DeviceOptions::Kind::Silent), "decoy: a port where nothing ever answers");
  app.add_option_function<std::string>("--query-error-reply", [&device](const std::string& text) {
       // Any value other than "none" means Empty; the IsMember check below rejects everything but
       // the two words.
       device.queryErrors = text == "none" ? QueryErrorReply::None : QueryErrorReply::Empty;
     }, "a failed query answers: empty (\";\") or none")
      ->check(CLI::IsMember({"empty", "none"}))
      ->default_str("empty")
      ->type_name("TEXT");
  app.add_flag("--no-stdin-watch", settings.noStdinWatch, "keep serving when standard input ends");

  app.add_option("--firmware", id.firmware, "firmware version, e.g. V1.5.3")->type_name("VERSION");
  app.add_option("--serial", id.serialNumber, "serial number")->type_name("TEXT");
  app.add_option("--device-type", id.deviceType, "device type")->type_name("TEXT");
  app.add_option("--device-id", id.deviceId, "DEV_ID? reply")->type_name("TEXT");
  app.add_option("--calibration-date", id.calibrationDate, "calibration date DD.MM.YY")->type_name("DD.MM.YY");
  app.add_option("--mode", s.mode, "measurement mode: SPECTRUM, SAFETY, TIME, UMTS")->type_name("MODE");
  // Kept as the text "on" or "off" for the scenario to interpret.
  app.add_option("--remote", s.remote, "remote control at start")->check(CLI::IsMember({"on", "off"}))->type_name("TEXT");
  app.add_option("--measuring", s.measuring, "measuring at start")->check(CLI::IsMember({"on", "off"}))
      ->type_name("TEXT");
  // The dataset count comes before the options that change the datasets it makes.
  app.add_option_function<int>("--dataset-count", [&s](int n) { s.datasets = ManyDatasets(n); },
                               "replace the datasets by N generated ones")
      ->check(CLI::Range(0, kMaxDatasets))
      ->type_name("N");
  // Only datasets of type "SPEC" that exist when this runs are changed, so datasets made by
  // --dataset-count are included.
  app.add_option_function<int>("--spectrum-points", [&s](int n) {
       for (auto& d : s.datasets)
         if (d.type == "SPEC") d.points = n;
     }, "values of every spectrum dataset")
      ->check(CLI::Range(1, kMaxPoints))
      ->type_name("N");
  app.add_flag_callback("--comment-with-comma", [&s] {
    // Does nothing when there are no datasets, as after --dataset-count 0.
    if (!s.datasets.empty()) s.datasets.front().comment = "Roof, site A";
  }, "the first dataset's comment holds a comma");

  // --no-answer and --error append to the same commandFaults list, in the order their values are
  // parsed.
  AddFaultList(app, "--no-answer", "KEYWORD[:COUNT]", faults.commandFaults, FaultSchedule::ParseNoAnswer);
  AddFaultList(app, "--error", "KEYWORD:CODE[:COUNT][:applied]", faults.commandFaults, FaultSchedule::ParseError);
  app.add_option("--remote-off-after", faults.remoteOffAfterCommands, "fault (below)")->type_name("N");
  app.add_option("--slow-bytes", faults.slowByteGapMs, "fault (below)")->type_name("MS");
  app.add_option("--drop-after", faults.dropAfterBytes, "fault (below)")->type_name("BYTES");
  app.add_flag("--hang-up", faults.dropHangsUp, "fault (below)");
  // Parsed by FaultSchedule::ParseRecordRef into corruptRecords, one entry per value.
  AddFaultList(app, "--corrupt-record", "I[,J]", faults.corruptRecords, FaultSchedule::ParseRecordRef);
  app.add_flag("--refuse-high-baud", faults.refuseHighBaud, "fault (below)");
  // These boot-loader faults are plain fields, so a repeated option keeps only its last value.
  app.add_option("--boot-nak", faults.bootNakBlocks, "boot loader: NAK the next N packets")->type_name("N");
  app.add_option("--boot-cancel-at", faults.bootCancelAtBlock, "boot loader: answer block N with CAN")
      ->type_name("BLOCK");
  app.add_option("--boot-delay", faults.bootAnswerDelayMs, "boot loader: answer every block MS late")
      ->type_name("MS");
  app.add_flag("--boot-no-answer", faults.bootNoAnswer, "boot loader: never answer the file-type code");
}

}  // namespace zep::sim
