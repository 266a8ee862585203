/*
 * Converts readings in a unit keyword to and from a linear quantity. dB keywords use a per-keyword
 * offset and 10 log10, other known keywords are squared or scaled, and unknown keywords pass
 * unchanged. FromLinear undoes ToLinear.
 */
#include "datalog/UnitMath.h"

#include <cmath>

namespace zep::dsunit {

namespace {
constexpr double kZ = 376.991118;
constexpr double kInvZ = 0.0026525823878959394;
constexpr double kK = 10.0 / 2.302585092994045684;  // 10 / ln 10

double Db(double x) { return std::log(x) * kK; }  // 10 log10 x
double Undb(double v, double offset) { return std::pow(10.0, (v - offset) / 10.0); }

// isDb tells callers to take the offset path; 0 comes back for any non-dB keyword.
double Offset(std::string_view k, bool& isDb) {
  isDb = true;
  if (k == "dBm") return 30;
  if (k == "dBV") return 16.9897;
  if (k == "dBmV") return 76.9897;
  if (k == "dBuV") return 136.9897;
  if (k == "dBA/m") return -25.76331;
  if (k == "dBV/m") return 25.76331;
  if (k == "dBmV/m") return 85.76331;
  if (k == "dBuV/m") return 145.76331;
  isDb = false;
  return 0;
}
}  // namespace

double ToLinear(double v, std::string_view k) {
  bool isDb = false;
  double offset = Offset(k, isDb);
  // Example: 0 dBm gives 10^((0 - 30) / 10) = 0.001.
  if (isDb) return Undb(v, offset);
  if (k == "%") return v * 0.01;
  if (k == "A") return v * v;
  if (k == "W/m^2") return v;
  if (k == "W/cm^2") return v * 10000;
  // kInvZ is the reciprocal of kZ, so FromLinear's square root takes the value back.
  if (k == "A/m") return v * v * kZ;
  if (k == "V/m") return v * v * kInvZ;
  return v;
}

double FromLinear(double x, std::string_view k) {
  bool isDb = false;
  double offset = Offset(k, isDb);
  if (isDb) return Db(x) + offset;
  if (k == "%") return x * 100;
  if (k == "A") return std::sqrt(x);
  if (k == "W/m^2") return x;
  if (k == "W/cm^2") return x * 0.0001;
  if (k == "A/m") return std::sqrt(x * kInvZ);
  if (k == "V/m") return std::sqrt(x * kZ);
  return x;
}

}  // namespace zep::dsunit
