// zep ports, zep info, zep diag: the serial ports, the device identity and the device diagnostics.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "JsonOutput.h"
#include "OutputTarget.h"
#include "base/TextHelpers.h"
#include "CliCommand.h"
#include "CliStrings.h"
#include "DeviceRunner.h"
#include "app/Strings.h"
#include "datalog/ExportFormat.h"
#include "diagnostics/Diagnostics.h"
#include "diagnostics/DiagnosticsOperation.h"
#include "link/LinkStrings.h"
#include "link/PortList.h"

namespace zep::cli {
namespace {

// Appended to the device's suggested name when --save names a directory.
constexpr char kDiagnosticsExtension[] = ".txt";

struct PortsOptions {
  bool json = false;
};

// Lists port names one per line, or as a single JSON array of strings with --json; an empty list
// still succeeds.
int RunPorts(const PortsOptions& options) {
  std::vector<std::string> ports = EnumerateSerialPorts(false);
  if (options.json) {
    std::cout << JsonText(nlohmann::json(ports)) << std::endl;
  } else {
    for (const auto& port : ports) std::cout << port << '\n';
  }
  return kExitOk;
}

struct InfoOptions {
  DeviceOptions device;
  bool json = false;
};

// Aligns the values into one column. The width is the longest name, and each row gets width minus
// its name length plus one spaces after the colon: with the names "Port" and "Serial number" (13),
// "Port:" gets ten spaces. A row whose name and value are both empty prints a blank line.
void PrintPairs(const std::vector<std::pair<std::string, std::string>>& rows) {
  std::size_t width = 0;
  for (const auto& [name, value] : rows) width = std::max(width, name.size());
  for (const auto& [name, value] : rows) {
    if (name.empty() && value.empty()) {
      std::cout << '\n';
      continue;
    }
    std::cout << name << ':' << std::string(width - name.size() + 1, ' ') << value << '\n';
  }
}

int RunInfo(const InfoOptions& options) {
  DeviceRunner runner(options.device);
  Session& session = runner.session();
  bool identified = false;
  std::string port;
  // The identify action records the port path and disconnects at once; that disconnect is what
  // lets runner.Run return.
  session.RegisterAction(action::kIdentify, [&] {
    identified = true;
    port = session.port().path();
    session.Disconnect();
  });
  // Run succeeding is not enough: the handler must also have run for the device information to be
  // filled.
  bool ok = runner.Run(action::kIdentify) && identified;
  if (!ok) return kExitFailure;

  const DeviceInfo& info = session.deviceInfo();
  // The baud rate shown is derived from the session's high-rate flag: 230400 when it is set, else
  // 115200.
  const bool high = session.parameters().highBaudRate;
  if (options.json) {
    // JSON passes each device string through MeterText; the text listing below uses the fields
    // directly and prefixes the firmware version.
    nlohmann::json out = {
        {"deviceType", MeterText(info.deviceType)},
        {"serialNumber", MeterText(info.serialNumber)},
        {"deviceId", MeterText(info.deviceId)},
        {"firmwareVersion", MeterText(info.firmwareVersion)},
        {"calibrationDate", MeterText(info.calibrationDateText)},
        {"info", {MeterText(info.info0), MeterText(info.info2), MeterText(info.info4)}},
        {"port", port},
        {"baud", high ? 230400 : 115200},
    };
    std::cout << JsonText(out) << std::endl;
  } else {
    PrintPairs({{LoadString(str::kDeviceType), info.deviceType},
                {LoadString(str::kSerialNumber), info.serialNumber},
                {LoadString(str::kIdNumber), info.deviceId},
                {LoadString(str::kFirmwareVersion), "ZEP-FW " + info.firmwareVersion},
                {LoadString(str::kCalibrationDate), info.calibrationDateText},
                {LoadString(text::kPort), port + " (" + std::to_string(high ? 230400 : 115200) + " baud)"}});
  }
  return kExitOk;
}

struct DiagOptions {
  DeviceOptions device;
  std::string save;
  bool json = false;
  bool overwrite = false;
};

// A directory (or a path ending in "/") takes the suggested file name.
std::string SavePath(const std::string& given, const std::string& suggestedName) {
  namespace fs = std::filesystem;
  // Both callers pass a non-empty path, since back() is read first. A trailing '/' counts as a
  // directory even if none exists yet, and is_directory reports errors through ec instead of
  // throwing.
  std::error_code ec;
  if (given.back() == '/' || fs::is_directory(given, ec))
    return (fs::path(given) / (suggestedName + kDiagnosticsExtension)).string();
  return given;
}

// The target is checked before connecting, using the placeholder name "diagnostics" because the
// device's suggested name is only known after the read; a plain file path is checked as given.
int RunDiag(const DiagOptions& options) {
  // A folder takes the name the device suggests: only the folder can be checked now.
  if (!options.save.empty() && !CheckOutputBeforeWork(SavePath(options.save, "diagnostics")))
    return kExitFailure;
  DeviceRunner runner(options.device, CliPrompts::Answers{false, options.overwrite});
  bool received = false;
  DiagnosticsList list;
  std::string suggestedName;
  // The callback copies the list and the name out, because both are used after Run returns.
  RegisterDiagnosticsAction(runner.session(), [&](const DiagnosticsList& l, const std::string& name) {
    received = true;
    list = l;
    suggestedName = name;
  });
  bool ok = runner.Run(action::kDiagnostics) && received;
  if (!ok) return kExitFailure;

  if (options.json) {
    nlohmann::json items = nlohmann::json::array();
    // Separator items are left out of the JSON but kept in the text listing.
    for (const auto& item : list)
      if (!item.IsSeparator()) items.push_back({{"name", MeterText(item.name)}, {"value", MeterText(item.value)}});
    std::cout << JsonText(nlohmann::json{{"suggestedName", MeterText(suggestedName)}, {"items", items}}) << std::endl;
  } else {
    std::vector<std::pair<std::string, std::string>> rows;
    // Control characters in names and values are escaped before printing.
    for (const auto& item : list) rows.emplace_back(EscapeControlChars(item.name), EscapeControlChars(item.value));
    PrintPairs(rows);
  }

  // Saving comes after printing, so the listing is shown even when saving fails.
  if (!options.save.empty()) {
    std::string path = SavePath(options.save, suggestedName);
    std::error_code ec;
    // An existing file is replaced only when the prompt answers yes; any other answer ends in
    // failure without writing.
    if (std::filesystem::exists(path, ec) && runner.prompts().AskReplaceFile(path) != id::kYes) return kExitFailure;
    if (!SaveDiagnosticsFile(path, list, LocaleListSeparator())) {
      runner.prompts().ShowMessage(SaveFailedMessage(path), mb::kOk | mb::kIconStop);
      return kExitFailure;
    }
    // The confirmation goes to stderr, which keeps stdout for the listing or the JSON.
    std::cerr << Substitute(LoadString(text::kSaved), {EscapeControlChars(path)}) << std::endl;
  }
  return kExitOk;
}

// Each command's options live in a shared_ptr held by its callback, so the fields CLI11 writes
// into outlive Register; the callback stores the run's status in exitCode.
void Register(CLI::App& app, int& exitCode) {
  auto ports = std::make_shared<PortsOptions>();
  CLI::App* portsCommand = app.add_subcommand("ports", "list serial ports");
  portsCommand->add_flag("--json", ports->json, "machine-readable output");
  portsCommand->callback([ports, &exitCode] { exitCode = RunPorts(*ports); });

  auto info = std::make_shared<InfoOptions>();
  CLI::App* infoCommand = app.add_subcommand("info", "connect, identify, disconnect");
  AddDeviceOptions(*infoCommand, info->device);
  infoCommand->add_flag("--json", info->json, "machine-readable output");
  infoCommand->callback([info, &exitCode] { exitCode = RunInfo(*info); });

  auto diag = std::make_shared<DiagOptions>();
  CLI::App* diagCommand = app.add_subcommand("diag", "device diagnostics");
  AddDeviceOptions(*diagCommand, diag->device);
  diagCommand->add_option("--save", diag->save, "also save the list as a text file (a directory: suggested name)");
  AddOverwriteFlag(*diagCommand, diag->overwrite);
  diagCommand->add_flag("--json", diag->json, "machine-readable output");
  diagCommand->callback([diag, &exitCode] { exitCode = RunDiag(*diag); });
}

}  // namespace

ZEP_CLI_COMMAND(10, Register);

}  // namespace zep::cli
