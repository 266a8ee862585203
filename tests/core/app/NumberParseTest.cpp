/*
 * Checks text-to-number parsing for doubles and for 32-bit and 16-bit integers: what each accepts
 * ahead of trailing text, and what it writes on failure.
 */
#include "app/NumberParse.h"

#include <gtest/gtest.h>

namespace zep {
namespace {

TEST(ParseNumber, Cases) {
  struct Case { const char* text; bool ok; double value; };
  // A comma serves as decimal point, so "1,234.5" stops at 1.234. The letters d and D mark an
  // exponent, and an incomplete exponent is dropped. Trailing text is ignored, while out-of-range
  // values, inf and nan fail. A zero result is stricter: "0 dB" and "0x" fail though "12 dB" and
  // "3x" pass.
  const Case cases[] = {
      {"2,5", true, 2.5},        {"1e3", true, 1000},        {"1E3", true, 1000},
      {"1d3", true, 1000},       {"1D-3", true, 0.001},      {"  -4.5  ", true, -4.5},
      {"+7", true, 7},           {"12 dB", true, 12},        {".5", true, 0.5},
      {"5.", true, 5},           {"1e", true, 1},            {"1e+", true, 1},
      {"3x", true, 3},           {"935.2e6", true, 935.2e6}, {"1,234.5", true, 1.234},
      {"0.00", true, 0},         {"-0", true, 0},            {"0,0", true, 0},
      {"0", true, 0},            {"+0.", true, 0},           {"0e5", true, 0},
      {"0d", true, 0},           {"00-", true, 0},           {"0 dB", false, 0},
      {"", false, 0},            {"   ", false, 0},          {"abc", false, 0},
      {"e5", false, 0},          {".", false, 0},            {"-", false, 0},
      {"0x", false, 0},          {"1e999", false, 0},        {"-1e999", false, 0},
      {"1e-999", false, 0},      {"inf", false, 0},          {"nan", false, 0},
  };
  for (const auto& c : cases) {
    // Failing cases expect 0, so a failed parse overwrites the -99 with 0.
    double v = -99;
    EXPECT_EQ(ParseNumber(c.text, v), c.ok) << '"' << c.text << '"';
    EXPECT_DOUBLE_EQ(v, c.value) << '"' << c.text << '"';
  }
}

TEST(ParseInteger, Cases) {
  struct Case { const char* text; bool ok; int value; };
  // Digits stop at the first other character, so "3.9" gives 3. Exactly the int range is accepted,
  // and "0" and "000" pass but "-0" and "+0" fail.
  const Case cases[] = {
      {"42", true, 42},          {" -17 ", true, -17},       {"+8", true, 8},
      {"12abc", true, 12},       {"3.9", true, 3},           {"0", true, 0},
      {"000", true, 0},          {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1},
      {"2147483648", false, 0},  {"-2147483649", false, 0},  {"99999999999999999999", false, 0},
      {"", false, 0},            {"-0", false, 0},           {"+0", false, 0},
      {"0x1", false, 0},         {"abc", false, 0},          {"0 ", true, 0},  // trimmed first
  };
  for (const auto& c : cases) {
    int v = -99;
    EXPECT_EQ(ParseInteger(c.text, v), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(v, c.value) << '"' << c.text << '"';
  }
}

TEST(ParseInteger, SixteenBitVariantKeepsTheLowBits) {
  struct Case { const char* text; bool ok; std::int16_t value; };
  // The value keeps its low 16 bits: 70000 - 65536 = 4464, and 65535 becomes -1.
  const Case cases[] = {{"32767", true, 32767}, {"32768", true, -32768}, {"65535", true, -1},
                        {"-1", true, -1},       {"70000", true, 4464},   {"x", false, 0}};
  for (const auto& c : cases) {
    std::int16_t v = 99;
    EXPECT_EQ(ParseInteger16(c.text, v), c.ok) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
}

}  // namespace
}  // namespace zep
