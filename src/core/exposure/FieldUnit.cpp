/*
 * Classifies dataset unit strings as E field, H field or neither. It converts values between those
 * units and the field in V/m or A/m. ToField and FromField check the same unit strings and are
 * inverses for each of them; unknown units give 0 both ways.
 */
#include "exposure/FieldUnit.h"

#include "exposure/Standard.h"

#include <algorithm>
#include <cmath>

namespace zep {

FieldQuantity QuantityOfUnit(std::string_view unit) {
  if (unit == "dBV/m" || unit == "dBmV/m" || unit == "dBuV/m" || unit == "V/m" || unit == "W/m^2" ||
      unit == "W/cm^2")
    return FieldQuantity::E;
  if (unit == "dBA/m" || unit == "A/m") return FieldQuantity::H;
  return FieldQuantity::None;
}

double ToField(double value, std::string_view unit) {
  if (unit == "V/m" || unit == "A/m") return value;
  // Field amplitudes use 20 log10: 0 dBV/m is 1 V/m, and 40 dBuV/m is 100e-6 V/m.
  if (unit == "dBV/m" || unit == "dBA/m") return std::pow(10.0, value / 20);
  if (unit == "dBmV/m") return std::pow(10.0, value / 20) * 1e-3;
  if (unit == "dBuV/m") return std::pow(10.0, value / 20) * 1e-6;
  // Far-field E = sqrt(S·Z0): 1 W/m^2 gives about 19.41 V/m. Negative densities clamp to 0.
  if (unit == "W/m^2") return std::sqrt(std::max(value, 0.0) * kFreeSpaceImpedance);
  // 1 W/cm^2 is 1e4 W/m^2.
  if (unit == "W/cm^2") return std::sqrt(std::max(value, 0.0) * 1e4 * kFreeSpaceImpedance);
  return 0;
}

double FromField(double field, std::string_view unit) {
  if (unit == "V/m" || unit == "A/m") return field;
  if (unit == "dBV/m" || unit == "dBA/m") return 20 * std::log10(field);
  if (unit == "dBmV/m") return 20 * std::log10(field * 1e3);
  if (unit == "dBuV/m") return 20 * std::log10(field * 1e6);
  if (unit == "W/m^2") return field * field / kFreeSpaceImpedance;
  if (unit == "W/cm^2") return field * field / kFreeSpaceImpedance * 1e-4;
  return 0;
}

}  // namespace zep
