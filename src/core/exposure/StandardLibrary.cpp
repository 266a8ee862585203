/*
 * Builds StandardSet collections of standards and service lists from a built-in text, library
 * configuration files and a callback for the open document. Standards can also be written back to
 * a library file. In the text form, a "standard short | long" line starts a standard. Each later
 * "E" or "H" row line appends to the last standard's table. Lookups take the trimmed name and try
 * every short name before any long name.
 */
#include "exposure/StandardLibrary.h"

#include "app/Strings.h"
#include "base/TextHelpers.h"
#include "config/ConfigFile.h"
#include "config/ServiceTableItem.h"
#include "config/StandardItem.h"
#include "exposure/ExposureStrings.h"

#include <charconv>
#include <optional>

namespace zep {

namespace detail {
std::string_view ShippedStandardsText();  // generated from resources/standards/standards.txt
}

namespace {

LimitTable TableOf(const CStandardItem& item, int table) {
  LimitTable out;
  // Rows keep their order, each converted field by field.
  for (const auto& row : item.Rows(table)) out.push_back({row.frequency.Value(), row.value.Value(), row.steepness.Value()});
  return out;
}

// A trailing k, M or G scales the number: "2.4G" gives 2.4e9, "30M" gives 3e7. A lone "k" leaves
// nothing to parse and fails.
std::optional<double> ParseNumber(std::string_view word) {
  double scale = 1;
  if (!word.empty()) {
    switch (word.back()) {
      case 'k': scale = 1e3; break;
      case 'M': scale = 1e6; break;
      case 'G': scale = 1e9; break;
      default: break;
    }
    if (scale != 1) word.remove_suffix(1);
  }
  double value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  // Any text the number does not fill fails: "30MHz" ends in 'z', so it is not scaled, and the
  // parse stops at "M".
  if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value * scale;
}

// Splits on spaces and tabs only; runs of them never produce empty words.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

}  // namespace

ExposureStandard StandardFromItem(const CStandardItem& item) {
  return {Trim(item.Name().Value()), Trim(item.LongName().Value()), TableOf(item, CStandardItem::EFieldTable),
          TableOf(item, CStandardItem::HFieldTable)};
}

ServiceList ServiceListFromItem(const CServiceTableItem& item) {
  ServiceList out{Trim(item.Name().Value()), Trim(item.LongName().Value()), {}};
  for (const auto& row : item.Rows()) out.bands.push_back({row.lower.Value(), row.upper.Value(), row.name.Value()});
  return out;
}

void StandardSet::AddDocument(const CAbstractConfigDoc& doc, const std::string& source) {
  for (const auto& item : doc.GetTable(TableKind::Standards))
    if (const auto* s = dynamic_cast<const CStandardItem*>(item.get())) standards.push_back({StandardFromItem(*s), source, {}});
  for (const auto& item : doc.GetTable(TableKind::ServiceTables))
    if (const auto* s = dynamic_cast<const CServiceTableItem*>(item.get())) services.push_back({ServiceListFromItem(*s), source});
}

// Appended after the existing entries, so lookups still find this set's entries before other's on
// equal names.
void StandardSet::Append(const StandardSet& other) {
  standards.insert(standards.end(), other.standards.begin(), other.standards.end());
  services.insert(services.end(), other.services.begin(), other.services.end());
}

const StandardSet::Entry* StandardSet::FindStandard(std::string_view name) const {
  const std::string key = Trim(name);
  // Short names are tried across every entry before long names, so one standard's short name wins
  // over another's equal long name.
  for (const auto& e : standards)
    if (e.standard.shortName == key) return &e;
  for (const auto& e : standards)
    if (e.standard.longName == key) return &e;
  return nullptr;
}

const StandardSet::Services* StandardSet::FindServices(std::string_view name) const {
  const std::string key = Trim(name);
  for (const auto& e : services)
    if (e.list.shortName == key) return &e;
  for (const auto& e : services)
    if (e.list.longName == key) return &e;
  return nullptr;
}

Result<StandardSet> ParseStandardsText(std::string_view text, const std::string& source) {
  StandardSet set;
  int lineNumber = 0;
  std::size_t pos = 0;
  // <= processes a last line without a newline; a text ending in '\n' yields one final empty line,
  // which is skipped.
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string line = Trim(text.substr(pos, end - pos));
    pos = end + 1;
    ++lineNumber;
    if (line.empty() || line[0] == '#') continue;
    // The message names source and line: the line count includes blank and comment lines.
    auto bad = [&] {
      return Fail(LoadString(str::kExposureBadLibrary), source + ":" + std::to_string(lineNumber) + ": " + line);
    };
    if (line.rfind("standard ", 0) == 0) {
      const std::size_t bar = line.find('|');
      if (bar == std::string::npos) return bad();
      StandardSet::Entry e;
      // 9 is the length of the "standard " prefix; the short name lies between it and the first
      // '|'.
      e.standard.shortName = Trim(std::string_view(line).substr(9, bar - 9));
      e.standard.longName = Trim(std::string_view(line).substr(bar + 1));
      e.source = source;
      set.standards.push_back(std::move(e));
      continue;
    }
    const auto words = Words(line);
    // A row line before any standard line fails, as does any word count other than 4 or 5.
    if (set.standards.empty() || words.size() < 4 || words.size() > 5 || (words[0] != "E" && words[0] != "H"))
      return bad();
    const auto hz = ParseNumber(words[1]), value = ParseNumber(words[2]), steepness = ParseNumber(words[3]);
    if (!hz || !value || !steepness || (words.size() == 5 && words[4] != "S")) return bad();
    auto& entry = set.standards.back();
    const int t = words[0] == "E" ? 0 : 1;
    LimitTable& table = t == 0 ? entry.standard.e : entry.standard.h;
    // Each table's frequencies must rise strictly; a repeated or lower frequency fails the whole
    // text. LimitAt's binary search relies on this order.
    if (!table.empty() && table.back().hz >= *hz) return bad();
    table.push_back({*hz, *value, *steepness});
    // Records per row whether the optional fifth word "S" was present.
    entry.derived[t].push_back(words.size() == 5);
  }
  return set;
}

const StandardSet& ShippedStandards() {
  // Parsed once, on the first call; a parse failure leaves an empty set without reporting it.
  static const StandardSet set = [] {
    auto parsed = ParseStandardsText(detail::ShippedStandardsText(), LoadString(str::kExposureBuiltIn));
    return parsed ? std::move(parsed).value() : StandardSet{};
  }();
  return set;
}

Result<StandardSet> LoadStandardsFile(const std::string& path) {
  CLibraryDoc doc;
  try {
    LoadConfigFile(doc, path);
  } catch (const FileFormatError& e) {
    // Load errors come back with the path; nothing is added to a set.
    return Fail(LoadFailureMessage(e), path);
  }
  StandardSet set;
  set.AddDocument(doc, path);
  return set;
}

Status SaveStandardsLibrary(const StandardSet& set, const std::string& path) {
  CLibraryDoc doc;
  std::vector<std::unique_ptr<CConfigItem>> items;
  // Only standards are written: service lists and derived flags are not saved.
  for (const auto& e : set.standards) {
    auto item = std::make_unique<CStandardItem>();
    item->Name().SetValue(e.standard.shortName);
    item->LongName().SetValue(e.standard.longName);
    for (const auto& r : e.standard.e) item->AddRow(CStandardItem::EFieldTable, r.hz, r.value, r.steepness);
    for (const auto& r : e.standard.h) item->AddRow(CStandardItem::HFieldTable, r.hz, r.value, r.steepness);
    items.push_back(std::move(item));
  }
  doc.InsertItems(TableKind::Standards, -1, std::move(items));
  try {
    SaveConfigFile(doc, path);
  } catch (const FileFormatError& e) {
    return Fail(SaveFailureMessage(e), path);
  }
  return Ok();
}

namespace {
std::function<StandardSet()>& OpenSource() {
  static std::function<StandardSet()> source;
  return source;
}
}  // namespace

void SetOpenDocumentStandards(std::function<StandardSet()> source) { OpenSource() = std::move(source); }

// Without a registered callback the result is empty; otherwise each call runs the callback again.
StandardSet OpenDocumentStandards() { return OpenSource() ? OpenSource()() : StandardSet{}; }

}  // namespace zep
