#pragma once
// Conversions between the measurement units the device records and power density (W/m^2), as the
// instrument computes them; used where older firmware delivers power density instead.
#include <string>

namespace zep::sim {

double ToPowerDensity(double value, const std::string& unit);

}  // namespace zep::sim
