#pragma once
// Dates as the user reads and types them: the "Date Format" the user chose for exports (string
// 725's pattern when none is chosen) and its time. Every date the window shows goes through here;
// JSON keeps ISO 8601.
#include <optional>
#include <string>
#include <string_view>

#include "base/OleDate.h"

namespace zep {

struct UserDateFormat {
  std::string datePattern = "%m/%d/%Y";  // app/DateText.h's pattern letters
  std::string timePattern = "%H:%M:%S";

  std::string DateTime(const OleDate& value) const;  // date, a blank, time
  std::string Date(const OleDate& value) const;
  // The date as the user types it ("MM/DD/YYYY"), from the pattern.
  std::string TypedForm() const;
  // A day typed in this form, or as YYYY-MM-DD, as the OLE date of its midnight.
  std::optional<double> ParseDay(std::string_view text) const;
};

// The format of the settings now (two settings reads: load it once for a list).
UserDateFormat LoadUserDateFormat();
// One date and time in the user's format.
std::string FormatUserDateTime(const OleDate& value);
// A UTC time as the archive keeps it ("2026-12-14T19:58:49Z") in local time and the user's format;
// the text itself when it is no such time.
std::string FormatUtcTextAsLocal(std::string_view utc, const UserDateFormat& format = LoadUserDateFormat());

}  // namespace zep
