/*
 * Tests the unit table: keyword codes and names, conversion of a value in a unit to a linear
 * quantity and back, and choosing an engineering prefix while rescaling the value in place.
 */
#include "app/Units.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zep {
namespace {

// Keywords match case-sensitively, and an unknown one gives -1. Codes outside the table, whether
// negative or too high, give empty names.
TEST(Units, CodesAndNames) {
  EXPECT_EQ(UnitCode("dBm"), 0);
  EXPECT_EQ(UnitCode("dBuV/m"), 6);
  EXPECT_EQ(UnitCode("A"), 13);
  EXPECT_EQ(UnitCode("dbm"), -1);
  EXPECT_EQ(UnitDisplayName(3), "dBµV");
  EXPECT_EQ(UnitDisplayName(10), "W/m²");
  EXPECT_EQ(UnitDisplayName(13), "mA");
  EXPECT_EQ(UnitQuantityName(10), "Pow. D.");
  EXPECT_EQ(UnitQuantityName(12), "Exposure");
  EXPECT_EQ(UnitDisplayName(14), "");
  EXPECT_EQ(UnitDisplayName(-1), "");
}

// Percent divides by 100 and A squares the value. Unknown or wrongly cased keywords return the
// value unchanged. The tolerance is relative to the expected value.
TEST(Units, ToLinearKnownValues) {
  struct Case { const char* keyword; double value, linear; };
  const Case cases[] = {
      {"dBm", 30, 1},          {"dBm", 0, 1e-3},       {"%", 50, 0.5},        {"A", 3, 9},
      {"W/m^2", 2.5, 2.5},     {"W/cm^2", 1, 1e4},     {"V/m", 10, 0.26525823878959394},
      {"A/m", 1, 376.991118},  {"dBV", 16.9897, 1},    {"dBmV", 76.9897, 1},  {"dBuV", 136.9897, 1},
      {"dBV/m", 25.76331, 1},  {"dBmV/m", 85.76331, 1}, {"dBuV/m", 145.76331, 1},
      {"dBA/m", -25.76331, 1}, {"unknown", 42, 42},    {"dbm", 7, 7},
  };
  for (const auto& c : cases) EXPECT_NEAR(ToLinear(c.value, c.keyword), c.linear, 1e-12 * std::fabs(c.linear)) << c.keyword;
}

// Round-trips every keyword in kUnitKeywords at four values, within a relative tolerance of 1e-9.
TEST(Units, FromLinearInvertsToLinearForEveryKeyword) {
  const double values[] = {0.37, 1, 12.5, 85};
  for (std::string_view k : kUnitKeywords)
    for (double v : values) EXPECT_NEAR(FromLinear(ToLinear(v, k), k), v, 1e-9 * v) << k << " " << v;
  EXPECT_DOUBLE_EQ(FromLinear(5, "other"), 5);
}

// EngineeringPrefix rescales v in place and returns the prefix. 999949 stays at 999.949 k, while
// 999950 becomes 1 M, and 0.99996 becomes 1 with no prefix, yet 999.97 keeps no prefix. Below
// femto the value stays in f, so 1e-18 gives 0.001 f.
TEST(Units, EngineeringPrefix) {
  struct Case { double in; const char* prefix; double out; };
  const Case cases[] = {
      {3e9, "G", 3},          {2.5e6, "M", 2.5},        {999949, "k", 999.949},  {999950, "M", 1},
      {999970, "M", 1},       {999.97, "", 999.97},     {1, "", 1},              {0.5, "m", 500},
      {0.99996, "", 1},       {0.0005, "\u00b5", 500},  {2e-9, "n", 2},          {3e-12, "p", 3},
      {4e-15, "f", 4},        {0, "", 0},               {1e-18, "f", 1e-3},      {-0.0005, "\u00b5", -500},
      {-999970, "k", -999.97},  // negative values never round up
  };
  for (const auto& c : cases) {
    double v = c.in;
    EXPECT_EQ(EngineeringPrefix(v), c.prefix) << c.in;
    EXPECT_NEAR(v, c.out, 1e-9 * std::fabs(c.out) + 1e-15) << c.in;
  }
}

}  // namespace
}  // namespace zep
