/*
 * Tests the text forms of values: a value with its prefixed unit, removal of trailing zeros,
 * frequencies in full and compact form, measured values for display or export with a chosen
 * decimal point, and file names shortened around an ellipsis.
 */
#include "app/ValueFormat.h"

#include <gtest/gtest.h>

namespace zep {
namespace {

// The number of decimals follows the value after prefixing: 12.30 mA, 500.0 µW/m², 1.000 mW/cm².
// 999.97 V/m is shown as 1000.0 V/m without a k, while 999970 V/m takes the M prefix. A percentage
// below 0.0000001, or any negative one, is shown as a lower bound. dB units keep two decimals, and
// false as the third argument drops the unit.
TEST(FormatValueWithUnit, Cases) {
  struct Case { double value; const char* keyword; const char* text; };
  const Case cases[] = {
      {999.97, "V/m", "1000.0 V/m"},
      {999970, "V/m", "1.000 MV/m"},
      {0.0005, "W/m^2", "500.0 \u00b5W/m\u00b2"},
      {-0.0005, "W/m^2", "-500.000 \u00b5W/m\u00b2"},
      {5e-8, "%", "< 0.0000001 %"},
      {-3, "%", "< 0.0000001 %"},
      {0.25, "%", "0.2500000 %"},
      {-3.456, "dBuV", "-3.46 dB\u00b5V"},
      {12.3456, "dBm", "12.35 dBm"},
      {0.0123, "A", "12.30 mA"},
      {12.5, "A/m", "12.50 A/m"},
      {0.001, "W/cm^2", "1.000 mW/cm\u00b2"},
      {0, "V/m", "0.000 V/m"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatValueWithUnit(c.value, c.keyword), c.text) << c.value << c.keyword;
  EXPECT_EQ(FormatValueWithUnit(-3.456, "dBuV", false), "-3.46");
}

// Zeros are stripped only from the leading number, so '10 x.0' is untouched. With onlyIfIntegral,
// the decimals and the point are removed only when every decimal is zero.
TEST(StripTrailingZeros, Cases) {
  struct Case { const char* in; bool onlyIfIntegral; const char* out; };
  const Case cases[] = {
      {"100.500000 MHz", false, "100.5 MHz"}, {"0.000000 Hz", false, "0 Hz"},   {"1200", false, "1200"},
      {"12.50", true, "12.50"},               {"12.00", true, "12"},            {"12.00 V/m", true, "12 V/m"},
      {"1.000 MV/m", false, "1 MV/m"},        {"-0.500", false, "-0.5"},        {"", false, ""},
      {"10 x.0", false, "10 x.0"},
  };
  for (const auto& c : cases) {
    std::string t = c.in;
    StripTrailingZeros(t, c.onlyIfIntegral);
    EXPECT_EQ(t, c.out) << c.in;
  }
}

// The full form always has six decimals after the prefix. The compact form is empty below 1 kHz,
// drops the decimals of 123456 Hz and of 100.0001 MHz, and leaves out the unit when asked.
TEST(FormatFrequency, FullAndCompact) {
  EXPECT_EQ(FormatFrequency(100500000), "100.500000 MHz");
  EXPECT_EQ(FormatFrequency(0), "0.000000 Hz");
  EXPECT_EQ(FormatFrequency(3e9), "3.000000 GHz");
  EXPECT_EQ(FormatFrequency(1000), "1.000000 kHz");
  struct Case { double hz; bool unit; const char* text; };
  const Case cases[] = {
      {999, true, ""},          {100000, true, "100 kHz"},   {935.2e6, true, "935.2 MHz"},
      {935.2e6, false, "935.2"}, {2.1e9, true, "2.1 GHz"},    {123456, true, "123 kHz"},
      {100.0001e6, true, "100 MHz"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFrequencyCompact(c.hz, c.unit), c.text) << c.hz;
}

// Display forms strip trailing zeros, except seconds, which keep three decimals. Export forms use
// the given decimal point, round Hz to a whole number, and write V/m in scientific notation with
// ten decimals and a three-digit exponent.
TEST(FormatMeasuredValue, DisplayAndExportForms) {
  struct Case { double value; const char* unit; bool display; const char* point; const char* text; };
  const Case cases[] = {
      {12.345, "dBuV", true, ".", "12.35 dB\u00b5V"},
      {100500000, "Hz", true, ".", "100.5 MHz"},
      {1.5, "s", true, ".", "1.500 s"},
      {1.5, "V/m", true, ".", "1.5 V/m"},
      {0.0005, "W/m^2", true, ".", "500 \u00b5W/m\u00b2"},
      {12.345, "dBuV", false, ",", "12,35"},
      {100500000.4, "Hz", false, ".", "100500000"},
      {1.5, "s", false, ",", "1,500"},
      {0.0123, "V/m", false, ",", "1,2300000000e-002"},
      {0.0123, "V/m", false, ".", "1.2300000000e-002"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatMeasuredValue(c.value, c.unit, c.display, c.point), c.text) << c.value << c.unit;
  // The 32-bit variant shows the float's own value.
  EXPECT_EQ(FormatMeasuredValue(0.1f, "V/m", false, "."), "1.0000000149e-001");
}

// Only the part after the last '/' or '\' is shortened. With a limit of 30, a 32-character name is
// returned whole, and a 33-character one becomes 15 characters, '...' and 15 more, which is the
// same length. A limit of 0 never shortens, and a trailing separator leaves an empty name.
TEST(ShortFileName, Cases) {
  const std::string name43 = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQ";
  const std::string name33 = name43.substr(0, 33);
  const std::string name32 = name43.substr(0, 32);
  EXPECT_EQ(ShortFileName("/home/u/" + name43, 30), name43.substr(0, 15) + "..." + name43.substr(28));
  EXPECT_EQ(ShortFileName("C:\\data\\" + name33, 30), name33.substr(0, 15) + "..." + name33.substr(18));
  EXPECT_EQ(ShortFileName(name32, 30), name32);
  EXPECT_EQ(ShortFileName("/a/" + name43, 0), name43);
  EXPECT_EQ(ShortFileName("/a/b/", 30), "");
  EXPECT_EQ(ShortFileName("abcdef", 3), "ab...f");  // odd limit: ceil half first
  // Characters, not bytes: 33 two-byte characters are shortened to 15 + 15 characters.
  std::string wide;
  for (int i = 0; i < 33; ++i) wide += "\u00e4";
  std::string fifteen;
  for (int i = 0; i < 15; ++i) fifteen += "\u00e4";
  EXPECT_EQ(ShortFileName(wide, 30), fifteen + "..." + fifteen);
}

}  // namespace
}  // namespace zep
