/*
 * Checks the date and time text helpers on OleDate values built by At. They cover fixed
 * formatters, a time with tenths of a second, parsing against a day-month-year pattern or a locale
 * time, and the form of the program version text.
 */
#include "app/DateText.h"

#include <gtest/gtest.h>

#include "app/Version.h"

namespace zep {
namespace {

// Builds a date from parts with the seventh part 0; the time parts default to midnight.
OleDate At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return OleDate::FromParts({y, mo, d, h, mi, s, 0});
}

TEST(DateText, Formatters) {
  const OleDate t = At(2007, 3, 7, 14, 5, 9);
  EXPECT_EQ(FormatDateShort(t), "07.03.07");
  EXPECT_EQ(FormatTimeShort(t), "14:05:09");
  EXPECT_EQ(FormatDate(t), "03/07/2007");
  EXPECT_EQ(FormatTime(t), "14:05:09");
  EXPECT_EQ(FormatDateTime(t), "03/07/2007 14:05:09");
  // An invalid date and one as large as 1e12 print "Invalid DateTime", whereas a
  // default-constructed OleDate prints nothing.
  for (const OleDate& bad : {OleDate::Invalid(), OleDate(1e12)}) {
    EXPECT_EQ(FormatDateShort(bad), "Invalid DateTime");
    EXPECT_EQ(FormatDateTime(bad), "Invalid DateTime");
  }
  EXPECT_EQ(FormatDate(OleDate()), "");
  EXPECT_EQ(FormatDateTime(OleDate()), "");
}

TEST(DateText, TimeWithTenths) {
  struct Case { int h, m, s; double offset; const char* text; };
  // The offset in seconds is added before formatting and wraps over midnight: 00:00:00 minus 0.5
  // gives 23:59:59.5, and 10:59:59 plus 1.25 is 11:00:00.25, shown as .2.
  const Case cases[] = {
      {12, 0, 0, 1.5, "12:00:01.5"},  {0, 0, 0, -0.5, "23:59:59.5"}, {10, 59, 59, 1.25, "11:00:00.2"},
      {0, 0, 5, 0, "00:00:05.0"},     {23, 59, 59, 0.9, "23:59:59.9"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatTimeTenths(At(2020, 1, 1, c.h, c.m, c.s), c.offset), c.text) << c.text;
}

TEST(DateText, ParseDatePattern) {
  struct Case { const char* text; const char* pattern; bool ok; const char* out; };
  // Each field needs the pattern's exact digit count and separator, and the date must exist
  // (29.02.2008 passes, 31.02.2007 fails). Day 00 and a sign fail, and success always writes
  // DD.MM.YY.
  const Case cases[] = {
      {"07.03.07", "DD.MM.YY", true, "07.03.07"},      {"31.02.2007", "DD.MM.YYYY", false, ""},
      {"29.02.2008", "DD.MM.YYYY", true, "29.02.08"},  {"2008-12-31", "YYYY-MM-DD", true, "31.12.08"},
      {"12/31/99", "MM/DD/YY", true, "31.12.99"},      {"7.3.07", "DD.MM.YY", false, ""},
      {"07-03-07", "DD.MM.YY", false, ""},             {"0a.03.07", "DD.MM.YY", false, ""},
      {"07.13.07", "DD.MM.YY", false, ""},             {"00.03.07", "DD.MM.YY", false, ""},
      {"07.03.+7", "DD.MM.YY", false, ""},             {"0703", "DDMM", false, ""},
  };
  for (const auto& c : cases) {
    std::string out = "unchanged";
    EXPECT_EQ(ParseDatePattern(c.text, c.pattern, out), c.ok) << c.text << " " << c.pattern;
    if (c.ok) { EXPECT_EQ(out, c.out) << c.text; }
  }
}

TEST(DateText, ParseLocaleTime) {
  struct Case { const char* text; bool ok; const char* out; };
  // Surrounding spaces are trimmed, missing seconds become 00, and AM or PM match in either case,
  // with 12 AM as 00. Hour 24, minute 60, 13 PM and four fields fail.
  const Case cases[] = {
      {"14:05:09", true, "14:05:09"}, {" 9:05 ", true, "09:05:00"}, {"2:05:09 PM", true, "14:05:09"},
      {"12:00 am", true, "00:00:00"}, {"12:30PM", true, "12:30:00"}, {"24:00:00", false, ""},
      {"23:60", false, ""},           {"13:00 PM", false, ""},      {"1200", false, ""},
      {"", false, ""},                {"1:2:3:4", false, ""},
  };
  for (const auto& c : cases) {
    std::string out;
    EXPECT_EQ(ParseLocaleTime(c.text, out), c.ok) << c.text;
    if (c.ok) { EXPECT_EQ(out, c.out) << c.text; }
  }
}

TEST(Version, ProgramVersionIsThreeNumbers) {
  const std::string v = ProgramVersionText();
  int dots = 0;
  for (char c : v) {
    if (c == '.') ++dots;
    else EXPECT_TRUE(c >= '0' && c <= '9') << v;
  }
  EXPECT_EQ(dots, 2) << v;
}

}  // namespace
}  // namespace zep
