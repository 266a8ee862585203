// The archive dialog's filter as a user types it: dates as the list shows them, words whatever
// their case and accents.
#include <gtest/gtest.h>

#include "core/archive/ArchiveFixture.h"
#include "app/Settings.h"
#include "archive/MeasurementArchive.h"
#include "support/SettingsEnv.h"

namespace zep {
namespace {

class ArchiveFilterTest : public test::SettingsEnv {};

TEST_F(ArchiveFilterTest, DatesAsShownAndWordsWithoutAccents) {
  MeasurementArchive a;
  ASSERT_TRUE(a.Open(settings_->File("data/archive.sqlite3")));
  ArchiveReadout r{.serialNumber = "SN-1"};
  // Measured on 7 March 2007.
  for (const char* comment : {"B\xC3\xBCro Ost", "Buero West", "Stra\xC3\x9F" "e 5", "roof"})
    ASSERT_NE(a.Keep(r, test::ValDataset("SN-1", comment)), 0) << a.Message();
  struct Case {
    const char* dateFormat;  // the setting; "" none chosen
    const char* filter;
    std::size_t rows;
  } cases[] = {
      {"", "buro", 1},
      {"", "B\xC3\x9CRO", 1},  // "BÜRO"
      {"", "ost b\xC3\xBCro", 1},
      {"", "buero", 1},  // spelt out: finds only what is spelt so
      {"", "strasse", 1},
      {"", "STRA\xC3\x9F" "E", 1},
      {"", "03/07/2007", 4},
      {"", "03/08/2007", 0},
      {"", "03/01/2007..03/07/2007 roof", 1},
      {"", "03/08/2007..", 0},
      {"", "..03/07/2007", 4},
      {"", "2007-03-07", 4},
      {"", "07.03.2007", 0},  // another format's date is a word
      {"DD.MM.YYYY", "07.03.2007", 4},
      {"DD.MM.YYYY", "01.03.2007..06.03.2007", 0},
      {"DD.MM.YYYY", "2007-03-07 buro", 1},
      {"YY-MM-DD", "07-03-07", 4},
      {"MM/DD/YY", "03/07/07..03/07/07", 4},
  };
  for (const auto& c : cases) {
    WriteSettingText("Export Format Parameters", "Date Format", c.dateFormat);
    const auto rows = a.List(ParseArchiveFilter(c.filter));
    ASSERT_TRUE(rows) << rows.error().message;
    EXPECT_EQ(rows->size(), c.rows) << c.dateFormat << " " << c.filter;
  }
}

}  // namespace
}  // namespace zep
