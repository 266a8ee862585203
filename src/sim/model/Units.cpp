/*
 * Converts a reading to power density by comparing the unit string against each known unit in
 * turn. Linear units are scaled or squared, and decibel units go through FromDb with a per-unit
 * offset. An unrecognised unit returns the value unchanged.
 */
#include "Units.h"

#include <cmath>

namespace zep::sim {

namespace {
constexpr double kWaveImpedanceOhm = 376.991118;
constexpr double kFieldOffsetDb = 25.76331;
constexpr double kFiftyOhmOffsetDb = 16.9897;

// Undoes a decibel scale: 30 dBm with offset 30 gives 10^0 = 1.
double FromDb(double value, double offset) { return std::pow(10.0, (value - offset) / 10.0); }
}  // namespace

double ToPowerDensity(double value, const std::string& unit) {
  if (unit == "%") return value * 0.01;
  if (unit == "A") return value * value;
  if (unit == "dBm") return FromDb(value, 30.0);
  if (unit == "dBV") return FromDb(value, kFiftyOhmOffsetDb);
  if (unit == "dBmV") return FromDb(value, 60.0 + kFiftyOhmOffsetDb);
  if (unit == "dBuV") return FromDb(value, 120.0 + kFiftyOhmOffsetDb);
  if (unit == "W/m^2") return value;
  if (unit == "W/cm^2") return value * 10000.0;
  if (unit == "A/m") return value * value * kWaveImpedanceOhm;
  if (unit == "V/m") return value * value / kWaveImpedanceOhm;
  if (unit == "dBA/m") return FromDb(value, -kFieldOffsetDb);
  if (unit == "dBV/m") return FromDb(value, kFieldOffsetDb);
  if (unit == "dBmV/m") return FromDb(value, 60.0 + kFieldOffsetDb);
  if (unit == "dBuV/m") return FromDb(value, 120.0 + kFieldOffsetDb);
  return value;
}

}  // namespace zep::sim
