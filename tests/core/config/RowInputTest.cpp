/*
 * Tests the checks behind the row edit dialogs. Stored values are turned into edit texts with a
 * unit index, and typed rows are validated. Each Check function returns "" on success or the
 * message of the first rule broken, and on success writes the parsed values into its output
 * parameters.
 */
#include <gtest/gtest.h>

#include "config/RowInput.h"

namespace zep {
namespace {

// The messages are compared word for word, so any change to their wording breaks these tests.
const std::string kFrequencyRange = "Invalid Input: Legal frequency values range from 100 kHz to 3 GHz.";
const std::string kFrequencyExists = "Invalid Input: The specified frequency already exists.";

TEST(RowInputTest, StoredValuesOpenAsTextsThatGiveThemBack) {
  // Units 0, 1 and 2 scale by 1e3, 1e6 and 1e9, chosen by magnitude: 935.2e6 / 1e6 = 935.2, and
  // 999999 stays in unit 0 as "999.999". The text keeps enough digits for the value to come back
  // unchanged.
  struct FrequencyCase {
    double hz;
    const char* text;
    int unit;
  } frequencies[] = {
      {100000, "100", 0},  {935.2e6, "935.2", 1}, {3e9, "3", 2},
      {100500, "100.5", 0},        // the compact form ("101") would move the frequency
      {935123456, "935.123456", 1}, {999999, "999.999", 0},
  };
  for (const auto& c : frequencies) {
    EXPECT_EQ(FrequencyEditText(c.hz), c.text) << c.hz;
    EXPECT_EQ(FrequencyUnitFor(c.hz), c.unit) << c.hz;
  }

  // The unit follows the magnitude: 0.000005 V/m shows as 5 in the micro unit. Zero and values
  // below the smallest unit use nV/m, so 2.5e-13 V/m reads "0.00025".
  struct FieldCase {
    float value;
    const char* text;
    const char* unit;
  } fields[] = {
      {0.000005f, "5", "\xC2\xB5V/m"}, {1e9f, "1", "GV/m"},  {87.5f, "87.5", "V/m"},
      {0, "0", "nV/m"},               {0.9999999f, "1", "V/m"},  // rounded up: the unit follows the text
      {2.5e-13f, "0.00025", "nV/m"},
  };
  for (const auto& c : fields) {
    FieldEdit edit = FieldEditText(c.value);
    EXPECT_EQ(edit.text, c.text) << c.value;
    EXPECT_EQ(FieldUnitName(edit.unit), c.unit) << c.value;
  }
  EXPECT_EQ(SteepnessEditText(-20), "-20");
  EXPECT_EQ(SteepnessEditText(1.25), "1.25");
  EXPECT_EQ(FactorEditText(20.21f), "20.21");
}

// The arguments are the item, the frequency text with its unit index, the factor text, the row
// being edited (-1 for a new one) and the outputs. "0.1" in unit 1 is 100 kHz, the lowest accepted
// value. "99.9" in unit 0 falls below it, and "3.000001" GHz lies above 3 GHz. Factors run from 0
// to 999, and an empty factor is refused. The frequency is checked before the factor.
TEST(RowInputTest, CalibrationPointChecksInOrder) {
  CCableItem cable;
  double hz = 0, factor = 0;
  struct Case {
    FrequencyInput frequency;
    const char* factor;
    std::string message;
  } cases[] = {
      {{"0.1", 1}, "1", ""},
      {{"99.9", 0}, "1", kFrequencyRange},
      {{"abc", 0}, "1", kFrequencyRange},
      {{"3,0", 2}, "1", ""},  // decimal comma
      {{"3.000001", 2}, "1", kFrequencyRange},
      {{"500", 0}, "999", ""},
      {{"500", 0}, "1000", "Invalid Input: Legal factor values range from 0 dB to 999 dB."},
      {{"abc", 0}, "1000", kFrequencyRange},  // only the first broken rule
      {{"600", 0}, "", "Invalid Input: Legal factor values range from 0 dB to 999 dB."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CheckCablePointInput(cable, c.frequency, c.factor, -1, hz, factor), c.message) << c.frequency.text;

  // "100" in unit 1 is 1e8 Hz, the frequency of the point just added. It clashes for a new row but
  // not when row 0 itself is edited, and success writes both outputs.
  cable.AddPoint(1e8, 1);
  EXPECT_EQ(CheckCablePointInput(cable, {"100", 1}, "2", -1, hz, factor), kFrequencyExists);
  EXPECT_EQ(CheckCablePointInput(cable, {"100", 1}, "2", 0, hz, factor), "");  // the row itself
  EXPECT_EQ(hz, 1e8);
  EXPECT_EQ(factor, 2);
}

// The true flag picks the gain form. At 1 GHz the factor is 30.21 minus the gain, so 10 dBi gives
// 20.21 and 30.21 gives 0. The factor range 0..999 thus allows gains from 30.21 down to 30.21 -
// 999 = -968.79. An empty gain gets the gain message.
TEST(RowInputTest, AntennaGainFormAtOneGigahertz) {
  CAntennaItem antenna;
  double hz = 0, factor = 0;
  const std::string gainRange = "Invalid Input: Legal gain values range from -968.79 dBi to 30.21 dBi.";
  EXPECT_EQ(CheckAntennaPointInput(antenna, {"1", 2}, "10", true, -1, hz, factor), "");
  EXPECT_NEAR(factor, 20.21, 1e-9);
  EXPECT_EQ(CheckAntennaPointInput(antenna, {"1", 2}, "30.21", true, -1, hz, factor), "");
  EXPECT_NEAR(factor, 0, 1e-9);
  EXPECT_EQ(CheckAntennaPointInput(antenna, {"1", 2}, "-968.79", true, -1, hz, factor), "");
  EXPECT_EQ(CheckAntennaPointInput(antenna, {"1", 2}, "30.22", true, -1, hz, factor), gainRange);
  EXPECT_EQ(CheckAntennaPointInput(antenna, {"1", 2}, "-968.8", true, -1, hz, factor), gainRange);
  EXPECT_EQ(CheckAntennaPointInput(antenna, {"1", 2}, "", true, -1, hz, factor), gainRange);
  EXPECT_EQ(CheckAntennaPointInput(antenna, {"1", 2}, "1000", false, -1, hz, factor),
            "Invalid Input: Legal factor values range from 0 dB(1/m) to 999 dB(1/m).");
  // The converter turns a factor back into a gain with two decimals, and returns "" for text it
  // cannot read.
  EXPECT_EQ(ConvertAntennaValueText(antenna, 1e9, "20.21"), "10.00");
  EXPECT_EQ(ConvertAntennaValueText(antenna, 1e9, "x"), "");
}

TEST(RowInputTest, LimitServiceAndCellRows) {
  CStandardItem standard;
  LimitRowValues values;
  // Unit index 6 scales by 1e9, so "1" is stored as 1e9 in values.value. Values may go up to 999
  // in that unit, and steepness from -999 to 999.
  EXPECT_EQ(CheckLimitRowInput(standard, 0, {"1", 1}, "1", 6, "0", -1, values), "");
  EXPECT_EQ(values.value, 1e9);
  EXPECT_EQ(CheckLimitRowInput(standard, 0, {"1", 1}, "999", 6, "-999", -1, values), "");
  EXPECT_EQ(CheckLimitRowInput(standard, 0, {"1", 1}, "1000", 6, "0", -1, values),
            "Invalid Input: Legal values range from 0 V/m to 999 GV/m.");
  EXPECT_EQ(CheckLimitRowInput(standard, 0, {"1", 1}, "1", 3, "1000", -1, values),
            "Invalid Input: Legal steepness values range from -999 to 999.");
  // Frequencies only clash within one limit table, so 1 MHz is refused in table 0 but accepted in
  // table 1.
  standard.AddRow(0, 1e6, 1, 0);
  EXPECT_EQ(CheckLimitRowInput(standard, 0, {"1", 1}, "1", 3, "0", -1, values), kFrequencyExists);
  EXPECT_EQ(CheckLimitRowInput(standard, 1, {"1", 1}, "1", 3, "0", -1, values), "");  // the other table

  CServiceTableItem service;
  double lower = 0, upper = 0;
  // The texts are given as 935.3 and then 935.1, and lower receives 935.1e6 while upper receives
  // 935.3e6.
  EXPECT_EQ(CheckServiceRowInput(service, {"935.3", 1}, {"935.1", 1}, -1, lower, upper), "");
  EXPECT_EQ(lower, 935.1e6);
  EXPECT_EQ(upper, 935.3e6);
  EXPECT_EQ(CheckServiceRowInput(service, {"935.3", 1}, {"", 1}, -1, lower, upper), kFrequencyRange);
  GsmBand band;
  // Channel 512 fills the band. Its edges are shown as GHz because of their magnitude, and its
  // name carries the channel.
  EXPECT_EQ(CheckGsmChannelInput("512", band), "");
  EXPECT_EQ(FrequencyEditText(band.lowerHz), "1.8051");  // GHz by magnitude
  EXPECT_EQ(FrequencyEditText(band.upperHz), "1.8053");
  EXPECT_EQ(FrequencyUnitFor(band.upperHz), 2);
  EXPECT_EQ(band.name, "GSM Ch. [512]");
  for (const char* refused : {"886", "0", "abc", ""})
    EXPECT_EQ(CheckGsmChannelInput(refused, band),
              "Invalid Input: Channel must be in one of the intervals [1, 124] or [512, 885].");

  CCellNameTableItem cells;
  int code = -1;
  // Scrambling codes run from 0 to 511. An empty text gets the range message.
  EXPECT_EQ(CheckCellRowInput(cells, "511", -1, code), "");
  EXPECT_EQ(code, 511);
  EXPECT_EQ(CheckCellRowInput(cells, "", -1, code), "Invalid Input: Legal scrambling codes range from 0 to 511.");
}

}  // namespace
}  // namespace zep
