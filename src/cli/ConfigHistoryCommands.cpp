// zep config diff / history: comparing configurations and listing the kept ones.
#include <nlohmann/json.hpp>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "ConfigCommand.h"
#include "ConfigTransferCommands.h"
#include "DeviceRunner.h"
#include "app/Strings.h"
#include "archive/ConfigHistory.h"
#include "base/Text.h"
#include "base/TextHelpers.h"
#include "config/ConfigDiff.h"
#include "config/ConfigFile.h"
#include "config/ConfigJson.h"
#include "config/ConfigStrings.h"

namespace zep::cli {
namespace {

// `RunDiff` returns `kExitOk` when the two sides are equal, `kExitDiffer` when they differ and
// `kExitDiffError` when a side cannot be loaded.
constexpr int kExitDiffer = 1;
constexpr int kExitDiffError = 2;  // as diff(1)

struct DiffOptions {
  DeviceOptions device;
  std::string archive;  // where the archive lives
  std::string first, second;
  bool json = false;
};

// A comparison side: a .zep/.zel/.json file, "device" or "history:ID". Null with the message printed.
std::unique_ptr<CAbstractConfigDoc> LoadSide(const std::string& source, const DiffOptions& options) {
  const DeviceOptions& device = options.device;
  if (source == "device") {
    auto doc = std::make_unique<CConfigDoc>();
    std::string serial;
    if (!ReadMeterConfiguration(device, *doc, serial)) return nullptr;
    std::string message;
    // A configuration read from the meter is also kept in the history. When keeping it fails, only
    // a warning is printed and the comparison goes on.
    if (KeepConfigurationInHistory(options.archive, *doc, serial, ConfigDirection::Read, message) == 0)
      std::cerr << Substitute(LoadString("archive.HistoryKeepFailed"), {message}) << std::endl;
    return doc;
  }
  if (ParseHistoryReference(source) != 0) {
    auto doc = std::make_unique<CConfigDoc>();
    std::string message;
    if (!LoadKeptConfiguration(options.archive, ParseHistoryReference(source), *doc, message)) {
      std::cerr << "zep config diff: " << message << std::endl;
      return nullptr;
    }
    return doc;
  }
  // Only ".zep" gets a configuration document; every other source, including a .json file, is
  // loaded into a library document.
  const std::string ext = AsciiLowerCopy(source.size() >= 4 ? source.substr(source.size() - 4) : source);
  std::unique_ptr<CAbstractConfigDoc> doc;
  if (ext == ".zep")
    doc = std::make_unique<CConfigDoc>();
  else
    doc = std::make_unique<CLibraryDoc>();
  try {
    // The JSON test looks at the last 5 characters, while `ext` looks at only 4, because ".json"
    // is one character longer than the other extensions.
    if (AsciiLowerCopy(source.size() >= 5 ? source.substr(source.size() - 5) : source) == ".json")
      ConfigFromJson(*doc, ReadWholeFile(source, MaxConfigJsonBytes(*doc)));
    else if (ext == ".zep" || ext == ".zel")
      LoadConfigFile(*doc, source);
    else {
      std::cerr << "zep config diff: " << EscapeControlChars(source)
                << ": not a .zep, .zel or .json file, \"device\" or \"history:ID\"" << std::endl;
      return nullptr;
    }
  } catch (const FileFormatError& e) {
    std::cerr << EscapeControlChars(source) << ": " << LoadFailureMessage(e) << std::endl;
    return nullptr;
  } catch (const ConfigJsonError& e) {
    std::cerr << EscapeControlChars(source) << ": " << LoadString("config.LoadFailed") << " ("
              << EscapeControlChars(e.what()) << ")" << std::endl;
    return nullptr;
  }
  return doc;
}

int RunDiff(const DiffOptions& options) {
  // The second side is loaded only when the first one loads.
  auto a = LoadSide(options.first, options);
  if (!a) return kExitDiffError;
  auto b = LoadSide(options.second, options);
  if (!b) return kExitDiffError;
  const ConfigComparison result = CompareConfigurations(*a, *b);
  // The JSON output is printed whether or not the sides differ, and the exit code still tells them
  // apart.
  if (options.json) {
    std::cout << ComparisonToJson(result);
  } else if (result.Equal()) {
    std::cout << LoadString(str::kDiffEqual) << '\n';
  } else {
    // Tables without changes are skipped. Each table that has changes gets its count line and then
    // that table's own changes, picked out of the shared `result.changes` list.
    for (TableKind kind : kAllTableKinds) {
      const auto& counts = result.counts[static_cast<size_t>(ToInt(kind))];
      if (counts.Total() == 0) continue;
      std::cout << Substitute(LoadString(str::kDiffTableLine), {TableCaption(kind), ComparisonCountsText(counts)}) << '\n';
      for (const auto& change : result.changes)
        if (change.table == kind) std::cout << "  " << EscapeControlChars(change.text) << '\n';
    }
  }
  std::cout.flush();
  return result.Equal() ? kExitOk : kExitDiffer;
}

struct HistoryOptions {
  std::string archive;  // where it lives
  std::string device;
  bool json = false;
};

int RunHistory(const HistoryOptions& options) {
  MeasurementArchive archive;
  // The archive is opened for reading only, since listing the history changes nothing.
  if (!archive.Open(options.archive, MeasurementArchive::Access::Read)) {
    std::cerr << "zep config history: " << archive.Message() << std::endl;
    return kExitFailure;
  }
  const auto history = archive.ConfigurationHistory(options.device);
  if (!history) {
    std::cerr << "zep config history: " << history.error().message << std::endl;
    return kExitFailure;
  }
  const auto& entries = *history;
  if (options.json) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& e : entries) {
      nlohmann::ordered_json counts;
      for (TableKind kind : kAllTableKinds) counts[TableCaption(kind)] = e.counts[static_cast<size_t>(ToInt(kind))];
      list.push_back({{"id", e.id}, {"reference", "history:" + std::to_string(e.id)}, {"device", e.serialNumber},
                      {"time", e.time}, {"direction", ConfigDirectionKey(e.direction)}, {"bytes", e.size},
                      {"counts", counts}});
    }
    // The `replace` error handler makes nlohmann::json substitute invalid UTF-8 in texts taken
    // from the meter instead of throwing during `dump`.
    std::cout << list.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    return kExitOk;
  }
  // The text form has one tab-separated line per entry: the reference, the serial number, the
  // time, the direction and the item counts of each table.
  for (const auto& e : entries) {
    std::string counts;
    for (TableKind kind : kAllTableKinds)
      counts += (counts.empty() ? "" : ", ") + TableCaption(kind) + " " +
                std::to_string(e.counts[static_cast<size_t>(ToInt(kind))]);
    std::cout << "history:" << e.id << '\t' << EscapeControlChars(e.serialNumber) << '\t' << EscapeControlChars(e.time) << '\t'
              << ConfigDirectionKey(e.direction) << '\t' << counts << '\n';
  }
  return kExitOk;
}

void Register(CLI::App& app, Context& context) {
  int& exitCode = context.exitCode;
  CLI::App* config = ConfigCommand(app);

  auto diff = std::make_shared<DiffOptions>();
  CLI::App* diffCommand = config->add_subcommand(
      "diff", "compare two configurations table by table; exit 0 when equal, 1 when they differ, 2 on an error");
  diffCommand->add_option("A", diff->first, "the first configuration: a .zep, .zel or .json file, device or history:ID")
      ->required();
  diffCommand->add_option("B", diff->second, "the second configuration, in the same forms")->required();
  diffCommand->add_flag("--json", diff->json, "print the differences as JSON");
  AddDeviceOptions(*diffCommand, diff->device);
  diffCommand->callback([diff, &exitCode, &context] {
    // `context.archive` is read inside the callback, so the value it has when the command runs is
    // used, not the one at registration.
    diff->archive = context.archive;
    exitCode = RunDiff(*diff);
  });

  auto history = std::make_shared<HistoryOptions>();
  CLI::App* historyCommand = config->add_subcommand(
      "history", "list the configurations kept from reads, sends and the backups before sends");
  historyCommand->add_option("--device", history->device, "only the meter with this serial number");
  historyCommand->add_flag("--json", history->json, "print the list as JSON");
  historyCommand->callback([history, &exitCode, &context] {
    history->archive = context.archive;
    exitCode = RunHistory(*history);
  });
}

}  // namespace

ZEP_CLI_COMMAND(411, Register);

}  // namespace zep::cli
