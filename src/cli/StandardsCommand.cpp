// zep standards: the exposure standards on offer (the shipped library and those of a file), their
// limit tables and their limits at chosen frequencies; and the shipped library as a .zel file.
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "CliCommand.h"
#include "CliStrings.h"
#include "DeviceRunner.h"
#include "StandardChoice.h"
#include "app/NumberText.h"
#include "app/Strings.h"
#include "app/ValueFormat.h"
#include "exposure/ExposureStrings.h"
#include "exposure/StandardLibrary.h"

namespace zep::cli {
namespace {

// One instance is shared by the list, show and save subcommands through the callbacks' shared
// pointer; each subcommand fills only the fields of its own options.
struct StandardsOptions {
  std::string archive;  // where a kept configuration (history:ID) is read
  std::string file, name, at, out;
  bool overwrite = false;
};

// "900M", "2.1G", "100k", "1e6": Hz.
std::optional<double> ParseHertz(std::string_view word) {
  // The suffix is case-sensitive and must be k, M or G, so "900m" fails. Example: "2.1G" sets
  // scale 1e9, leaves "2.1" and answers 2.1e9.
  double scale = 1;
  if (!word.empty() && (word.back() == 'k' || word.back() == 'M' || word.back() == 'G')) {
    scale = word.back() == 'k' ? 1e3 : word.back() == 'M' ? 1e6 : 1e9;
    word.remove_suffix(1);
  }
  double value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The whole remaining text must be a number; zero, negatives and NaN are refused by !(value >
  // 0).
  if (ec != std::errc() || end != word.data() + word.size() || !(value > 0)) return std::nullopt;
  return value * scale;
}

// Four significant digits for limits from mA/m to kV/m.
std::string Limit(std::optional<double> value, const char* unit) {
  if (!value) return "-";
  int decimals = 3;
  // Decimals are 3 minus the decimal exponent, so four significant digits show. 61.4 gives
  // floor(log10) = 1 and "61.40"; 0.0614 gives -2 and "0.06140"; 27500 gives max(0, -1) = 0 and
  // "27500". Zero or a negative value keeps 3 decimals.
  if (*value > 0) decimals = std::max(0, 3 - static_cast<int>(std::floor(std::log10(*value))));
  return FormatFixed(*value, decimals) + " " + unit;
}

std::string ReadingText(HReading reading) {
  // Unclear and any value outside the listed ones fall through to the unclear text.
  switch (reading) {
    case HReading::AmperePerMetre: return "A/m";
    case HReading::VoltPerMetreEquivalent: return LoadString("exposure.HTableVolt");
    case HReading::Unclear: break;
  }
  return LoadString("exposure.HTableUnclear");
}

// No standard name is passed, so only an unreadable source makes this fail.
int Offered(const StandardsOptions& o, StandardSet& set) { return LoadOfferedStandards(o.file, {}, set, o.archive); }

int RunList(const StandardsOptions& o) {
  StandardSet set;
  if (const int r = Offered(o, set); r != kExitOk) return r;
  std::cout << LoadString(text::kStandardsColumns) << '\n';
  for (const auto& e : set.standards)
    std::cout << e.standard.shortName << '\t' << e.standard.longName << '\t' << e.source << '\n';
  return kExitOk;
}

int RunShow(const StandardsOptions& o) {
  std::vector<double> at;
  // Splits --at at commas. An empty option yields no frequencies, a trailing comma just ends the
  // loop, and an empty word between two commas is refused by ParseHertz. Frequencies are checked
  // before any standards are read, so a bad one fails as a usage error.
  for (std::size_t i = 0; i < o.at.size();) {
    std::size_t j = o.at.find(',', i);
    if (j == std::string::npos) j = o.at.size();
    const std::string word = o.at.substr(i, j - i);
    const auto hz = ParseHertz(word);
    if (!hz) {
      std::cerr << Substitute(LoadString(text::kStandardsBadFrequency), {word}) << std::endl;
      return kExitUsage;
    }
    at.push_back(*hz);
    i = j + 1;
  }
  StandardSet set;
  if (const int r = Offered(o, set); r != kExitOk) return r;
  std::vector<const StandardSet::Entry*> shown;
  if (o.name.empty()) {
    for (const auto& e : set.standards) shown.push_back(&e);
  } else if (const auto* e = set.FindStandard(o.name)) {
    shown.push_back(e);
  } else {
    std::cerr << Substitute(LoadString(str::kExposureNoStandard), {o.name}) << std::endl;
    return kExitFailure;
  }
  for (const auto* e : shown) {
    std::cout << e->standard.shortName << " | " << e->standard.longName << " (" << e->source << ")\n";
    // Pass 0 prints the E table in V/m and pass 1 the H table in A/m. The derived mark is printed
    // only when the entry's derived list reaches that row and flags it.
    for (int t = 0; t < 2; ++t) {
      const LimitTable& table = t == 0 ? e->standard.e : e->standard.h;
      std::cout << "  " << Substitute(LoadString(text::kStandardsTable), {t == 0 ? "E" : "H"}) << '\n';
      for (std::size_t i = 0; i < table.size(); ++i) {
        const auto& row = table[i];
        std::cout << "    " << FormatFrequencyCompact(row.hz) << '\t' << Limit(row.value, t == 0 ? "V/m" : "A/m") << '\t'
                  << FormatFixed(row.steepness, 0);
        if (i < e->derived[t].size() && e->derived[t][i]) std::cout << '\t' << LoadString(text::kStandardsDerived);
        std::cout << '\n';
      }
    }
    const HReading reading = HTableReading(e->standard);
    const double factor = HTableFactor(reading);
    std::cout << "  " << Substitute(LoadString(text::kStandardsReading), {ReadingText(reading)}) << '\n';
    for (double hz : at) {
      auto h = LimitAt(e->standard.h, hz);
      // The H limit at each requested frequency is scaled by the factor of the table's reading,
      // while the E limit is printed as looked up; a missing limit prints "-".
      if (h) *h *= factor;
      std::cout << "  "
                << Substitute(LoadString(text::kStandardsLimitAt),
                              {FormatFrequencyCompact(hz), Limit(LimitAt(e->standard.e, hz), "V/m"), Limit(h, "A/m")})
                << '\n';
    }
    std::cout << '\n';
  }
  return kExitOk;
}

int RunSave(const StandardsOptions& o) {
  // Without --overwrite an existing file is left untouched and the command fails before anything
  // is written.
  if (!o.overwrite && std::filesystem::exists(o.out)) {
    std::cerr << Substitute(LoadString(text::kFileExists), {o.out}) << std::endl;
    return kExitFailure;
  }
  const Status saved = SaveStandardsLibrary(ShippedStandards(), o.out);
  if (!saved) {
    std::cerr << saved.error().Full() << std::endl;
    return kExitFailure;
  }
  return kExitOk;
}

void Register(CLI::App& app, Context& context) {
  int& exitCode = context.exitCode;
  auto o = std::make_shared<StandardsOptions>();
  CLI::App* standards = app.add_subcommand("standards", "the exposure standards on offer and their limits");
  // The archive is copied when the standards subcommand starts parsing, so it takes the location
  // the context holds at that point rather than at registration.
  standards->preparse_callback([o, &context](std::size_t) { o->archive = context.archive; });
  // Exactly one of list, show and save must be given.
  standards->require_subcommand(1);

  CLI::App* list = standards->add_subcommand("list", "list the shipped standards and those of a file");
  list->add_option("--standards", o->file, "a configuration (.zep) or library (.zel) file")->check(CLI::ExistingFile);
  list->callback([o, &exitCode] { exitCode = RunList(*o); });

  CLI::App* show = standards->add_subcommand("show", "show the limit tables of a standard (default: of every one)");
  show->add_option("NAME", o->name, "the standard's short or long name");
  show->add_option("--standards", o->file, "a configuration (.zep) or library (.zel) file")->check(CLI::ExistingFile);
  show->add_option("--at", o->at, "the limits at these frequencies (900M,2.1G)");
  show->callback([o, &exitCode] { exitCode = RunShow(*o); });

  CLI::App* save = standards->add_subcommand("save", "write the shipped standards as a library (.zel) file");
  save->add_option("FILE", o->out, "the .zel file to write")->required();
  AddOverwriteFlag(*save, o->overwrite);
  save->callback([o, &exitCode] { exitCode = RunSave(*o); });
}

}  // namespace

ZEP_CLI_COMMAND(63, Register);

}  // namespace zep::cli
