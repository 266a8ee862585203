/*
 * Turns OLE dates into text through one small pattern formatter, and reads dates and times typed
 * by the user back in. Null dates format as empty text and dates without valid parts as the
 * invalid-date text. Parsed results are written out again in the short fixed formats, so callers
 * get one canonical form.
 */
#include "app/DateText.h"

#include <cmath>

#include "app/AppStrings.h"
#include "app/Strings.h"
#include "base/Text.h"
#include "base/TextHelpers.h"

namespace zep {
namespace {

// 24 hours × 3600 seconds × 10 tenths = 864000.
constexpr long long kTenthsPerDay = 864000;

void AppendTwo(std::string& out, int v) {
  // Only the last two digits are written: 2007 gives "07", 5 gives "05".
  out += static_cast<char>('0' + (v / 10) % 10);
  out += static_cast<char>('0' + v % 10);
}

std::string Format(const OleDate& value, std::string_view pattern) {
  if (value.IsNull()) return {};
  auto parts = value.Parts();
  if (!parts) return LoadString("app.InvalidDateTime");
  return FormatDateTimePattern(pattern, *parts);
}

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

int ToInt(std::string_view s) {
  int v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  return v;
}

// Digits of `text` under the first run `field` of `pattern` ("YYYY"), or nothing.
bool Field(std::string_view text, std::string_view pattern, std::string_view field, int& value, bool& found) {
  std::size_t pos = pattern.find(field);
  found = pos != std::string_view::npos;
  // A missing field is not an error here; ParseDateAs decides which fields are required.
  if (!found) return true;
  // The offset found in the pattern is valid in the text because ParseDateAs has already checked
  // that both have the same length.
  std::string_view digits = text.substr(pos, field.size());
  if (!AllDigits(digits)) return false;
  value = ToInt(digits);
  return true;
}

}  // namespace

std::string FormatDateTimePattern(std::string_view pattern, const DateTimeParts& p) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // A lone "%" at the end is copied as is, and an unknown code such as "%q" is copied with its
    // "%".
    if (pattern[i] != '%' || i + 1 >= pattern.size()) {
      out += pattern[i];
      continue;
    }
    char c = pattern[++i];
    switch (c) {
      case 'd': AppendTwo(out, p.day); break;
      case 'm': AppendTwo(out, p.month); break;
      case 'y': AppendTwo(out, p.year % 100); break;
      case 'Y': out += std::to_string(p.year); break;
      case 'H': AppendTwo(out, p.hour); break;
      case 'M': AppendTwo(out, p.minute); break;
      case 'S': AppendTwo(out, p.second); break;
      case '%': out += '%'; break;
      default: out += '%'; out += c; break;
    }
  }
  return out;
}

std::string FormatDateShort(const OleDate& value) { return Format(value, "%d.%m.%y"); }
std::string FormatTimeShort(const OleDate& value) { return Format(value, "%H:%M:%S"); }
std::string FormatDate(const OleDate& value) { return Format(value, LoadString(str::kDatePattern)); }
std::string FormatTime(const OleDate& value) { return Format(value, LoadString(str::kTimePattern)); }

std::string FormatDateTime(const OleDate& value) {
  if (value.IsNull()) return {};
  if (!value.Parts()) return LoadString("app.InvalidDateTime");
  return FormatDate(value) + " " + FormatTime(value);
}

std::string FormatTimeTenths(const OleDate& value, double offsetSeconds) {
  if (value.IsNull()) return {};
  auto p = value.Parts();
  if (!p || !std::isfinite(offsetSeconds)) return LoadString("app.InvalidDateTime");
  double t = (p->second + 60.0 * p->minute + 3600.0 * p->hour) * 10.0 + offsetSeconds * 10.0;
  // Worked example: 12:00:00 moved by 1.5 s gives t = 432015 tenths, which splits into 12 h, 0
  // min, 1 s and 5 tenths, giving "12:00:01.5". One day is added for a negative value, then fmod
  // and the second check keep any larger offset inside a day.
  if (t < 0) t += static_cast<double>(kTenthsPerDay);
  // Offsets beyond a day are not expected; keep the result a time of day all the same.
  t = std::fmod(t, static_cast<double>(kTenthsPerDay));
  if (t < 0) t += static_cast<double>(kTenthsPerDay);
  const double hours = std::floor(t / 36000);
  const double minutes = std::floor(t / 600) - 60 * hours;
  const double seconds = std::floor(t / 10) - 60 * std::floor(t / 600);
  const double tenths = std::floor(t) - 10 * std::floor(t / 10);
  // Only hour, minute and second are filled; the tenths are appended after the formatted time.
  DateTimeParts tod;
  tod.hour = static_cast<int>(hours);
  tod.minute = static_cast<int>(minutes);
  tod.second = static_cast<int>(seconds);
  return FormatDateTimePattern(LoadString(str::kTimePattern), tod) + "." + std::to_string(static_cast<int>(tenths));
}

std::optional<OleDate> ParseDateAs(std::string_view text, std::string_view pattern) {
  if (text.size() != pattern.size() || pattern.empty()) return std::nullopt;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    // Separators must match exactly, while the Y, M and D positions are left to the field checks
    // below.
    if (c != 'Y' && c != 'M' && c != 'D' && text[i] != c) return std::nullopt;
  }
  int year = 0, month = 0, day = 0;
  bool hasYear4 = false, hasYear2 = false, hasMonth = false, hasDay = false;
  if (!Field(text, pattern, "YYYY", year, hasYear4)) return std::nullopt;
  if (!hasYear4) {
    // A two-digit year is taken as 20YY, so "07" becomes 2007. "YYYY" is searched first so that
    // its run is never read as "YY".
    if (!Field(text, pattern, "YY", year, hasYear2)) return std::nullopt;
    year += 2000;
  }
  if (!Field(text, pattern, "MM", month, hasMonth) || !Field(text, pattern, "DD", day, hasDay)) return std::nullopt;
  if (!(hasYear4 || hasYear2) || !hasMonth || !hasDay) return std::nullopt;
  // This range check is coarse; whether the day exists in that month is left to FromParts and
  // IsValid.
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  DateTimeParts parts;
  parts.year = year;
  parts.month = month;
  parts.day = day;
  OleDate date = OleDate::FromParts(parts);
  if (!date.IsValid()) return std::nullopt;
  return date;
}

bool ParseDatePattern(std::string_view text, std::string_view pattern, std::string& out) {
  const std::optional<OleDate> date = ParseDateAs(text, pattern);
  if (!date) return false;
  out = FormatDateShort(*date);
  return true;
}

bool ParseLocaleTime(std::string_view text, std::string& out) {
  std::string s = Trim(text);
  // An "AM"/"PM" suffix (any case, blank optional) selects the 12-hour clock.
  int half = 0;  // 0 none, 1 AM, 2 PM
  if (s.size() >= 2) {
    std::string tail = AsciiUpperCopy(std::string_view(s).substr(s.size() - 2));
    if (tail == "AM" || tail == "PM") {
      half = tail == "AM" ? 1 : 2;
      s = Trim(std::string_view(s).substr(0, s.size() - 2));
    }
  }
  auto fields = SplitFields(s, ":");
  // Hours and minutes are required; seconds are optional and 0 when left out. Each field holds one
  // or two digits.
  if (fields.size() < 2 || fields.size() > 3) return false;
  int v[3] = {0, 0, 0};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (!AllDigits(fields[i]) || fields[i].size() > 2) return false;
    v[i] = ToInt(fields[i]);
  }
  if (half != 0) {
    if (v[0] < 1 || v[0] > 12) return false;
    // 12 AM maps to hour 0, 12 PM stays 12, and 2 PM becomes 14.
    v[0] = v[0] % 12 + (half == 2 ? 12 : 0);
  }
  if (v[0] > 23 || v[1] > 59 || v[2] > 59) return false;
  DateTimeParts parts;
  parts.hour = v[0];
  parts.minute = v[1];
  parts.second = v[2];
  out = FormatDateTimePattern("%H:%M:%S", parts);
  return true;
}

}  // namespace zep
