/*
 * Tests CDatasetHeader's parsing of dataset info and its sub-dataset selection flags. The new
 * generation has six comma fields beginning with the sub-dataset count, the old one four, with
 * neither count nor comment.
 */
#include "datalog/DatasetHeader.h"
#include "datalog/DatasetSettingTable.h"

#include <gtest/gtest.h>

namespace zep {
namespace {

// Three sub-datasets get three date/times, the first equal to the header's own, and none is
// selected; copyNumber stays -1 until it is counted.
TEST(DatasetHeader, ParsesNewGenerationInfo) {
  CDatasetHeader h;
  ASSERT_TRUE(h.ParseInfo("3,SPEC,AUTO_N,07.03.07,14:05:30,roof top", true));
  EXPECT_EQ(h.SubCount(), 3);
  EXPECT_EQ(h.Type(), dstype::kSpec);
  EXPECT_EQ(h.StoreModeText(), "AUTO_N");
  EXPECT_EQ(h.Comment(), "roof top");
  EXPECT_EQ(h.EntryCount(), 3);
  ASSERT_EQ(h.subDateTimes.size(), 3u);
  EXPECT_EQ(h.subDateTimes[0], h.DateTime());
  EXPECT_EQ(h.subSelected, (std::vector<std::uint8_t>{0, 0, 0}));
  // Year 7 is 2007.
  EXPECT_EQ(h.DisplayName(), "SPEC, AUTO_N, 03/07/2007 14:05:30");
  EXPECT_EQ(h.copyNumber, -1);
}

TEST(DatasetHeader, OldGenerationHasOneSubDataset) {
  CDatasetHeader h;
  ASSERT_TRUE(h.ParseInfo("VAL,MAN,01.12.06,08:00:00", false));
  EXPECT_EQ(h.SubCount(), 1);
  EXPECT_EQ(h.Type(), dstype::kVal);
  EXPECT_EQ(h.Comment(), "");
}

// A LIST header keeps one sub-dataset whatever count is given; its entry count is -1 until
// listLength is set.
TEST(DatasetHeader, ListAlwaysHasOneSubDatasetAndCountsItsEntries) {
  CDatasetHeader h;
  ASSERT_TRUE(h.ParseInfo("5,LIST,C_ALL,07.03.07,14:05:30,", true));
  EXPECT_EQ(h.SubCount(), 1);
  EXPECT_EQ(h.EntryCount(), -1);
  h.listLength = 250;
  EXPECT_EQ(h.EntryCount(), 250);
}

// Sub must be 1..32767, the date exactly eight characters with a month up to 12, and the hour
// below 24; the old form refuses six fields.
TEST(DatasetHeader, RefusesBadInfo) {
  const char* bad[] = {
      "3,SPEC,AUTO_N,07.03.07,14:05:30",            // five fields
      "3,SPEC,AUTO_N,07.03.07,14:05:30,a,b",        // a comment with a comma
      "0,SPEC,MAN,07.03.07,14:05:30,c",             // Sub below 1
      "32768,SPEC,MAN,07.03.07,14:05:30,c",         // Sub above 32767
      "1,SPECTRUM,MAN,07.03.07,14:05:30,c",         // unknown type
      "1,SPEC,MANUAL,07.03.07,14:05:30,c",          // unknown store mode
      "1,SPEC,MAN,7.3.07,14:05:30,c",               // date not 8 characters
      "1,SPEC,MAN,07.13.07,14:05:30,c",             // month 13
      "1,SPEC,MAN,07.03.07,24:00:00,c",             // hour 24
      "x,SPEC,MAN,07.03.07,14:05:30,c",             // Sub not a number
      "",
  };
  for (const char* text : bad) {
    CDatasetHeader h;
    EXPECT_FALSE(h.ParseInfo(text, true)) << text;
  }
  CDatasetHeader old;
  EXPECT_FALSE(old.ParseInfo("1,VAL,MAN,01.12.06,08:00:00", false));
}

// After a successful parse, a second one fails and leaves the first values.
TEST(DatasetHeader, IsParsedOnce) {
  CDatasetHeader h;
  ASSERT_TRUE(h.ParseInfo("2,TAB,MAN,07.03.07,14:05:30,c", true));
  EXPECT_FALSE(h.ParseInfo("4,VAL,MAN,07.03.07,14:05:30,c", true));
  EXPECT_EQ(h.SubCount(), 2);
  EXPECT_EQ(h.Type(), dstype::kTab);
}

// SetSubCount resizes the date/times and clears the selection.
TEST(DatasetHeader, SelectionFlags) {
  CDatasetHeader h;
  ASSERT_TRUE(h.ParseInfo("3,SPEC,MAN,07.03.07,14:05:30,c", true));
  EXPECT_FALSE(h.AnySelected());
  h.SetSubSelected(1, true);
  EXPECT_TRUE(h.AnySelected());
  EXPECT_FALSE(h.AllSelected());
  h.SelectAll(true);
  EXPECT_TRUE(h.AllSelected());
  h.SetSubCount(2);
  EXPECT_FALSE(h.AnySelected());
  EXPECT_EQ(h.subDateTimes.size(), 2u);
}

}  // namespace
}  // namespace zep
