/*
 * Checks the exposure evaluators: EvaluateSpectrum, EvaluateBands, EvaluateSeries and
 * EvaluateCells, plus VerdictFor and MarginDb. The spectrum test builds a fresh fixture for each
 * case, changes one input (RBW, threshold rule, first limit row, service table or extrapolation),
 * and checks the quotient of each service row, Others, the total, the left-out points and the
 * points below the range. Each expected number comes from a quotient of (E / limit)^2 per point,
 * summed.
 */
#include "exposure/Exposure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace zep {
namespace {

// Absolute tolerance, because every expected quotient is worked out exactly by hand.
constexpr double kTol = 1e-9;

// One flat row from hz upward, with slope 0 dB per decade, so points below hz fall outside the
// standard. The H table is the E limit divided by 377, which reads as A/m.
ExposureStandard Flat(double hz, double limit) { return {"FLAT", "Flat limit", {{hz, limit, 0}}, {{hz, limit / 377, 0}}}; }

// Five points at 1..5 MHz in V/m, 1, 2, 3, 4, 5 V/m, against a flat 10 V/m: each point's quotient
// is e^2 / 100. Service A is 1.5-3 MHz, B 3-4 MHz: the point at 3 MHz lies on their shared edge.
struct SpectrumFixture {
  std::vector<float> values{1, 2, 3, 4, 5};
  SpectrumInput input;
  // A takes 2 and 3 MHz and B takes 4 MHz. That gives qA = 0.04 + 0.09 = 0.13 and qB = 0.16, while
  // 1 and 5 MHz go to Others: 0.01 + 0.25 = 0.26.
  ServiceList services{"SRV", "Services", {{1.5e6, 3e6, "A"}, {3e6, 4e6, "B"}}};
  SpectrumFixture() {
    input.fmin = 1e6;
    input.fmax = 5e6;
    // Resolution equals the RBW here, so c = 1. A case with a 0.5 MHz RBW doubles every quotient
    // and sets underSampled.
    input.resolution = 1e6;
    input.rbw = 1e6;
    input.unit = "V/m";
    // Used only when a case picks ThresholdRule::Dataset. It then drops 1, 2 and 3 MHz: 0.01 +
    // 0.04 + 0.09 = 0.14 is left out, and A keeps nothing.
    input.thresholdSetting = 3.5;
    input.values = values;
  }
};

TEST(SpectrumExposure, ServicesOthersAndTotal) {
  struct Case {
    const char* what;
    double rbw = 1e6;
    double firstRow = 1e6;
    bool withServices = true;
    bool emptyServices = false;
    ExposureOptions options;
    // eTotal is the root of the summed squared fields, not of the quotient: sqrt(1 + 4 + 9 + 16 +
    // 25) = sqrt(55) when every point counts.
    double qA, qB, qOthers, qTotal, eTotal;
    // Sum of the quotients of the points under the threshold; at 2.5 V/m that is 0.01 + 0.04 =
    // 0.05.
    double qLeftOut = 0;
    // With the first row at 2.5 MHz, the 1 and 2 MHz points are counted here and are kept out of
    // A, which keeps only 0.09.
    std::size_t below = 0;
  } cases[] = {
      {.what = "every point counts; the edge point goes to A, the first service", .qA = 0.13, .qB = 0.16,
       .qOthers = 0.26, .qTotal = 0.55, .eTotal = std::sqrt(55.0)},
      {.what = "RBW half the step: c = 2", .rbw = 0.5e6, .qA = 0.26, .qB = 0.32, .qOthers = 0.52, .qTotal = 1.1,
       .eTotal = std::sqrt(110.0)},
      {.what = "threshold 2.5 V/m leaves out 1 and 2 V/m",
       .options = {.threshold = ThresholdRule::Value, .thresholdValue = 2.5}, .qA = 0.09, .qB = 0.16,
       .qOthers = 0.25, .qTotal = 0.5, .eTotal = std::sqrt(50.0), .qLeftOut = 0.05},
      {.what = "the dataset's threshold, 3.5 V/m", .options = {.threshold = ThresholdRule::Dataset}, .qA = 0,
       .qB = 0.16, .qOthers = 0.25, .qTotal = 0.41, .eTotal = std::sqrt(41.0), .qLeftOut = 0.14},
      {.what = "points below the first row are not evaluated", .firstRow = 2.5e6, .qA = 0.09, .qB = 0.16,
       .qOthers = 0.25, .qTotal = 0.5, .eTotal = std::sqrt(50.0), .below = 2},
      {.what = "no service table: every point is Others", .withServices = false, .qA = 0, .qB = 0, .qOthers = 0.55,
       .qTotal = 0.55, .eTotal = std::sqrt(55.0)},
      {.what = "an empty service table: every point is Others", .emptyServices = true, .qA = 0, .qB = 0,
       .qOthers = 0.55, .qTotal = 0.55, .eTotal = std::sqrt(55.0)},
      {.what = "3 dB extrapolation on A doubles its quotient", .options = {.extrapolationDb = {{"A", 3}}},
       .qA = 0.13 * std::pow(10, 0.3), .qB = 0.16, .qOthers = 0.26, .qTotal = 0.13 * std::pow(10, 0.3) + 0.42,
       .eTotal = std::sqrt(13 * std::pow(10, 0.3) + 42)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SpectrumFixture f;
    f.input.rbw = c.rbw;
    ServiceList empty;
    // Three shapes of service table: an empty list, the fixture's two services, or none at all.
    // With the empty list and with none, every point lands in Others.
    const ServiceList* services = c.emptyServices ? &empty : c.withServices ? &f.services : nullptr;
    const ExposureResult r = EvaluateSpectrum(f.input, Flat(c.firstRow, 10), services, c.options);
    ASSERT_TRUE(r.evaluated);
    // Rows exist only for the fixture's services; both other shapes must give no rows at all.
    if (services == &f.services) {
      ASSERT_EQ(r.rows.size(), 2u);
      EXPECT_NEAR(r.rows[0].quotient, c.qA, kTol);
      EXPECT_NEAR(r.rows[1].quotient, c.qB, kTol);
      EXPECT_NEAR(r.rows[0].limit, 10, kTol);
    } else {
      EXPECT_TRUE(r.rows.empty());
    }
    ASSERT_TRUE(r.others);
    EXPECT_NEAR(r.others->quotient, c.qOthers, kTol);
    EXPECT_NEAR(r.total.quotient, c.qTotal, kTol);
    EXPECT_NEAR(r.total.field, c.eTotal, kTol);
    EXPECT_NEAR(r.leftOut.quotient, c.qLeftOut, kTol);
    EXPECT_EQ(r.belowRange.points, c.below);
    // Expected exactly when the RBW is narrower than the 1 MHz step.
    EXPECT_EQ(r.underSampled, c.rbw < 1e6);
    // Every fixture point lies at 1 to 5 MHz, so the flag is expected in every case.
    EXPECT_TRUE(r.belowTenMhz);
  }
}

TEST(SpectrumExposure, FieldUnitsAndFalling) {
  SpectrumFixture f;
  // 120 dBuV/m is 1 V/m; a falling limit 100 V/m / f (MHz): q_k = (f_k / 100)^2 for 1 V/m.
  std::vector<float> db(5, 120.0f);
  f.input.values = db;
  f.input.unit = "dBuV/m";
  // 100 V/m at 1 MHz falling 20 dB per decade gives a limit of 100 / f in MHz. With 1 V/m, that is
  // q = (f / 100)^2, which sums to 55 / 1e4. The empty H table is why the A/m dataset below is not
  // evaluated.
  const ExposureStandard falling{"F", "Falling", {{1e6, 100, -20}}, {}};
  const ExposureResult r = EvaluateSpectrum(f.input, falling, nullptr, {});
  ASSERT_TRUE(r.evaluated);
  EXPECT_NEAR(r.total.quotient, (1 + 4 + 9 + 16 + 25) / 1e4, 1e-9);
  EXPECT_NEAR(r.total.field, std::sqrt(5.0), 1e-9);

  // Not a field strength: nothing evaluated, and said why.
  f.input.unit = "dBm";
  const ExposureResult none = EvaluateSpectrum(f.input, falling, nullptr, {});
  EXPECT_FALSE(none.evaluated);
  EXPECT_EQ(none.reason, "not a field strength unit");
  // An H-field dataset against a standard without an H table.
  f.input.unit = "A/m";
  EXPECT_FALSE(EvaluateSpectrum(f.input, falling, nullptr, {}).evaluated);
}

TEST(SpectrumExposure, HTableInVoltPerMetreIsDividedByZ0) {
  SpectrumFixture f;
  std::vector<float> one{0.1f};
  f.input.values = one;
  f.input.unit = "A/m";
  // An H table holding V/m equivalents (E/H = 1): 37.6730313 V/m is 0.1 A/m.
  const ExposureStandard s{"V", "V/m H", {{1e6, 37.6730313, 0}}, {{1e6, 37.6730313, 0}}};
  const ExposureResult r = EvaluateSpectrum(f.input, s, nullptr, {});
  ASSERT_TRUE(r.evaluated);
  EXPECT_EQ(static_cast<int>(r.hReading), static_cast<int>(HReading::VoltPerMetreEquivalent));
  // 0.1f and 0.1 differ by float rounding, hence the looser tolerance.
  EXPECT_NEAR(r.total.quotient, std::pow(0.1f / 0.1, 2), 1e-6);
}

TEST(BandExposure, LowestLimitOfEachBand) {
  // 100 V/m from 1 MHz, falling 20 dB/decade from 10 MHz, 20 V/m rising from 100 MHz.
  const ExposureStandard s{"T", "Table", {{1e6, 100, 0}, {10e6, 100, -20}, {100e6, 20, 20}}, {}};
  BandsInput in;
  in.unit = "V/m";
  in.fmin = 1e6;
  in.fmax = 200e6;
  in.bands = {{"X", 5e6, 50e6, 10}, {"Y", 2e6, 3e6, 50}, {"Low", 0.1e6, 0.5e6, 7}};
  in.others = 2;
  in.total = 99;
  const ExposureResult r = EvaluateBands(in, s, {.extrapolationDb = {{"Y", 10}, {"Z", 1}}});
  ASSERT_TRUE(r.evaluated);
  ASSERT_EQ(r.rows.size(), 2u);  // "Low" lies below the standard
  EXPECT_NEAR(r.rows[0].limit, 20, kTol);
  EXPECT_NEAR(r.rows[0].quotient, 0.25, kTol);
  EXPECT_NEAR(r.rows[1].quotient, 0.25 * 10, kTol);  // extrapolated by 10 dB
  EXPECT_NEAR(r.others->quotient, 0.04, kTol);        // lowest in Fmin..Fmax: 10 V/m at 100 MHz
  EXPECT_NEAR(r.total.quotient, 0.25 + 2.5 + 0.04, kTol);
  EXPECT_NEAR(r.belowRange.field, 7, kTol);
  // The meter's own total is passed through unchanged, not recomputed.
  EXPECT_NEAR(*r.meterTotal, 99, kTol);
  // Extrapolation named for a band absent from the input is reported back rather than applied.
  EXPECT_EQ(r.extrapolationUnused, std::vector<std::string>{"Z"});
  EXPECT_EQ(r.verdict, Verdict::Exceeds);
}

TEST(TimeExposure, ListValAndCells) {
  const ExposureStandard s = Flat(1e6, 10);
  // LIST: equal intervals of 60 s.
  SeriesInput list{"V/m", 2e6, {{0, 1}, {60, 2}, {120, 3}}, 60};
  ExposureResult r = EvaluateSeries(list, s, {});
  ASSERT_TRUE(r.evaluated);
  EXPECT_NEAR(r.total.quotient, (0.01 + 0.04 + 0.09) / 3, kTol);
  EXPECT_NEAR(r.highest->quotient, 0.09, kTol);
  EXPECT_EQ(*r.highestTime, 120);
  EXPECT_EQ(r.duration, 180);
  EXPECT_TRUE(r.shortRecord);
  list.samples.resize(6, {180, 0});
  EXPECT_FALSE(EvaluateSeries(list, s, {}).shortRecord);  // 6 minutes

  // VAL history: each sample holds until the next, the last as long as the one before.
  SeriesInput val{"V/m", 2e6, {{0, 1}, {60, 2}, {100, 3}}, 0};
  r = EvaluateSeries(val, s, {});
  EXPECT_NEAR(r.total.quotient, (0.01 * 60 + 0.04 * 40 + 0.09 * 40) / 140, kTol);
  EXPECT_EQ(r.duration, 140);
  // Fcent below the standard's range.
  val.fcent = 0.5e6;
  // Fcent at 0.5 MHz lies under Flat's first row at 1 MHz, so nothing is evaluated.
  EXPECT_FALSE(EvaluateSeries(val, s, {}).evaluated);

  // UTAB: the cells add up, once for Value and once for Max. Value.
  CellsInput cells{"V/m", 2e6, {{"A", 3, 6}, {"B", 4, 8}}, false};
  r = EvaluateCells(cells, s, {});
  ASSERT_EQ(r.rows.size(), 2u);
  EXPECT_NEAR(r.total.quotient, 0.25, kTol);
  EXPECT_NEAR(r.rows[0].share, 0.36, kTol);
  EXPECT_NEAR(r.rows[1].share, 0.64, kTol);
  EXPECT_NEAR(r.highest->quotient, 1.0, kTol);
  EXPECT_NEAR(r.total.field, 5, kTol);
  EXPECT_TRUE(r.pilotOnly);
  EXPECT_TRUE(r.belowTenMhz);
}

// The uncertainty u in dB scales q by 10^(u/10) upward and 10^(-u/10) downward. The verdict is
// Within if the raised q is at most 1, Exceeds if the lowered q is above 1, and Inconclusive
// otherwise.
TEST(Verdicts, UncertaintyDecides) {
  struct Case {
    double q, u;
    Verdict v;
  } cases[] = {
      {0.9, 0, Verdict::Within},   {1.0, 0, Verdict::Within},        {1.01, 0, Verdict::Exceeds},
      {0.9, 1, Verdict::Inconclusive},  // 0.9 * 1.259 > 1
      {0.5, 3, Verdict::Within},        // 0.5 * 1.995 <= 1
      {1.2, 0.5, Verdict::Exceeds},     // 1.2 * 0.891 > 1
      {1.2, 1, Verdict::Inconclusive},  // 1.2 * 0.794 <= 1
  };
  for (const auto& c : cases) EXPECT_EQ(VerdictFor(c.q, c.u), c.v) << c.q << " " << c.u;
  // MarginDb is -10 log10 q: 0.1 gives 10 dB and 2 gives -3.0103 dB.
  EXPECT_NEAR(MarginDb(0.1), 10, kTol);
  EXPECT_NEAR(MarginDb(2), -3.0103, 1e-4);
}

}  // namespace
}  // namespace zep
