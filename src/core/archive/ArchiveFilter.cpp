// The archive's texts and place: the filter of the archive dialog, id lists, dates, and where the
// archive file lives.
#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <vector>

#include "app/Settings.h"
#include "archive/MeasurementArchive.h"
#include "base/OleDate.h"
#include "base/TextHelpers.h"
#include "datalog/DatasetSettingTable.h"
#include "datalog/UserDates.h"

namespace zep {

std::string ArchiveUtcNowText() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

namespace {

constexpr char kSettingsSection[] = "Archive";
constexpr char kKeepSetting[] = "Keep Readouts";
constexpr char kFileSetting[] = "Archive File";

std::string& PathOverride() {
  static std::string path;
  return path;
}

// $HOME, else the user's home from the password database; empty when there is none.
std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home == '/') return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir ||
      found->pw_dir[0] != '/')
    return {};
  std::string home = found->pw_dir;
  while (home.size() > 1 && home.back() == '/') home.pop_back();
  // "/" is what the database gives users without a home (nobody's "/nonexistent" is no folder).
  std::error_code ec;
  if (home == "/" || !std::filesystem::is_directory(home, ec)) return {};
  return home;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

int TypeCodeOf(std::string_view word) {
  static const std::pair<const char*, int> kTypes[] = {
      {"spec", dstype::kSpec}, {"tab", dstype::kTab}, {"list", dstype::kList}, {"val", dstype::kVal}, {"utab", dstype::kUtab}};
  const std::string w = Lower(word);
  for (const auto& [name, code] : kTypes)
    if (w == name) return code;
  return 0;
}

}  // namespace

std::string WrapMessageText(std::string_view text, std::size_t columns) {
  std::string out;
  std::size_t lineStart = 0;  // in `out`
  const auto continuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\n') {
      out += '\n';
      lineStart = out.size();
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && text[end] != ' ' && text[end] != '\n') ++end;
    std::string_view word = text.substr(i, end - i);
    const std::size_t used = out.size() - lineStart;
    if (used > 0 && used + 1 + word.size() > columns) {
      out += '\n';
      lineStart = out.size();
    } else if (used > 0) {
      out += ' ';
    }
    // A word longer than a line is cut where a character begins.
    while (word.size() > columns) {
      std::size_t cut = columns;
      while (cut > 0 && continuation(word[cut])) --cut;
      if (cut == 0) cut = columns;
      out.append(word.substr(0, cut));
      out += '\n';
      lineStart = out.size();
      word.remove_prefix(cut);
    }
    out.append(word);
    i = end;
    while (i < text.size() && text[i] == ' ') ++i;
  }
  return out;
}

std::string DatasetTypeName(int code) {
  switch (code) {
    case dstype::kSpec: return "SPEC";
    case dstype::kTab: return "TAB";
    case dstype::kList: return "LIST";
    case dstype::kVal: return "VAL";
    case dstype::kUtab: return "UTAB";
    default: return {};
  }
}

std::optional<double> ParseArchiveDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int y = 0, m = 0, d = 0;
  auto num = [&text](std::size_t at, std::size_t n, int& v) {
    return std::from_chars(text.data() + at, text.data() + at + n, v).ptr == text.data() + at + n;
  };
  if (!num(0, 4, y) || !num(5, 2, m) || !num(8, 2, d)) return std::nullopt;
  DateTimeParts p;
  p.year = y;
  p.month = m;
  p.day = d;
  const OleDate date = OleDate::FromParts(p);
  if (!date.IsValid()) return std::nullopt;
  return date.days();
}

ArchiveFilter ParseArchiveFilter(std::string_view text) {
  ArchiveFilter f;
  // A day as the list shows it (the user's date format) or YYYY-MM-DD.
  const UserDateFormat dates = LoadUserDateFormat();
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    std::size_t j = i;
    while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j]))) ++j;
    const std::string_view word = text.substr(i, j - i);
    i = j;
    if (word.empty()) continue;
    if (const int code = TypeCodeOf(word)) {
      f.typeMask |= code;
      continue;
    }
    if (word.substr(0, 7) == "serial:" && word.size() > 7) {
      f.serialNumber = std::string(word.substr(7));
      continue;
    }
    if (const auto range = word.find(".."); range != std::string_view::npos) {
      const auto from = dates.ParseDay(word.substr(0, range));
      const auto to = dates.ParseDay(word.substr(range + 2));
      if ((from || range == 0) && (to || range + 2 == word.size()) && (from || to)) {
        if (from) f.since = *from;
        if (to) f.until = *to + 1;
        continue;
      }
    }
    if (const auto day = dates.ParseDay(word)) {
      f.since = *day;
      f.until = *day + 1;
      continue;
    }
    f.words.emplace_back(word);
  }
  return f;
}

bool ParseArchiveIds(std::string_view text, std::vector<std::int64_t>& ids, bool& all) {
  ids.clear();
  all = text == "all";
  if (all) return true;
  std::vector<NumberRange> items;
  std::string_view bad;
  if (!ParseNumberRanges(text, items, bad)) return false;
  constexpr std::uint64_t kMaxId = std::numeric_limits<std::int64_t>::max();
  for (const NumberRange& r : items) {
    if (r.first < 1 || r.last < r.first || r.last > kMaxId || r.last - r.first > 10'000'000) return false;
    for (std::uint64_t k = r.first; k <= r.last; ++k) ids.push_back(static_cast<std::int64_t>(k));
  }
  return true;
}
std::string ArchivePath() {
  if (!PathOverride().empty()) return PathOverride();
  if (const char* env = std::getenv("ZEPTOOLS_ARCHIVE"); env && *env) return env;
  std::string setting = GetSettingText(kSettingsSection, kFileSetting);
  if (!setting.empty()) return setting;
  std::string base;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') {
    base = data;
  } else {
    std::string home = HomeFolder();
    // Without a home the archive would land at the root of the file system: keep nothing.
    if (home.empty()) return {};
    base = home + "/.local/share";
  }
  return base + "/zeptools/archive.sqlite3";
}

void SetArchivePathOverride(std::string path) { PathOverride() = std::move(path); }

bool KeepReadoutsInArchive() { return GetSettingInt(kSettingsSection, kKeepSetting, 1) != 0; }
bool SetKeepReadoutsInArchive(bool keep) { return WriteSettingInt(kSettingsSection, kKeepSetting, keep ? 1 : 0); }

}  // namespace zep
