#pragma once
// The number and frequency texts the configuration model needs, in one place so the items do not
// each depend on the shape of the shared parsing and formatting helpers.
#include <optional>
#include <string>
#include <string_view>

namespace zep {

// Number text as typed or received (decimal comma accepted, trailing text ignored).
std::optional<double> ReadNumber(std::string_view text);
// Leading decimal integer as a 32-bit value.
std::optional<int> ReadInteger(std::string_view text);
// Frequency as shown in grids and in Fmin/Fmax ("100 kHz", "935.2 MHz"); empty below 1 kHz.
std::string CompactFrequency(double hertz, bool withUnit);
// Frequency with six decimals and trailing zeros removed ("100 kHz", "935.2 MHz").
std::string LegacyFrequencyText(double hertz);
// "Antenna Viewing Type": 0 factor form, 1 gain form (other values count as 0).
int AntennaViewingType();

}  // namespace zep
