/*
 * Tests the record-field helpers: splitting a record at commas and carriage returns, parsing real
 * and integer fields, and a FieldReader that takes fields off the front. The same vector `f` is
 * reused for each split, so every call is expected to replace what the last one left.
 */
#include "datalog/RecordFields.h"

#include <gtest/gtest.h>

namespace zep {
namespace {

TEST(RecordFields, SplitsAtCommaAndCarriageReturn) {
  std::vector<std::string_view> f;
  SplitRecordFields("20,noData,", f);
  EXPECT_EQ(f, (std::vector<std::string_view>{"20", "noData", ""}));
  SplitRecordFields("a,\rb", f);
  // A comma directly followed by a carriage return counts as two separators, so an empty field
  // appears between "a" and "b".
  EXPECT_EQ(f, (std::vector<std::string_view>{"a", "", "b"}));
  SplitRecordFields("", f);
  // Empty input gives no fields at all, while the trailing comma at the first call gives a final
  // empty field.
  EXPECT_TRUE(f.empty());
  SplitRecordFields("one", f);
  EXPECT_EQ(f.size(), 1u);
}

TEST(RecordFields, RealNumbers) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"2.5", true, 2.5},      {" 2,5 ", true, 2.5},  {"1e3", true, 1000},   {"1d3", true, 1000},
      {"-0", true, 0},         {"0.00", true, 0},     {"0,0", true, 0},      {"+4", true, 4},
      {"12 dB", true, 12},     {"9.352e+008", true, 9.352e8},               {"0e5", true, 0},
      {"", false, 0},          {"abc", false, 0},     {"noData", false, 0},  {"0x", false, 0},
      {"inf", false, 0},       {"nan", false, 0},     {"-", false, 0},       {"0a", false, 0},
  };
  // The parser accepts a comma as the decimal point, "d" as an exponent marker and trailing text
  // after a space ("12 dB"), but rejects "0a", "inf", "nan" and a lone sign.
  for (const auto& c : cases) {
    // Starting at -1 makes a success that never writes `v` show up as a wrong value.
    double v = -1;
    EXPECT_EQ(ParseRealField(c.text, v), c.ok) << c.text;
    if (c.ok) { EXPECT_DOUBLE_EQ(v, c.value) << c.text; }
  }
}

TEST(RecordFields, Integers) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  } cases[] = {{"42", true, 42}, {" 7 ", true, 7},   {"000", true, 0},       {"0", true, 0},  {"-3", true, -3},
               {"", false, 0},   {"x", false, 0},    {"-0", false, 0},       {"0 ", true, 0}, {"12abc", true, 12},
               {"99999999999", false, 0}};
  // "000" is accepted but "-0" is not, trailing text after the digits is ignored ("12abc" gives
  // 12), and a value too large for int is rejected.
  for (const auto& c : cases) {
    int v = -1;
    EXPECT_EQ(ParseIntField(c.text, v), c.ok) << c.text;
    if (c.ok) { EXPECT_EQ(v, c.value) << c.text; }
  }
}

TEST(RecordFields, ReaderConsumesFromTheFront) {
  FieldReader in("3,ok,AV,x");
  int n = 0;
  int idx = -1;
  EXPECT_TRUE(in.Count(n));
  EXPECT_EQ(n, 3);
  // "ok" matches "OK" at index 1, so matching ignores case. After the failed match on "x",
  // Remaining is 0, so a field that matches nothing is still consumed.
  EXPECT_TRUE(in.Choice("AV,OK", idx));
  EXPECT_EQ(idx, 1);
  EXPECT_TRUE(in.Choice("AV,OK", idx));
  EXPECT_EQ(idx, 0);
  EXPECT_FALSE(in.Choice("AV,OK", idx));
  EXPECT_EQ(in.Remaining(), 0u);
  std::string_view f;
  EXPECT_FALSE(in.Next(f));
}

}  // namespace
}  // namespace zep
