/*
 * Converts values between unit keywords and a common linear form, and picks engineering prefixes
 * for display. ToLinear maps a value in the given unit to the linear quantity, and FromLinear
 * undoes each of its cases. Unit and quantity names are the comma-separated fields of string-table
 * entries, indexed by unit code.
 */
#include "app/Units.h"

#include <cmath>

#include "app/AppStrings.h"
#include "app/Strings.h"
#include "base/TextHelpers.h"

namespace zep {
namespace {

// 10 log10(x), computed the way the stored values were made.
double TenLog10(double x) { return std::log(x) * kDbFactor; }

double Pow10Db(double db) { return std::pow(10.0, db / 10.0); }

// A code outside 0..kUnitCount-1, or past the entry's fields, gives the empty text.
std::string NthField(int stringId, int code) {
  if (code < 0 || code >= kUnitCount) return {};
  auto fields = SplitFields(LoadString(stringId), ",");
  return static_cast<std::size_t>(code) < fields.size() ? fields[static_cast<std::size_t>(code)] : std::string();
}

}  // namespace

int UnitCode(std::string_view keyword) {
  for (int i = 0; i < kUnitCount; ++i)
    if (kUnitKeywords[i] == keyword) return i;
  // -1 when the keyword is not one of kUnitKeywords.
  return -1;
}

std::string UnitDisplayName(int code) { return NthField(str::kUnitNames, code); }
std::string UnitQuantityName(int code) { return NthField(str::kQuantityNames, code); }

// Decibel units go through Pow10Db, so 0 dBm gives 10^((0-30)/10) = 0.001. A, A/m and V/m values
// are squared, with a constant for the field units. An unknown keyword returns the value
// unchanged.
double ToLinear(double value, std::string_view k) {
  if (k == "%") return value * 0.01;
  if (k == "A") return value * value;
  if (k == "dBm") return Pow10Db(value - 30.0);
  if (k == "dBV") return Pow10Db(value - k50OhmOffsetDb);
  if (k == "dBmV") return Pow10Db(value - 76.9897);
  if (k == "dBuV") return Pow10Db(value - 136.9897);
  if (k == "W/m^2") return value;
  if (k == "W/cm^2") return value * 10000.0;
  if (k == "A/m") return value * value * kWaveImpedanceOhm;
  if (k == "V/m") return value * value * kWaveAdmittance;
  if (k == "dBA/m") return Pow10Db(value + kFieldOffsetDb);
  if (k == "dBV/m") return Pow10Db(value - kFieldOffsetDb);
  if (k == "dBmV/m") return Pow10Db(value - 85.76331);
  if (k == "dBuV/m") return Pow10Db(value - 145.76331);
  return value;
}

double FromLinear(double x, std::string_view k) {
  if (k == "%") return x * 100.0;
  if (k == "A") return std::sqrt(x);
  if (k == "dBm") return TenLog10(x) + 30.0;
  if (k == "dBV") return TenLog10(x) + k50OhmOffsetDb;
  if (k == "dBmV") return TenLog10(x) + 76.9897;
  if (k == "dBuV") return TenLog10(x) + 136.9897;
  if (k == "W/m^2") return x;
  if (k == "W/cm^2") return x * 0.0001;
  if (k == "A/m") return std::sqrt(x * kWaveAdmittance);
  if (k == "V/m") return std::sqrt(x * kWaveImpedanceOhm);
  if (k == "dBA/m") return TenLog10(x) - kFieldOffsetDb;
  if (k == "dBV/m") return TenLog10(x) + kFieldOffsetDb;
  if (k == "dBmV/m") return TenLog10(x) + 85.76331;
  if (k == "dBuV/m") return TenLog10(x) + 145.76331;
  return x;
}

// Scales value in place and returns its prefix from the first step whose threshold the magnitude
// reaches. If the scaled value is 999.95 or more, it becomes 1 with the next larger prefix: 1500
// gives 1.5 "k", and 999960 gives 1 "M". A magnitude below 1e-15 is scaled by 1e15 with "f"; zero
// stays 0 with no prefix.
std::string EngineeringPrefix(double& value) {
  constexpr double kRoundUp = 999.95;
  struct Step {
    double atLeast;
    double scale;
    const char* prefix;
    const char* roundsUpTo;  // nullptr: no rounding up
  };
  static constexpr Step kSteps[] = {
      {1e9, 1e-9, "G", nullptr},
      {1e6, 1e-6, "M", "G"},
      {1000, 0.001, "k", "M"},
      {1, 1, "", nullptr},
      {0.001, 1000, "m", ""},
      {1e-6, 1e6, "\u00b5", "m"},
      {1e-9, 999999999.9999999, "n", "\u00b5"},
      {1e-12, 1e12, "p", "n"},
      {1e-15, 999999999999999.875, "f", "p"},
  };
  const double a = std::fabs(value);
  for (const Step& s : kSteps) {
    if (a < s.atLeast) continue;
    value *= s.scale;
    if (s.roundsUpTo && value >= kRoundUp) {
      value = 1;
      return s.roundsUpTo;
    }
    return s.prefix;
  }
  if (value == 0) return {};
  value *= 1e15;
  return "f";
}

}  // namespace zep
