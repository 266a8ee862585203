/*
 * Formats and parses dates with the user's date and time patterns, which LoadUserDateFormat reads
 * through the same parameters as the export format. Null or invalid dates go to the program's
 * plain formatters. UTC timestamps of one fixed shape are shown in local time with these patterns.
 */
#include "datalog/UserDates.h"

#include <charconv>
#include <ctime>

#include "app/AppStrings.h"
#include "app/DateText.h"
#include "app/Strings.h"
#include "datalog/ExportFormat.h"

namespace zep {

namespace {

std::string Format(const OleDate& value, const std::string& pattern) {
  if (value.IsNull()) return {};
  const std::optional<DateTimeParts> parts = value.Parts();
  // A date whose parts cannot be taken falls back to the plain date text.
  return parts ? FormatDateTimePattern(pattern, *parts) : FormatDate(value);
}

}  // namespace

std::string UserDateFormat::DateTime(const OleDate& value) const {
  if (value.IsNull() || !value.IsValid()) return FormatDateTime(value);
  return Format(value, datePattern) + " " + Format(value, timePattern);
}

std::string UserDateFormat::Date(const OleDate& value) const {
  if (value.IsNull() || !value.IsValid()) return FormatDate(value);
  return Format(value, datePattern);
}

std::string UserDateFormat::TypedForm() const {
  std::string form;
  for (std::size_t i = 0; i < datePattern.size(); ++i) {
    // Anything but "%" is copied, as is a "%" that ends the pattern.
    if (datePattern[i] != '%' || i + 1 == datePattern.size()) {
      form += datePattern[i];
      continue;
    }
    // Example: "%d.%m.%Y" gives "DD.MM.YYYY"; an unknown "%x" leaves just "x".
    switch (datePattern[++i]) {
      case 'd': form += "DD"; break;
      case 'm': form += "MM"; break;
      case 'Y': form += "YYYY"; break;
      case 'y': form += "YY"; break;
      default: form += datePattern[i]; break;
    }
  }
  return form;
}

std::optional<double> UserDateFormat::ParseDay(std::string_view text) const {
  // The user's typed form is tried before the ISO form; the first that parses wins.
  for (const std::string& form : {TypedForm(), std::string("YYYY-MM-DD")})
    if (const std::optional<OleDate> day = ParseDateAs(text, form)) return day->days();
  return std::nullopt;
}

UserDateFormat LoadUserDateFormat() {
  ExportFormatParameters p;
  p.defaultDateFormat = LoadString(str::kDefaultDateFormat);
  p.defaultTimeFormat = LoadString(str::kDefaultTimeFormat);
  LoadDateTimeFormat(p);
  return {p.DatePattern(), p.TimePattern()};
}

std::string FormatUserDateTime(const OleDate& value) { return LoadUserDateFormat().DateTime(value); }

std::string FormatUtcTextAsLocal(std::string_view utc, const UserDateFormat& format) {
  // "YYYY-MM-DDTHH:MM:SSZ" exactly.
  constexpr std::size_t kLength = 20;
  // Any text not of this exact shape comes back unchanged, as it does after any later failure.
  if (utc.size() != kLength || utc[4] != '-' || utc[7] != '-' || utc[10] != 'T' || utc[13] != ':' ||
      utc[16] != ':' || utc[19] != 'Z')
    return std::string(utc);
  int v[6] = {};
  constexpr std::size_t kAt[6] = {0, 5, 8, 11, 14, 17}, kWidth[6] = {4, 2, 2, 2, 2, 2};
  for (int i = 0; i < 6; ++i) {
    const char* first = utc.data() + kAt[i];
    // Each field must be read to its full width: the year at 0 with width 4, the month at 5 with
    // width 2.
    if (std::from_chars(first, first + kWidth[i], v[i]).ptr != first + kWidth[i]) return std::string(utc);
  }
  std::tm tm{};
  tm.tm_year = v[0] - 1900;
  tm.tm_mon = v[1] - 1;
  tm.tm_mday = v[2];
  tm.tm_hour = v[3];
  tm.tm_min = v[4];
  tm.tm_sec = v[5];
  // timegm reads the fields as UTC; localtime_r then gives the local broken-down time.
  const std::time_t t = timegm(&tm);
  std::tm local{};
  if (t == static_cast<std::time_t>(-1) || !localtime_r(&t, &local)) return std::string(utc);
  DateTimeParts parts;
  parts.year = local.tm_year + 1900;
  parts.month = local.tm_mon + 1;
  parts.day = local.tm_mday;
  parts.hour = local.tm_hour;
  parts.minute = local.tm_min;
  parts.second = local.tm_sec;
  const OleDate date = OleDate::FromParts(parts);
  return date.IsValid() ? format.DateTime(date) : std::string(utc);
}

}  // namespace zep
