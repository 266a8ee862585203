/*
 * Checks each standard returned by ShippedStandards against its published formula at five
 * frequencies, in both the E and H tables. It also checks that every H table reads as A/m, that no
 * table starts below 100 kHz, and that the names fit their lengths. ParseStandardsText is then
 * given small library texts, each either well formed or broken in one way.
 */
#include "exposure/StandardLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace zep {
namespace {

// Free-space impedance in ohms, used to turn a power density into E and H.
constexpr double kZ0 = 376.730313;

// The published formulas, f in MHz; power densities S in W/m^2 become E = sqrt(S Z0), H = sqrt(S / Z0).
double E(double s) { return std::sqrt(s * kZ0); }
double H(double s) { return std::sqrt(s / kZ0); }

struct Published {
  const char* shortName;
  std::function<double(double)> e, h;
  // Chosen away from breakpoints, so the formulas' use of < rather than <= at an edge cannot
  // change a result.
  double at[5];  // MHz, away from the breakpoints
};

// Each pair of lambdas takes f in MHz and returns the limit in V/m and A/m; a power density above
// its range goes through E() and H().
const Published kPublished[] = {
    {"ICN98-GP",  // ICNIRP 1998, Table 7
     [](double f) { return f < 1 ? 87 : f < 10 ? 87 / std::sqrt(f) : f < 400 ? 28 : f < 2000 ? 1.375 * std::sqrt(f) : 61; },
     [](double f) { return f < 0.15 ? 5 : f < 10 ? 0.73 / f : f < 400 ? 0.073 : f < 2000 ? 0.0037 * std::sqrt(f) : 0.16; },
     {0.12, 3, 100, 900, 2500}},
    {"ICN98-OCC",  // ICNIRP 1998, Table 6
     [](double f) { return f < 1 ? 610 : f < 10 ? 610 / f : f < 400 ? 61 : f < 2000 ? 3 * std::sqrt(f) : 137; },
     [](double f) { return f < 10 ? 1.6 / f : f < 400 ? 0.16 : f < 2000 ? 0.008 * std::sqrt(f) : 0.36; },
     {0.5, 3, 100, 900, 2500}},
    {"ICN20-GP",  // ICNIRP 2020, Table 5
     [](double f) { return f < 30 ? 300 / std::pow(f, 0.7) : f < 400 ? 27.7 : f < 2000 ? 1.375 * std::sqrt(f) : E(10); },
     [](double f) { return f < 30 ? 2.2 / f : f < 400 ? 0.073 : f < 2000 ? 0.0037 * std::sqrt(f) : H(10); },
     {0.5, 10, 100, 900, 2500}},
    {"ICN20-OCC",  // ICNIRP 2020, Table 5
     [](double f) { return f < 30 ? 660 / std::pow(f, 0.7) : f < 400 ? 61 : f < 2000 ? 3 * std::sqrt(f) : E(50); },
     [](double f) { return f < 30 ? 4.9 / f : f < 400 ? 0.16 : f < 2000 ? 0.008 * std::sqrt(f) : H(50); },
     {0.5, 10, 100, 900, 2500}},
    {"FCC-GP",  // 47 CFR 1.1310 Table 1 (B); S in mW/cm^2 is ten times W/m^2
     [](double f) { return f < 1.34 ? 614 : f < 30 ? 824 / f : f < 300 ? 27.5 : f < 1500 ? E(f / 150) : E(10); },
     [](double f) { return f < 1.34 ? 1.63 : f < 30 ? 2.19 / f : f < 300 ? 0.073 : f < 1500 ? H(f / 150) : H(10); },
     {0.5, 10, 100, 900, 2500}},
    {"FCC-OCC",  // 47 CFR 1.1310 Table 1 (A)
     [](double f) { return f < 3 ? 614 : f < 30 ? 1842 / f : f < 300 ? 61.4 : f < 1500 ? E(f / 30) : E(50); },
     [](double f) { return f < 3 ? 1.63 : f < 30 ? 4.89 / f : f < 300 ? 0.163 : f < 1500 ? H(f / 30) : H(50); },
     {1, 10, 100, 900, 2500}},
};

TEST(ShippedStandards, MatchTheirPublishedFormulas) {
  const StandardSet& set = ShippedStandards();
  // The count must match exactly, so a newly shipped standard needs a row here too.
  ASSERT_EQ(set.standards.size(), std::size(kPublished));
  for (const auto& p : kPublished) {
    SCOPED_TRACE(p.shortName);
    const auto* entry = set.FindStandard(p.shortName);
    ASSERT_NE(entry, nullptr);
    for (double f : p.at) {
      SCOPED_TRACE(f);
      const double e = p.e(f), h = p.h(f);
      // f is converted to Hz for LimitAt, with a relative tolerance of 2e-6 to absorb rounding in
      // the shipped table values.
      EXPECT_NEAR(*LimitAt(entry->standard.e, f * 1e6), e, 2e-6 * e);
      EXPECT_NEAR(*LimitAt(entry->standard.h, f * 1e6), h, 2e-6 * h);
    }
    // Every shipped H table holds A/m, and nothing lies below the configuration's 100 kHz.
    EXPECT_EQ(HTableReading(entry->standard), HReading::AmperePerMetre);
    EXPECT_GE(entry->standard.e.front().hz, 100e3);
    // Long names are kept to 35 characters and short names to 10.
    EXPECT_LE(entry->standard.longName.size(), 35u);
    EXPECT_LE(entry->standard.shortName.size(), 10u);
  }
}

TEST(ShippedStandards, LibraryTextIsChecked) {
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {
      {"standard A | Alpha\nE 1M 10 0\nH 1M 0.03 0 S\n", true},
      {"E 1M 10 0\n", false},                          // a row before any standard
      {"standard A | Alpha\nE 1M ten 0\n", false},     // not a number
      {"standard A | Alpha\nE 2M 10 0\nE 1M 10 0\n", false},  // not ascending
      {"standard A | Alpha\nX 1M 10 0\n", false},
      {"standard A Alpha\n", false},
  };
  for (const auto& c : cases) {
    const auto parsed = ParseStandardsText(c.text, "test");
    EXPECT_EQ(parsed.ok(), c.ok) << c.text;
  }
  const auto parsed = ParseStandardsText(cases[0].text, "test");
  // The H row ends in S, and derived[1] holds one entry for it, set to true.
  EXPECT_EQ(parsed->standards[0].derived[1], std::vector<bool>{true});
}

}  // namespace
}  // namespace zep
