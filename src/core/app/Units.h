#pragma once
// The fourteen measurement units and the conversions between a unit and its linear quantity.
#include <string>
#include <string_view>

namespace zep {

constexpr int kUnitCount = 14;
// Keywords of the device, the dataset records and the display settings; the code is the position.
constexpr std::string_view kUnitKeywords[kUnitCount] = {"dBm",    "dBV",    "dBmV", "dBuV", "dBV/m",
                                                        "dBmV/m", "dBuV/m", "dBA/m", "V/m", "A/m",
                                                        "W/m^2",  "W/cm^2", "%",    "A"};

// Code of a keyword (exact, case-sensitive), -1 when it is none of them.
int UnitCode(std::string_view keyword);
// Display name ("dBµV", "W/m²", "mA" ...) and quantity name ("Power", "E-Field" ...) from the string
// table; empty for a code out of range.
std::string UnitDisplayName(int code);
std::string UnitQuantityName(int code);

// Free-space wave impedance and its reciprocal, and the dB offsets derived from them.
constexpr double kWaveImpedanceOhm = 376.991118;
constexpr double kWaveAdmittance = 0.0026525823878959394;
constexpr double kFieldOffsetDb = 25.76331;  // 10 log10 Z
constexpr double k50OhmOffsetDb = 16.9897;   // 10 log10 50
constexpr double kDbFactor = 4.3429448190325182765;  // 10 / ln 10

// Value in the unit -> its linear quantity (W, W into 50 ohm, W/m², fraction, square of current).
// Unknown keywords leave the value unchanged.
double ToLinear(double value, std::string_view keyword);
// The inverse of ToLinear.
double FromLinear(double linear, std::string_view keyword);

// Scales `value` to the engineering prefix that fits it and returns the prefix ("G", "M", "k", "",
// "m", "µ", "n", "p", "f"). A scaled value of 999.95 or more moves up to the next prefix as 1.
std::string EngineeringPrefix(double& value);

}  // namespace zep
