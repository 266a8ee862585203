/*
 * Turns stored row values into the texts the row dialogs edit, and reads the dialogs' typed texts
 * back into stored values. Frequencies and field strengths are shown in a unit picked by
 * magnitude, and the edit text is chosen so that reading it in that unit gives back the stored
 * value within a tolerance. Each Check function reads the frequency first, then asks the item for
 * its own rules, then reads the remaining fields, and returns the first message. Outputs are
 * written along the way, so they can be partly set when a message comes back.
 */
#include "config/RowInput.h"

#include <cmath>

#include "app/NumberText.h"
#include "app/Strings.h"
#include "app/ValueFormat.h"
#include "config/ConfigNumbers.h"

namespace zep {
namespace {

struct Unit {
  std::string_view name;
  double factor;
};
// Indexed by the dialog's unit number; the factor turns a number in that unit into Hz.
constexpr Unit kFrequencyUnits[kFrequencyUnitCount] = {{"kHz", 1e3}, {"MHz", 1e6}, {"GHz", 1e9}};
// Factors are in V/m and ascending, which FieldUnitFor relies on when it walks upward; entry 1 is
// "µV/m" in UTF-8.
constexpr Unit kFieldUnits[kFieldUnitCount] = {{"nV/m", 1e-9}, {"\xC2\xB5V/m", 1e-6}, {"mV/m", 1e-3}, {"V/m", 1},
                                               {"kV/m", 1e3},  {"MV/m", 1e6},           {"GV/m", 1e9}};
// Enough decimals to give back any frequency a user or file can sensibly hold (mHz in GHz).
constexpr int kMaxFrequencyDecimals = 12;
// Absolute tolerance of 1 mHz for the frequency round trip.
constexpr double kFrequencyToleranceHz = 1e-3;

// A unit number outside the table picks the nearest end instead of reading past it: -1 gives kHz
// and 5 gives GHz.
int ClampUnit(int unit, int count) { return unit < 0 ? 0 : unit >= count ? count - 1 : unit; }

std::string Stripped(double value, int decimals) {
  std::string text = FormatFixed(value, decimals);
  StripTrailingZeros(text, false);
  return text;
}

}  // namespace

std::string_view FrequencyUnitName(int unit) { return kFrequencyUnits[ClampUnit(unit, kFrequencyUnitCount)].name; }
double FrequencyUnitFactor(int unit) { return kFrequencyUnits[ClampUnit(unit, kFrequencyUnitCount)].factor; }

// Below 1 MHz the unit is kHz, below 1 GHz it is MHz, otherwise GHz; 935.2e6 gives 1 (MHz).
int FrequencyUnitFor(double hz) { return hz < 1e6 ? 0 : hz < 1e9 ? 1 : 2; }

std::string FrequencyEditText(double hz) {
  const double factor = FrequencyUnitFactor(FrequencyUnitFor(hz));
  std::string text = FormatFrequencyCompact(hz, false);
  // Tries the compact text first, then fixed texts with 1, 2, ... decimals stripped of trailing
  // zeros, and stops at the first that reads back within 1 mHz. Example: if 935200123 Hz reads
  // back from the compact text as 935.2, that is 123 Hz off, so "935.2", "935.2001" and
  // "935.20012" follow until "935.200123" at 6 decimals.
  for (int decimals = 0; decimals <= kMaxFrequencyDecimals; ++decimals) {
    auto back = ReadNumber(text);
    if (back && std::fabs(*back * factor - hz) <= kFrequencyToleranceHz) return text;
    text = Stripped(hz / factor, decimals + 1);
  }
  // When no text up to 12 decimals comes within tolerance, the compact form is returned anyway.
  return FormatFrequencyCompact(hz, false);
}

std::string_view FieldUnitName(int unit) { return kFieldUnits[ClampUnit(unit, kFieldUnitCount)].name; }
double FieldUnitFactor(int unit) { return kFieldUnits[ClampUnit(unit, kFieldUnitCount)].factor; }

// Steps up while the value reaches the next unit's factor. For 0.000005 V/m it passes 1e-6 but not
// 1e-3, giving 1 (µV/m); anything below 1e-6, including zero and negatives, stays at 0 (nV/m).
int FieldUnitFor(double voltsPerMetre) {
  int unit = 0;
  while (unit + 1 < kFieldUnitCount && voltsPerMetre >= kFieldUnits[unit + 1].factor) ++unit;
  return unit;
}

FieldEdit FieldEditText(double voltsPerMetre) {
  // The shown text is a number, a blank and a prefixed unit; the number is cut at the first blank,
  // or is the whole text when there is none.
  std::string shown = FormatValueWithUnit(voltsPerMetre, "V/m", true);
  const size_t blank = shown.find(' ');
  std::string number = shown.substr(0, blank);
  StripTrailingZeros(number, false);
  const int byMagnitude = FieldUnitFor(voltsPerMetre);
  auto back = ReadNumber(number);
  // Relative tolerance: the number in the magnitude unit must land within 0.1% of the stored
  // value, so a stored zero passes only with an exact zero.
  if (back && std::fabs(*back * FieldUnitFactor(byMagnitude) - voltsPerMetre) <= 1e-3 * std::fabs(voltsPerMetre))
    return {number, byMagnitude};
  // The text's prefix can round up past a magnitude step (0.9999999 V/m shows as 1 V/m): the unit
  // then follows the text, so that the pair still gives back the stored value.
  const std::string unit = blank == std::string::npos ? std::string() : shown.substr(blank + 1);
  // The number must have been read, and the unit text must equal a table name exactly.
  for (int i = 0; i < kFieldUnitCount; ++i)
    if (back && unit == kFieldUnits[i].name) return {number, i};
  // Below 1 nV/m: the number in nV/m, as precise as "%g".
  return {FormatG(voltsPerMetre / kFieldUnits[0].factor), 0};
}

std::string SteepnessEditText(double steepness) { return Stripped(steepness, 6); }
std::string FactorEditText(double factor) { return FormatFixed(factor, 2); }

RowCheck ReadFrequencyInput(std::string_view text, int unit, double& hz) {
  auto number = ReadNumber(text);
  // hz is written even on failure, as 0 for a text that is not a number, so callers use it only on
  // an empty answer.
  hz = number ? *number * FrequencyUnitFactor(unit) : 0;
  if (!number || !IsLegalFrequency(hz)) return LoadString("config.FrequencyRange");
  return {};
}

RowCheck CheckCablePointInput(const CCableItem& cable, const FrequencyInput& frequency, std::string_view factor,
                              int excludeRow, double& hz, double& storedFactor) {
  // The frequency comes first, so an out-of-range frequency hides any fault in the factor text.
  if (RowCheck e = ReadFrequencyInput(frequency.text, frequency.unit, hz); !e.empty()) return e;
  // excludeRow is passed through so that the item can leave out the row being edited.
  if (RowCheck e = cable.CheckFrequency(hz, excludeRow); !e.empty()) return e;
  auto value = ReadNumber(factor);
  if (!value) return LoadString("config.CblFactorRange");
  if (RowCheck e = cable.CheckFactor(*value); !e.empty()) return e;
  storedFactor = *value;
  return {};
}

RowCheck CheckAntennaPointInput(const CAntennaItem& antenna, const FrequencyInput& frequency, std::string_view value,
                                bool gainForm, int excludeRow, double& hz, double& storedFactor) {
  if (RowCheck e = ReadFrequencyInput(frequency.text, frequency.unit, hz); !e.empty()) return e;
  if (RowCheck e = antenna.CheckFrequency(hz, excludeRow); !e.empty()) return e;
  // The value is passed even when it is not a number, and the antenna's conversion then decides
  // the message.
  auto result = antenna.ToStoredFactor(hz, ReadNumber(value), gainForm);
  if (!result.error.empty()) return result.error;
  storedFactor = result.value;
  return {};
}

RowCheck CheckLimitRowInput(const CStandardItem& standard, int table, const FrequencyInput& frequency,
                            std::string_view value, int valueUnit, std::string_view steepness, int excludeRow,
                            LimitRowValues& out) {
  if (RowCheck e = ReadFrequencyInput(frequency.text, frequency.unit, out.hz); !e.empty()) return e;
  if (RowCheck e = standard.CheckFrequency(table, out.hz, excludeRow); !e.empty()) return e;
  auto v = ReadNumber(value);
  if (!v) return LoadString("config.StnValueRange");
  // The typed value is turned into V/m with the dialog's unit before the item's check: "5" in unit
  // 1 becomes 5e-6.
  out.value = *v * FieldUnitFactor(valueUnit);
  if (RowCheck e = CStandardItem::CheckValue(out.value); !e.empty()) return e;
  auto s = ReadNumber(steepness);
  if (!s) return LoadString("config.SteepnessRange");
  // Steepness is checked as typed, with no unit.
  if (RowCheck e = CStandardItem::CheckSteepness(*s); !e.empty()) return e;
  out.steepness = *s;
  return {};
}

RowCheck CheckServiceRowInput(const CServiceTableItem& table, const FrequencyInput& lower, const FrequencyInput& upper,
                              int excludeRow, double& lowerHz, double& upperHz) {
  if (RowCheck e = ReadFrequencyInput(lower.text, lower.unit, lowerHz); !e.empty()) return e;
  if (RowCheck e = ReadFrequencyInput(upper.text, upper.unit, upperHz); !e.empty()) return e;
  // Both texts are read before CheckBand, which can swap them, so lowerHz and upperHz come back
  // ordered.
  return table.CheckBand(lowerHz, upperHz, excludeRow);
}

RowCheck CheckGsmChannelInput(std::string_view channel, GsmBand& band) {
  auto n = ReadInteger(channel);
  // A text that is not an integer and a channel outside the GSM ranges give the same message.
  auto found = n ? CServiceTableItem::GsmChannelBand(*n) : std::nullopt;
  if (!found) return LoadString("config.ChannelRange");
  band = *found;
  return {};
}

RowCheck CheckCellRowInput(const CCellNameTableItem& table, std::string_view code, int excludeRow, int& storedCode) {
  auto n = ReadInteger(code);
  if (!n) return LoadString("config.CodeRange");
  if (RowCheck e = table.CheckCode(*n, excludeRow); !e.empty()) return e;
  storedCode = *n;
  return {};
}

std::string ConvertAntennaValueText(const CAntennaItem& antenna, double hz, std::string_view text) {
  auto value = ReadNumber(text);
  if (!value) return {};
  // Converts with the antenna's own rule at hz and shows two decimals.
  return FormatFixed(antenna.ConvertGainFactor(hz, *value), 2);
}

}  // namespace zep
