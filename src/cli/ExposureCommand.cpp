// zep exposure: each chosen dataset against the limits of a standard, per service and in total,
// with a verdict. The datasets come from the archive (or a .zepdata file) or from the meter.
#include <nlohmann/json.hpp>

#include <cmath>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "CliCommand.h"
#include "CliStrings.h"
#include "DatasetChoice.h"
#include "ReadDatasets.h"
#include "StandardChoice.h"
#include "app/Strings.h"
#include "datalog/DatasetTree.h"
#include "datalog/DatasetType.h"
#include "exposure/DatasetExposure.h"
#include "exposure/ExposureStrings.h"
#include "exposure/ExposureSettings.h"
#include "exposure/ExposureText.h"
#include "exposure/StandardLibrary.h"
#include "link/DeviceInfo.h"

namespace zep::cli {
namespace {

// Options filled by the CLI parser in Register and read by Run. `threshold` starts as "none", so
// every spectrum point counts unless another rule is given. An empty `extrapolate` means no
// service gets an extrapolation.
struct ExposureCliOptions {
  ArchiveChoice choice;
  DatasetSource source;
  bool fromDevice = false;
  std::string standard, standardsFile, threshold = "none", extrapolate;
  // From the settings unless given.
  std::optional<double> uncertainty;
  // Empty unless --calibration-interval is given; the CLI check keeps it within 1 to
  // kMaxCalibrationMonths.
  std::optional<int> calibrationMonths;
  // When set, Run collects every result and prints a single JSON document at the end, instead of a
  // text block per dataset.
  bool json = false;
};

// --threshold none|dataset|VALUE and --extrapolate NAME=DB,...; false (after a message) on bad text.
bool ParseCorrections(const ExposureCliOptions& o, ExposureOptions& out) {
  // "dataset" takes the threshold from each dataset. Any text other than "none" must read
  // completely as a number.
  if (o.threshold == "dataset") {
    out.threshold = ThresholdRule::Dataset;
  } else if (o.threshold != "none") {
    try {
      std::size_t used = 0;
      out.thresholdValue = std::stod(o.threshold, &used);
      // std::stod stops at the first character it cannot read, so "3dB" would give 3. Comparing
      // `used` with the length sends such trailing text into the catch, which prints the same
      // message as unreadable text.
      if (used != o.threshold.size()) throw std::invalid_argument("trailing");
      out.threshold = ThresholdRule::Value;
    } catch (const std::exception&) {
      std::cerr << Substitute(LoadString(text::kExposureBadThreshold), {o.threshold}) << std::endl;
      return false;
    }
  }
  std::size_t i = 0;
  // Splits the text at commas into NAME=DB items, e.g. "GSM=3,LTE=-1.5" gives GSM 3 dB and LTE
  // -1.5 dB. An empty text skips the loop. An empty item between two commas has no '=' and is
  // rejected. A single trailing comma ends the loop without producing an item.
  while (i < o.extrapolate.size()) {
    std::size_t j = o.extrapolate.find(',', i);
    if (j == std::string::npos) j = o.extrapolate.size();
    const std::string item = o.extrapolate.substr(i, j - i);
    i = j + 1;
    // The last '=' is taken, so a name may itself contain '='. `eq > 0` rejects an empty name such
    // as "=3".
    const std::size_t eq = item.rfind('=');
    double db = 0;
    bool ok = eq != std::string::npos && eq > 0;
    if (ok) {
      try {
        std::size_t used = 0;
        db = std::stod(item.substr(eq + 1), &used);
        // The value must use all of the text after '=' and be finite. "GSM=3x" fails the length
        // check; "GSM=inf" parses but fails std::isfinite.
        ok = used == item.size() - eq - 1 && std::isfinite(db);
      } catch (const std::exception&) {
        ok = false;
      }
    }
    if (!ok) {
      std::cerr << Substitute(LoadString(text::kExposureBadExtrapolation), {item}) << std::endl;
      return false;
    }
    // If a name is given twice, its later value replaces the earlier one.
    out.extrapolationDb[item.substr(0, eq)] = db;
  }
  // Options the user did not give fall back to the values held in the settings.
  out.uncertaintyDb = o.uncertainty ? *o.uncertainty : MeasurementUncertaintyDb();
  out.calibrationIntervalMonths = o.calibrationMonths ? *o.calibrationMonths : CalibrationIntervalMonths();
  return true;
}

// One figure as {field, quotient}. The same shape is used for the total, the others, the highest
// and the left-out figures.
nlohmann::json Figure(const ExposureFigure& f) { return {{"field", f.field}, {"quotient", f.quotient}}; }

// Builds the JSON object for one data part. `index` numbers datasets across all devices and `sub`
// is the 1-based part within the dataset. A result that was not evaluated returns after its
// reason, with no unit, rows or verdict.
nlohmann::json ResultJson(const ExposureResult& r, std::size_t index, std::size_t sub, const std::string& source,
                          const std::string& services) {
  // An unknown type code gives an empty "type" rather than an error.
  const DatasetType* type = FindDatasetType(r.typeCode);
  nlohmann::json j = {{"index", index}, {"sub", sub}, {"type", type ? std::string(type->keyword) : std::string()},
                      {"standard", r.standard}, {"evaluated", r.evaluated}};
  if (!r.standard.empty()) j["standardSource"] = source;
  if (!services.empty()) j["serviceTable"] = services;
  if (!r.evaluated) {
    j["reason"] = r.reason;
    return j;
  }
  // An H-field result is given in A/m; every other quantity in V/m.
  j["unit"] = r.quantity == FieldQuantity::H ? "A/m" : "V/m";
  j["total"] = Figure(r.total);
  if (r.others) j["others"] = Figure(*r.others);
  nlohmann::json rows = nlohmann::json::array();
  for (const auto& row : r.rows) {
    nlohmann::json jr = {{"name", row.name},   {"lower", row.lower}, {"upper", row.upper},
                         {"field", row.field}, {"limit", row.limit}, {"quotient", row.quotient}};
    if (row.extrapolationDb != 0) jr["extrapolationDb"] = row.extrapolationDb;
    // Only rows of a kUtab dataset carry a "share".
    if (r.typeCode == dstype::kUtab) jr["share"] = row.share;
    rows.push_back(std::move(jr));
  }
  j["rows"] = std::move(rows);
  if (r.highest) {
    j["highest"] = Figure(*r.highest);
    if (r.highestTime) j["highest"]["time"] = *r.highestTime;
  }
  if (r.meterTotal) j["meterTotal"] = *r.meterTotal;
  // Fields for spectra only. Any threshold rule other than None writes the numeric thresholdValue;
  // None writes the text "none".
  if (r.typeCode == dstype::kSpec) {
    j["binCorrection"] = r.binCorrection;
    j["threshold"] = r.threshold == ThresholdRule::None ? nlohmann::json("none") : nlohmann::json(r.thresholdValue);
    j["leftOut"] = Figure(r.leftOut);
    j["leftOut"]["points"] = r.leftOut.points;
  }
  // Written only when something actually fell below the range.
  if (r.belowRange.points > 0 || r.belowRange.field > 0)
    j["belowRange"] = {{"field", r.belowRange.field}, {"points", r.belowRange.points}};
  // Written only for short records that also have a time for the highest value.
  if (r.shortRecord && r.highestTime) j["duration"] = r.duration;
  // A margin that is not finite, such as one derived from a zero quotient, is written as JSON
  // null.
  j["margin"] = std::isfinite(MarginDb(r.total.quotient)) ? nlohmann::json(MarginDb(r.total.quotient)) : nlohmann::json();
  j["uncertaintyDb"] = r.uncertaintyDb;
  j["verdict"] = VerdictWord(r.verdict);
  j["calibrationExpired"] = r.calibrationExpired;
  j["notes"] = ExposureNotes(r);
  return j;
}

// Prints the text block for one data part: the heading, the standard and service-table sources,
// the table with its verdict, the notes, then a blank line.
void PrintResult(const ExposureResult& r, std::size_t index, std::size_t sub, const CDatasetHeader& header,
                 const std::string& source, const std::string& services) {
  std::cout << Substitute(LoadString(text::kExposureDataset),
                          {std::to_string(index), std::to_string(sub), header.DisplayName()})
            << '\n';
  if (!r.standard.empty())
    std::cout << "  " << Substitute(LoadString(text::kExposureStandardFrom), {r.standard, source}) << '\n';
  // An evaluated spectrum without any service table gets a line saying so; other dataset types
  // print nothing here.
  if (!services.empty()) std::cout << "  " << Substitute(LoadString(text::kExposureServicesFrom), {services}) << '\n';
  else if (r.evaluated && r.typeCode == dstype::kSpec)
    std::cout << "  " << LoadString("exposure.NoServices") << '\n';
  if (r.evaluated) {
    std::vector<std::vector<std::string>> lines{ExposureColumns()};
    for (auto& line : ExposureTable(r)) lines.push_back(std::move(line));
    // Each column is as wide as its widest cell, measured over the column headings and every body
    // row.
    std::vector<std::size_t> widths(kExposureColumns, 0);
    for (const auto& line : lines)
      for (std::size_t c = 0; c < line.size(); ++c) widths[c] = std::max(widths[c], line[c].size());
    for (const auto& line : lines) {
      std::cout << "  ";
      for (std::size_t c = 0; c < line.size(); ++c) {
        const std::string pad(widths[c] - line[c].size(), ' ');
        // The first column is left-aligned with padding after it; the others are right-aligned
        // with padding before. Columns are separated by two spaces, with none after the last. With
        // widths {5, 3}, "abc" becomes "abc  " and "7" becomes "  7".
        std::cout << (c == 0 ? line[c] + pad : pad + line[c]) << (c + 1 < line.size() ? "  " : "");
      }
      std::cout << '\n';
    }
    std::cout << "  " << Substitute(LoadString(text::kExposureVerdict), {VerdictText(r.verdict)}) << '\n';
  }
  // Notes are printed for evaluated and unevaluated results alike.
  for (const auto& note : ExposureNotes(r)) std::cout << "  " << note << '\n';
  std::cout << '\n';
}

// Parses the corrections, loads the offered standards, reads the datasets from the meter or the
// archive, then evaluates and prints every data part. Returns the status of the read.
int Run(const ExposureCliOptions& o) {
  ExposureOptions options;
  if (!ParseCorrections(o, options)) return kExitUsage;

  // Standards in the order they are offered: the file (or kept configuration) given, then the shipped library.
  StandardSet offered;
  // A failure here returns before any dataset is read.
  if (const int r = LoadOfferedStandards(o.standardsFile, o.standard, offered, o.choice.archive); r != kExitOk) return r;

  CDatasetTree store;
  int status = kExitOk;
  // From the meter, only a usage error stops at once. Any other status, such as an incomplete
  // read-out, still evaluates the datasets that arrived and is returned at the end. An empty store
  // is a failure.
  if (o.fromDevice) {
    DeviceInfo device;
    status = ReadDatasets(o.source, store, device);
    if (status == kExitUsage) return status;
    if (!store.HasDatasets()) return kExitFailure;
  } else {
    status = LoadArchiveChoice(o.choice, store);
    if (status != kExitOk) return status;
  }

  nlohmann::json datasets = nlohmann::json::array();
  std::size_t index = 0;
  // `index` runs from 1 over the datasets of all devices and keeps counting from one device to the
  // next.
  for (std::size_t d = 0; d < store.DeviceCount(); ++d) {
    const CDeviceNode* device = store.DeviceAt(d);
    for (std::size_t k = 0; k < device->DatasetCount(); ++k) {
      const CDatasetNode* node = device->DatasetAt(k);
      ++index;
      for (std::size_t s = 0; s < node->DataCount(); ++s) {
        const CDatasetData& data = *node->DataAt(s);
        // --standard overrides the standard that each data part names.
        const std::string wanted = o.standard.empty() ? DatasetStandardName(data) : o.standard;
        const StandardSet::Entry* entry = offered.FindStandard(wanted);
        // The service table is always looked up by the name the data part gives, even when
        // --standard is set.
        const StandardSet::Services* services = offered.FindServices(DatasetServiceTableName(data));
        ExposureResult r;
        if (entry) {
          r = EvaluateDataset(data, entry->standard, services ? &services->list : nullptr, options);
        } else {
          const DatasetType* type = FindDatasetType(data.GetType());
          r.typeCode = type ? type->code : 0;
          r.reason = Substitute(LoadString(str::kExposureNoStandard), {wanted});
          if (!r.reason.empty() && r.reason.back() == '.') r.reason.pop_back();
        }
        const std::string source = entry ? entry->source : std::string();
        // Reads as "long name (source)", or stays empty when no service table was found.
        const std::string serviceText = services ? services->list.longName + " (" + services->source + ")" : std::string();
        if (o.json) datasets.push_back(ResultJson(r, index, s + 1, source, serviceText));
        else PrintResult(r, index, s + 1, *node->Header(), source, serviceText);
      }
    }
  }
  // In JSON mode nothing reaches stdout until every data part has been evaluated.
  if (o.json) std::cout << nlohmann::json{{"datasets", datasets}}.dump(2) << std::endl;
  return status;
}

// The options live in a shared_ptr, so the callback can still use them after Register returns.
// exitCode refers into the context.
void Register(CLI::App& app, Context& context) {
  int& exitCode = context.exitCode;
  auto o = std::make_shared<ExposureCliOptions>();
  CLI::App* sub = app.add_subcommand(
      "exposure", "evaluate datasets against the limits of a standard: per service, in total, with a verdict");
  AddArchiveChoice(*sub, o->choice);
  sub->add_option("FILE", o->choice.file, "a .zepdata file instead of the archive")->check(CLI::ExistingFile);
  auto* port = sub->add_option("--port", o->source.port, "read the datasets from the meter on this serial port");
  auto* chosen = sub->add_option("--datasets", o->source.datasets,
                                 "read these datasets from the meter: all, or numbers and ranges (1,3-5)");
  sub->add_option("--baud", o->source.baud, "with --port: baud rate")->check(CLI::IsMember({115200, 230400}));
  sub->add_option("--standard", o->standard, "the standard (short or long name); default: the one each dataset names");
  sub->add_option("--standards", o->standardsFile,
                  "a configuration (.zep) or library (.zel) file, or a kept configuration (history:ID), whose "
                  "standards and service tables come first");
  sub->add_option("--threshold", o->threshold,
                  "spectrum points that count: none (every point), dataset (from the dataset's Threshold), or a value "
                  "in the dataset's unit");
  sub->add_option("--extrapolate", o->extrapolate, "extrapolation to full traffic per service: NAME=DB,...");
  sub->add_option("--uncertainty", o->uncertainty,
                  "expanded measurement uncertainty in dB (k = 2); default: the setting Measurement Uncertainty [dB]")
      ->check(CLI::Range(0.0, kMaxUncertaintyDb));
  sub->add_option("--calibration-interval", o->calibrationMonths,
                  "months after which an antenna or cable calibration counts as expired; default: the setting "
                  "Calibration Interval [months] (24)")
      ->check(CLI::Range(1, kMaxCalibrationMonths));
  sub->add_flag("--json", o->json, "machine-readable output");
  sub->callback([o, &exitCode, &context, port, chosen] {
    // The meter is the source as soon as --port or --datasets appears on the command line.
    // Combining it with a file, archive ids or a readout choice is a usage error.
    o->fromDevice = port->count() > 0 || chosen->count() > 0;
    if (o->fromDevice && (!o->choice.file.empty() || !o->choice.ids.empty() || !o->choice.readout.empty())) {
      std::cerr << LoadString(text::kExposureOneSource) << std::endl;
      exitCode = kExitUsage;
      return;
    }
    // What is read from the meter is kept in the archive at the context's location. The same
    // location is handed to the standards loader through choice.archive.
    o->source.archive = true;
    o->source.archiveLocation = o->choice.archive = context.archive;
    exitCode = Run(*o);
  });
}

}  // namespace

ZEP_CLI_COMMAND(62, Register);

}  // namespace zep::cli
