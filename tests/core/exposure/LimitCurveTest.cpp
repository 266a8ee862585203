#include "exposure/FieldUnit.h"
#include "exposure/Standard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace zep {
namespace {

// Flat 100 V/m from 1 MHz, falling 20 dB per decade from 10 MHz, and a jump down to 20 V/m at
// 100 MHz rising 20 dB per decade: the falling segment ends at 10 V/m, below the next row.
const LimitTable kTable{{1e6, 100, 0}, {10e6, 100, -20}, {100e6, 20, 20}};

TEST(LimitCurve, PiecewisePowerLaw) {
  struct Case {
    double hz;
    std::optional<double> limit;
  } cases[] = {
      {0.5e6, std::nullopt},  // below the first row: outside the standard
      {1e6, 100},  {5e6, 100},                 // the first segment, flat
      {10e6, 100}, {20e6, 50}, {99e6, 100 / 9.9},  // -20 dB per decade: 1/f
      {100e6, 20}, {200e6, 40}, {1e9, 200},    // the row's own value from its frequency on, +20 dB/decade
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hz);
    const auto limit = LimitAt(kTable, c.hz);
    ASSERT_EQ(limit.has_value(), c.limit.has_value());
    if (c.limit) {
      EXPECT_NEAR(*limit, *c.limit, 1e-9 * *c.limit);
    }
  }
  EXPECT_FALSE(LimitAt({}, 1e6));
  // The steepness is dB per decade of frequency: +10 is f^0.5 (ICNIRP's 1.375 sqrt(f) from 400 MHz).
  const LimitTable icnirp{{400e6, 27.5, 10}};
  EXPECT_NEAR(*LimitAt(icnirp, 900e6), 1.375 * std::sqrt(900.0), 1e-9);
}

TEST(LimitCurve, LowestLimitInBand) {
  struct Case {
    double lower, upper;
    std::optional<double> lowest;
  } cases[] = {
      {2e6, 5e6, 100},         // inside one flat segment
      {5e6, 50e6, 20},         // falling segment: its end
      {50e6, 150e6, 10},       // the falling segment ends at 10 V/m at the 100 MHz row (its own value is 20)
      {0.2e6, 2e6, 100},       // starts below the first row: taken from the first row
      {0.1e6, 0.5e6, std::nullopt},  // wholly below
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lower);
    const auto lowest = LowestLimitIn(kTable, c.lower, c.upper);
    ASSERT_EQ(lowest.has_value(), c.lowest.has_value());
    if (c.lowest) {
      EXPECT_NEAR(*lowest, *c.lowest, 1e-9);
    }
  }
}

TEST(LimitCurve, HTableReading) {
  const LimitTable e{{1e6, 87, 0}, {400e6, 27.5, 10}};
  struct Case {
    LimitTable h;
    HReading reading;
  } cases[] = {
      {{{1e6, 0.23, 0}, {400e6, 0.073, 10}}, HReading::AmperePerMetre},          // E/H near 377
      {{{1e6, 87, 0}, {400e6, 27.5, 10}}, HReading::VoltPerMetreEquivalent},     // E/H near 1
      {{{1e6, 10, 0}}, HReading::Unclear},                                        // 8.7: neither
      {{{1e6, 0.23, 0}, {400e6, 27.5, 10}}, HReading::Unclear},                   // A/m below, V/m above
      {{}, HReading::Unclear},
  };
  for (const auto& c : cases) {
    const HReading reading = HTableReading({"S", "Std", e, c.h});
    EXPECT_EQ(static_cast<int>(reading), static_cast<int>(c.reading));
  }
  EXPECT_DOUBLE_EQ(HTableFactor(HReading::VoltPerMetreEquivalent), 1 / kFreeSpaceImpedance);
  EXPECT_DOUBLE_EQ(HTableFactor(HReading::Unclear), 1);
}

TEST(FieldUnits, ValuesBecomeFields) {
  struct Case {
    const char* unit;
    double value;
    FieldQuantity quantity;
    double field;
  } cases[] = {
      {"V/m", 2.5, FieldQuantity::E, 2.5},
      {"dBV/m", 20, FieldQuantity::E, 10},
      {"dBmV/m", 60, FieldQuantity::E, 1},
      {"dBuV/m", 120, FieldQuantity::E, 1},
      {"W/m^2", 1, FieldQuantity::E, std::sqrt(376.730313)},   // E = sqrt(S Z0)
      {"W/cm^2", 1e-4, FieldQuantity::E, std::sqrt(376.730313)},
      {"A/m", 0.5, FieldQuantity::H, 0.5},
      {"dBA/m", -20, FieldQuantity::H, 0.1},
      {"dBm", 0, FieldQuantity::None, 0},   {"dBuV", 0, FieldQuantity::None, 0},
      {"%", 50, FieldQuantity::None, 0},    {"A", 1, FieldQuantity::None, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unit);
    EXPECT_EQ(static_cast<int>(QuantityOfUnit(c.unit)), static_cast<int>(c.quantity));
    EXPECT_NEAR(ToField(c.value, c.unit), c.field, 1e-12);
    // A limit drawn in the dataset's unit goes the other way.
    if (c.quantity != FieldQuantity::None) {
      EXPECT_NEAR(FromField(c.field, c.unit), c.value, 1e-9 * std::fabs(c.value) + 1e-15);
    }
  }
}

}  // namespace
}  // namespace zep
