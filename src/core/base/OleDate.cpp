/*
 * Converts between calendar parts and the OLE day count by way of days since 1970-01-01. It uses
 * era-based Gregorian arithmetic and shifts the result by the 25569 days between 1899-12-30 and
 * 1970-01-01. Parts() reverses FromParts, reading the fraction as a positive time of day on either
 * side of the epoch, as FromParts writes it.
 */
#include "base/OleDate.h"

#include <cmath>
#include <ctime>

namespace zep {
namespace {

// Days from 1970-01-01 to y-m-d in the proleptic Gregorian calendar.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // Counting years from March puts the leap day at the end of the year.
  y -= m <= 2;
  // A floor division by 400 that also holds for negative years.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of year counted from 1 March: 1 March is 0, and 1 January is (153*10+2)/5 = 306.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 is the day number of 1970-01-01 counted from 0000-03-01. Example: 2000-03-01 gives
  // 5*146097 - 719468 = 11017.
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& y, int& m, int& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (m <= 2));
}

// Subtracting this constant adds 25569 days, so 1970-01-01 is OLE day 25569.
constexpr long long kOleEpochFromUnix = -25569;  // 1899-12-30 relative to 1970-01-01
constexpr double kMsPerDay = 86400000.0;

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

OleDate OleDate::Invalid() {
  OleDate d;
  d.status_ = Status::Invalid;
  return d;
}

OleDate OleDate::FromParts(const DateTimeParts& p) {
  if (p.year < 100 || p.year > 9999 || p.month < 1 || p.month > 12 || p.day < 1 ||
      p.day > DaysInMonth(p.year, p.month) || p.hour < 0 || p.hour > 23 || p.minute < 0 || p.minute > 59 ||
      p.second < 0 || p.second > 59 || p.millisecond < 0 || p.millisecond > 999)
    return Invalid();
  long long days = DaysFromCivil(p.year, static_cast<unsigned>(p.month), static_cast<unsigned>(p.day)) -
                   kOleEpochFromUnix;
  double fraction = ((p.hour * 60.0 + p.minute) * 60.0 + p.second + p.millisecond / 1000.0) / 86400.0;
  // Before the epoch the OLE date keeps the day negative and the time positive (-1.25 is 1899-12-29 06:00).
  double value = days >= 0 ? static_cast<double>(days) + fraction : static_cast<double>(days) - fraction;
  return OleDate(value);
}

// Milliseconds are always 0. A leap second (tm_sec 60) fails validation and gives an invalid date.
OleDate OleDate::Now() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return FromParts({tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, 0});
}

std::optional<DateTimeParts> OleDate::Parts() const {
  // The ±3e6-day bound keeps the year well inside int before CivilFromDays runs.
  if (status_ != Status::Valid || !std::isfinite(days_) || std::fabs(days_) > 3e6) return std::nullopt;
  double whole = std::trunc(days_);
  double fraction = std::fabs(days_ - whole);
  long long ms = std::llround(fraction * kMsPerDay);
  long long day = static_cast<long long>(whole);
  // Rounding can reach a whole day (0.9999999999 gives 86400000 ms); the day then moves one
  // further from zero and the time restarts at midnight.
  if (ms >= static_cast<long long>(kMsPerDay)) {
    ms -= static_cast<long long>(kMsPerDay);
    day += days_ >= 0 ? 1 : -1;
  }
  DateTimeParts p;
  CivilFromDays(day + kOleEpochFromUnix, p.year, p.month, p.day);
  p.hour = static_cast<int>(ms / 3600000);
  p.minute = static_cast<int>(ms / 60000 % 60);
  p.second = static_cast<int>(ms / 1000 % 60);
  p.millisecond = static_cast<int>(ms % 1000);
  return p;
}

}  // namespace zep
