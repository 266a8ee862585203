/*
 * Tests the user's date format. Each Date Format setting changes how FormatDateTimeText shows a
 * time and which typed days ParseDay accepts. FormatUtcTextAsLocal turns UTC stamps of the form
 * "YYYY-MM-DDTHH:MM:SSZ" into local time in the chosen format. The fixture pins TZ to UTC for
 * every test and restores the earlier value afterwards, so results do not depend on the host's
 * zone.
 */
#include "datalog/UserDates.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "app/Settings.h"
#include "datalog/DatasetHeader.h"
#include "support/SettingsEnv.h"

namespace zep {
namespace {

class UserDates : public test::SettingsEnv {
 protected:
  void SetUp() override {
    SettingsEnv::SetUp();
    const char* tz = std::getenv("TZ");
    if (tz) oldTz_ = tz;
    setenv("TZ", "UTC", 1);
    // The C library reads TZ again only when tzset is called, so setenv alone would leave
    // local-time conversion in the old zone.
    tzset();
  }
  void TearDown() override {
    // An empty `oldTz_` means TZ was unset before the test, so it is unset again rather than set
    // to an empty string.
    if (oldTz_)
      setenv("TZ", oldTz_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
    SettingsEnv::TearDown();
  }
  static void Choose(const char* name) {
    WriteSettingText("Export Format Parameters", "Date Format", name);
    // An empty date format also clears the time format; any other choice uses HH:MM:SS, which
    // every expected "shown" text relies on.
    WriteSettingText("Export Format Parameters", "Time Format", *name ? "HH:MM:SS" : "");
  }
  std::optional<std::string> oldTz_;
};

// Shown, typed back and found: every date format of the settings, and none chosen.
TEST_F(UserDates, EachChosenFormatIsShownAndReadBack) {
  const OleDate when = OleDate::FromParts({2007, 3, 7, 14, 5, 30, 0});
  struct Case {
    const char* setting;
    const char* shown;  // FormatDateTimeText, which every list uses
    const char* typed;  // the day as the user types it
  } cases[] = {
      {"", "03/07/2007 14:05:30", "03/07/2007"},          {"MM/DD/YYYY", "03/07/2007 14:05:30", "03/07/2007"},
      {"MM/DD/YY", "03/07/07 14:05:30", "03/07/07"},        {"DD.MM.YYYY", "07.03.2007 14:05:30", "07.03.2007"},
      {"DD.MM.YY", "07.03.07 14:05:30", "07.03.07"},        {"YYYY-MM-DD", "2007-03-07 14:05:30", "2007-03-07"},
      {"YY-MM-DD", "07-03-07 14:05:30", "07-03-07"},
  };
  const double day = OleDate::FromParts({2007, 3, 7, 0, 0, 0, 0}).days();
  for (const auto& c : cases) {
    Choose(c.setting);
    // The format is reloaded after each Choose. FormatDateTimeText takes no format argument and is
    // checked against the same setting.
    const UserDateFormat format = LoadUserDateFormat();
    EXPECT_EQ(FormatDateTimeText(when), c.shown) << c.setting;
    // `day` is midnight of 2007-03-07 in days, so ParseDay is expected to return a date with no
    // time part.
    EXPECT_EQ(format.ParseDay(c.typed), day) << c.setting;
    // ISO is always understood; an impossible day never.
    EXPECT_EQ(format.ParseDay("2007-03-07"), day) << c.setting;
    EXPECT_FALSE(format.ParseDay("02/30/2007")) << c.setting;
    EXPECT_FALSE(format.ParseDay("roof")) << c.setting;
  }
  // The day and month of another format are not guessed at.
  Choose("DD.MM.YYYY");
  // Under DD.MM.YYYY, the slash form is rejected rather than read as day 3 of month 7 or as March
  // 7.
  EXPECT_FALSE(LoadUserDateFormat().ParseDay("03/07/2007"));
  // A default OleDate formats as an empty string.
  EXPECT_EQ(FormatDateTimeText(OleDate()), "");
}

TEST_F(UserDates, ArchiveTimesAreShownLocalInTheChosenFormat) {
  Choose("DD.MM.YYYY");
  const UserDateFormat format = LoadUserDateFormat();
  EXPECT_EQ(FormatUtcTextAsLocal("2026-12-14T19:58:49Z", format), "14.12.2026 19:58:49");
  setenv("TZ", "CET-1", 1);
  tzset();
  // CET-1 is one hour east of UTC, so 23:30 on 31 December UTC becomes 00:30 on 1 January 2027,
  // crossing the year.
  EXPECT_EQ(FormatUtcTextAsLocal("2026-12-31T23:30:00Z", format), "01.01.2027 00:30:00");
  // Text without the T or the trailing Z, or with a non-digit in the date, comes back unchanged.
  for (const char* odd : {"", "2026-12-14 19:58:49", "2026-12-14T19:58:49", "2026-1x-14T19:58:49Z"})
    EXPECT_EQ(FormatUtcTextAsLocal(odd, format), odd);
}

}  // namespace
}  // namespace zep
