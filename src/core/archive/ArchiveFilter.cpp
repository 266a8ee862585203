// The archive's texts: the filter of the archive dialog, id lists, dates and type names.
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <vector>

#include "archive/MeasurementArchive.h"
#include "base/OleDate.h"
#include "base/TextHelpers.h"
#include "datalog/DatasetType.h"
#include "datalog/UserDates.h"

namespace zep {

// Gives the current time in UTC in ISO 8601 form with a trailing "Z"; gmtime_r is the reentrant
// POSIX form of gmtime.
std::string ArchiveUtcNowText() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  // The 20 characters of the format fit in the 32-byte buffer along with the terminator.
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

// Wraps greedily at blanks and keeps existing line breaks. Line length is counted in bytes of
// `out`, so lines with multibyte characters wrap sooner than their character count suggests.
std::string WrapMessageText(std::string_view text, std::size_t columns) {
  std::string out;
  std::size_t lineStart = 0;  // in `out`
  // UTF-8 continuation bytes have the bit pattern 10xxxxxx.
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
    // A word starts a new line when, together with its separating blank, it would pass `columns`:
    // with 10 columns and 5 bytes already used, a 5-byte word needs 11 and so moves down.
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
    // Runs of blanks collapse: the blanks after a word are skipped, and only one is written before
    // the next word on the same line.
    i = end;
    while (i < text.size() && text[i] == ' ') ++i;
  }
  return out;
}

// Makes a substring pattern for LIKE ... ESCAPE '\': "%", "_" and "\" are escaped, so "50%"
// becomes "%50\%%".
std::string LikePattern(std::string_view word) {
  std::string pattern = "%";
  for (char c : word) {
    if (c == '%' || c == '_' || c == '\\') pattern += '\\';
    pattern += c;
  }
  return pattern + '%';
}

std::string DatasetTypeName(int code) {
  const DatasetType* type = FindDatasetType(code);
  return type ? std::string(type->keyword) : std::string();
}

std::optional<double> ParseArchiveDate(std::string_view text) {
  // Only the exact ten-character form with "-" at positions 4 and 7 is accepted.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int y = 0, m = 0, d = 0;
  auto num = [&text](std::size_t at, std::size_t n, int& v) {
    // from_chars must consume all `n` characters, so a field such as "1a" stops early and is
    // rejected.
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
  // Each whitespace-separated word is tried, in this order, as a dataset type keyword, "serial:",
  // "project:", "site:", a day range and a single day; anything else becomes a search word. A
  // repeated prefix keeps its last value.
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    std::size_t j = i;
    while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j]))) ++j;
    const std::string_view word = text.substr(i, j - i);
    i = j;
    if (word.empty()) continue;
    if (const DatasetType* type = FindDatasetType(std::string_view(word))) {
      // The type codes are ORed together, so several type words widen the choice: List keeps a
      // dataset whose type shares any bit with the mask.
      f.typeMask |= type->code;
      continue;
    }
    // A bare "serial:" with nothing after it fails every test and ends up as a search word; the
    // same holds for "project:" and "site:".
    if (word.substr(0, 7) == "serial:" && word.size() > 7) {
      f.serialNumber = std::string(word.substr(7));
      continue;
    }
    if (word.substr(0, 8) == "project:" && word.size() > 8) {
      f.project = std::string(word.substr(8));
      continue;
    }
    if (word.substr(0, 5) == "site:" && word.size() > 5) {
      f.site = std::string(word.substr(5));
      continue;
    }
    if (const auto range = word.find(".."); range != std::string_view::npos) {
      const auto from = dates.ParseDay(word.substr(0, range));
      const auto to = dates.ParseDay(word.substr(range + 2));
      // Either side may be empty but not both: "X.." sets only `since`, "..X" sets only `until`,
      // and ".." alone falls through. `until` is the day after X, an exclusive end.
      if ((from || range == 0) && (to || range + 2 == word.size()) && (from || to)) {
        if (from) f.since = *from;
        if (to) f.until = *to + 1;
        continue;
      }
    }
    // A single day becomes the half-open interval [day, day + 1).
    if (const auto day = dates.ParseDay(word)) {
      f.since = *day;
      f.until = *day + 1;
      continue;
    }
    f.words.emplace_back(word);
  }
  return f;
}

// Only the exact word "all" sets `all`. On a false return, `ids` may already hold the ids of
// ranges that passed before the bad one.
bool ParseArchiveIds(std::string_view text, std::vector<std::int64_t>& ids, bool& all) {
  ids.clear();
  all = text == "all";
  if (all) return true;
  std::vector<NumberRange> items;
  std::string_view bad;
  if (!ParseNumberRanges(text, items, bad)) return false;
  constexpr std::uint64_t kMaxId = std::numeric_limits<std::int64_t>::max();
  for (const NumberRange& r : items) {
    // Ids start at 1 and must fit into int64, and each range may span at most 10,000,001 ids; one
    // bad range fails the whole text.
    if (r.first < 1 || r.last < r.first || r.last > kMaxId || r.last - r.first > 10'000'000) return false;
    for (std::uint64_t k = r.first; k <= r.last; ++k) ids.push_back(static_cast<std::int64_t>(k));
  }
  return true;
}
}  // namespace zep
