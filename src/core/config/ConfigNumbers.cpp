/*
 * Thin adapters over the number parsing, formatting and settings helpers. ReadNumber and
 * ReadInteger turn a parse failure into an empty optional, and LegacyFrequencyText removes
 * trailing zeros from the formatted frequency.
 */
#include "config/ConfigNumbers.h"

#include "app/NumberParse.h"
#include "app/Settings.h"
#include "app/ValueFormat.h"

namespace zep {

std::optional<double> ReadNumber(std::string_view text) {
  double value = 0;
  if (!ParseNumber(text, value)) return std::nullopt;
  return value;
}

std::optional<int> ReadInteger(std::string_view text) {
  int value = 0;
  if (!ParseInteger(text, value)) return std::nullopt;
  return value;
}

std::string CompactFrequency(double hertz, bool withUnit) { return FormatFrequencyCompact(hertz, withUnit); }

std::string LegacyFrequencyText(double hertz) {
  std::string text = FormatFrequency(hertz);
  StripTrailingZeros(text, false);
  return text;
}

int AntennaViewingType() {
  int type = GetSettingInt("General Settings", "Antenna Viewing Type", 0);
  // Any stored value other than 1, including the default 0 when the setting is absent, gives 0.
  return type == 1 ? 1 : 0;
}

}  // namespace zep
