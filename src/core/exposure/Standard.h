#pragma once
// A standard's limits as plain data, and the limit curve they describe: each table is a piecewise
// power law, row i holding from its frequency up to the next row's with the limit
// L(f) = L_i * (f / f_i) ^ (s_i / 20), s_i the slope in dB per decade.
#include <optional>
#include <string>
#include <vector>

namespace zep {

struct LimitRow {
  double hz = 0;
  double value = 0;      // V/m (E table); A/m or V/m equivalents (H table, see HTableReading)
  double steepness = 0;  // dB per decade
  bool operator==(const LimitRow&) const = default;
};

using LimitTable = std::vector<LimitRow>;  // ascending frequency

struct ExposureStandard {
  std::string shortName, longName;
  LimitTable e, h;
};

struct ServiceBand {
  double lower = 0, upper = 0;  // Hz
  std::string name;
};

struct ServiceList {
  std::string shortName, longName;
  std::vector<ServiceBand> bands;  // ascending lower frequency
};

// The limit at a frequency; none below the first row (outside the standard's range) or for an empty table.
std::optional<double> LimitAt(const LimitTable& table, double hz);

// The lowest limit within [lower, upper]: at both ends and, at every row inside, the value of the
// segment that ends there as well as the row's own (a falling segment can end below the next row).
// None when the band lies wholly below the first row; a band that starts below it is taken from it.
std::optional<double> LowestLimitIn(const LimitTable& table, double lower, double upper);

// How the H-field table's values are to be read. The configuration gives both tables in V/m
// units; a table whose E/H ratio above 10 MHz is near 377 holds A/m, one near 1 holds V/m
// equivalents of the H field.
enum class HReading { AmperePerMetre, VoltPerMetreEquivalent, Unclear };
HReading HTableReading(const ExposureStandard& standard);
// The factor that turns the H table's values into A/m for a reading.
double HTableFactor(HReading reading);

// Wave impedance of free space for power density and H-field equivalents (ohm).
constexpr double kFreeSpaceImpedance = 376.730313;

}  // namespace zep
