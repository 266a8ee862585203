#include "exposure/Standard.h"

#include <algorithm>
#include <cmath>

namespace zep {

namespace {

double SegmentValue(const LimitRow& row, double hz) {
  if (row.steepness == 0) return row.value;
  return row.value * std::pow(hz / row.hz, row.steepness / 20.0);
}

// Index of the row whose segment holds hz; -1 below the first row.
long SegmentOf(const LimitTable& table, double hz) {
  auto it = std::upper_bound(table.begin(), table.end(), hz, [](double f, const LimitRow& r) { return f < r.hz; });
  return static_cast<long>(it - table.begin()) - 1;
}

// Within a factor of two: the two readings lie a factor of 377 apart, and near-field limits below
// 30 MHz (ICNIRP 2020) stray from 377 by a third.
bool Near(double ratio, double target) { return ratio > target / 2 && ratio < target * 2; }

}  // namespace

std::optional<double> LimitAt(const LimitTable& table, double hz) {
  const long i = SegmentOf(table, hz);
  if (i < 0) return std::nullopt;
  return SegmentValue(table[static_cast<std::size_t>(i)], hz);
}

std::optional<double> LowestLimitIn(const LimitTable& table, double lower, double upper) {
  if (table.empty() || upper < table.front().hz) return std::nullopt;
  lower = std::max(lower, table.front().hz);
  double lowest = *LimitAt(table, lower);
  lowest = std::min(lowest, *LimitAt(table, upper));
  // A power law is monotonic within its segment, so the ends of each piece inside the band suffice.
  for (std::size_t i = 1; i < table.size(); ++i) {
    const double f = table[i].hz;
    if (f <= lower || f > upper) continue;
    lowest = std::min({lowest, table[i].value, SegmentValue(table[i - 1], f)});
  }
  return lowest;
}

HReading HTableReading(const ExposureStandard& standard) {
  if (standard.e.empty() || standard.h.empty()) return HReading::Unclear;
  // The frequencies above 10 MHz where either table changes, and 10 MHz itself.
  std::vector<double> at{std::max({10e6, standard.e.front().hz, standard.h.front().hz})};
  for (const auto* table : {&standard.e, &standard.h})
    for (const auto& row : *table)
      if (row.hz > at.front()) at.push_back(row.hz);
  bool ampere = true, volt = true;
  for (double f : at) {
    const double e = *LimitAt(standard.e, f), h = *LimitAt(standard.h, f);
    if (!(h > 0)) return HReading::Unclear;
    ampere = ampere && Near(e / h, kFreeSpaceImpedance);
    volt = volt && Near(e / h, 1.0);
  }
  if (ampere) return HReading::AmperePerMetre;
  if (volt) return HReading::VoltPerMetreEquivalent;
  return HReading::Unclear;
}

double HTableFactor(HReading reading) {
  return reading == HReading::VoltPerMetreEquivalent ? 1.0 / kFreeSpaceImpedance : 1.0;
}

}  // namespace zep
