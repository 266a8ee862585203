#pragma once
// Text forms of OLE dates and times, and reading dates and times typed by the user.
#include <optional>
#include <string>
#include <string_view>

#include "base/OleDate.h"

namespace zep {

// An invalid date gives "Invalid DateTime", a null date the empty text.
std::string FormatDateShort(const OleDate& value);  // "%d.%m.%y"  ("07.03.07")
std::string FormatTimeShort(const OleDate& value);  // "%H:%M:%S"
std::string FormatDate(const OleDate& value);       // the pattern of str::kDatePattern ("%m/%d/%Y")
std::string FormatTime(const OleDate& value);       // the pattern of str::kTimePattern ("%H:%M:%S")
std::string FormatDateTime(const OleDate& value);   // FormatDate + " " + FormatTime
// The time of day of `value` moved by `offsetSeconds`, with tenths: "12:00:01.5". A negative result
// wraps once into the previous day; a result past midnight wraps into the day.
std::string FormatTimeTenths(const OleDate& value, double offsetSeconds);

// strftime-like formatting of the parts with %d %m %y %Y %H %M %S %% (locale-free); other
// characters are copied.
std::string FormatDateTimePattern(std::string_view pattern, const DateTimeParts& parts);

// Reads `text` laid out as `pattern` ("DD.MM.YYYY", "MM/DD/YY", "YYYY-MM-DD": letters Y, M, D and
// separator characters). On success `out` is the date in FormatDateShort.
bool ParseDatePattern(std::string_view text, std::string_view pattern, std::string& out);
// The same reading, answering the day at midnight.
std::optional<OleDate> ParseDateAs(std::string_view text, std::string_view pattern);
// Reads a time of day ("14:05", "14:05:09", "2:05:09 PM"); on success `out` is FormatTimeShort of it.
bool ParseLocaleTime(std::string_view text, std::string& out);

}  // namespace zep
