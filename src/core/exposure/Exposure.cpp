/*
 * Computes exposure quotients, the squared field over the squared limit at its frequency, added up
 * per service band or cell or averaged over time, with the total judged against 1 widened by the
 * measurement uncertainty. All four Evaluate functions go through PrepareLimits, which chooses the
 * E table or the scaled H table and marks the result evaluated, and end with Finish, which lists
 * extrapolation entries no row used and sets the verdict. EvaluateSpectrum walks points and limit
 * segments together in ascending frequency; the others use one limit per band or the limit at the
 * centre frequency.
 */
#include "exposure/Exposure.h"

#include "app/Strings.h"
#include "exposure/ExposureStrings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zep {

namespace {

constexpr double kTenMhz = 10e6;
constexpr double kAveragingTime = 360;  // s: the six minutes the standards average over
constexpr double kLn10 = 2.302585092994045684;

// Converts dB to a power ratio: 10 dB gives 10, 3 dB about 2, -3 dB about 0.5.
double DbFactor(double db) { return std::pow(10.0, db / 10); }

// The square of the field of a value, as a + b * value (linear units) or a * exp(b * value) (dB units).
struct SquaredField {
  enum Kind { Linear, Square, Decibel } kind = Square;
  double scale = 1, exponent = 0;

  // Power density S gives E² = S·Z0, and W/cm² is 1e4 W/m². Decibel units follow E² =
  // scale·10^(v/10): 40 dBuV/m gives 1e-12·1e4 = 1e-8 (V/m)², that is 100 µV/m. Any unit not named
  // here is read as a decibel field unit with scale 1.
  static SquaredField Of(std::string_view unit) {
    if (unit == "W/m^2") return {Linear, kFreeSpaceImpedance, 0};
    if (unit == "W/cm^2") return {Linear, 1e4 * kFreeSpaceImpedance, 0};
    if (unit == "V/m" || unit == "A/m") return {Square, 1, 0};
    double scale = 1;
    if (unit == "dBmV/m") scale = 1e-6;
    if (unit == "dBuV/m") scale = 1e-12;
    return {Decibel, scale, kLn10 / 10};
  }
  double operator()(double v) const {
    switch (kind) {
      case Linear: return std::max(v, 0.0) * scale;
      case Square: return v * v;
      case Decibel: return scale * std::exp(exponent * v);
    }
    return 0;
  }
};

// The table of a dataset's quantity, in A/m for the H field; sets reason when there is none.
struct Limits {
  LimitTable table;
  bool ok = false;
};

// r.standard and r.quantity are set even when evaluation stops here. Any quantity other than E
// uses the H table scaled by HTableFactor of HTableReading(standard).
Limits PrepareLimits(const ExposureStandard& standard, std::string_view unit, ExposureResult& r) {
  Limits l;
  r.standard = standard.longName;
  r.quantity = QuantityOfUnit(unit);
  if (r.quantity == FieldQuantity::None) {
    r.reason = LoadString(str::kExposureNotFieldUnit);
    return l;
  }
  if (r.quantity == FieldQuantity::E) {
    l.table = standard.e;
  } else {
    r.hReading = HTableReading(standard);
    const double factor = HTableFactor(r.hReading);
    l.table = standard.h;
    for (auto& row : l.table) row.value *= factor;
  }
  if (l.table.empty()) {
    r.reason = LoadString(str::kExposureNoLimits);
    return l;
  }
  l.ok = true;
  r.evaluated = true;
  return l;
}

// Only the first entry with a matching name applies and is marked used, so a duplicate name is
// later reported as unused; no match means 0 dB.
double ExtrapolationFor(const ExposureOptions& o, const std::string& name, std::vector<bool>& used) {
  std::size_t i = 0;
  for (const auto& [key, db] : o.extrapolationDb) {
    if (key == name) {
      used[i] = true;
      return db;
    }
    ++i;
  }
  return 0;
}

void Finish(ExposureResult& r, const ExposureOptions& o, const std::vector<bool>& used) {
  std::size_t i = 0;
  for (const auto& entry : o.extrapolationDb)
    if (!used[i++]) r.extrapolationUnused.push_back(entry.first);
  r.uncertaintyDb = o.uncertaintyDb;
  r.verdict = VerdictFor(r.total.quotient, o.uncertaintyDb);
}

struct Sum {
  double e2 = 0, q = 0;
  std::size_t n = 0;
};

}  // namespace

// Quotient 0.1 gives 10 dB of margin and 4 about -6 dB; zero, negative or NaN gives infinity.
double MarginDb(double quotient) {
  if (!(quotient > 0)) return std::numeric_limits<double>::infinity();
  return -10 * std::log10(quotient);
}

Verdict VerdictFor(double quotient, double uncertaintyDb) {
  if (quotient * DbFactor(uncertaintyDb) <= 1) return Verdict::Within;
  if (quotient * DbFactor(-uncertaintyDb) > 1) return Verdict::Exceeds;
  return Verdict::Inconclusive;
}

ExposureResult EvaluateSpectrum(const SpectrumInput& in, const ExposureStandard& standard,
                                const ServiceList* services, const ExposureOptions& options) {
  ExposureResult r;
  r.threshold = options.threshold;
  const Limits limits = PrepareLimits(standard, in.unit, r);
  if (!limits.ok) return r;
  const LimitTable& table = limits.table;

  const std::size_t n = in.values.size();
  // Each point's power is scaled by step/rbw: 1001 points over 100 MHz give a 100 kHz step, which
  // with a 200 kHz RBW yields 0.5. With fewer than two points or no RBW the correction keeps its
  // default.
  if (n >= 2 && in.rbw > 0) {
    const double step = (in.fmax - in.fmin) / static_cast<double>(n - 1);
    r.binCorrection = step / in.rbw;
    r.underSampled = step > in.rbw;
  }
  const double c = r.binCorrection;

  std::optional<double> threshold;
  if (options.threshold == ThresholdRule::Dataset) threshold = in.thresholdSetting;
  if (options.threshold == ThresholdRule::Value) threshold = options.thresholdValue;
  // When no threshold value results, the result reports the rule as None.
  if (threshold) r.thresholdValue = *threshold;
  else r.threshold = ThresholdRule::None;

  std::vector<ServiceBand> bands;
  if (services) bands = services->bands;
  // Sorted by lower edge so the band cursor below only ever moves forward.
  std::stable_sort(bands.begin(), bands.end(), [](const ServiceBand& a, const ServiceBand& b) { return a.lower < b.lower; });
  std::vector<Sum> perBand(bands.size());
  Sum others, leftOut, below;

  const SquaredField squared = SquaredField::Of(in.unit);
  // Points ascend in frequency: the segment and the band only ever move forward.
  std::size_t segment = 0, band = 0;
  double segmentScale = 0, segmentSlope = 0, segmentLogF = 0;
  // Caches 1/L² at the segment's start frequency and the exponent of its slope: with steepness 10,
  // doubling f halves 1/L².
  auto enterSegment = [&](std::size_t i) {
    segment = i;
    segmentScale = 1 / (table[i].value * table[i].value);
    segmentSlope = -table[i].steepness / 10;  // 1/L^2 goes as f^(-s/10)
    segmentLogF = std::log(table[i].hz);
  };
  enterSegment(0);
  double f = in.fmin;
  for (std::size_t k = 0; k < n; ++k, f += in.resolution) {
    const double v = in.values[k];
    const double e2 = squared(v);
    // Points below the table's first frequency get no quotient, only their field and count.
    if (f < table.front().hz) {
      below.e2 += e2;
      ++below.n;
      continue;
    }
    while (segment + 1 < table.size() && f >= table[segment + 1].hz) enterSegment(segment + 1);
    double inverseL2 = segmentScale;
    if (segmentSlope != 0) inverseL2 *= std::exp(segmentSlope * (std::log(f) - segmentLogF));
    const double q = e2 * inverseL2;
    // The threshold is compared with the raw value in the dataset's unit; points under it keep
    // their quotient in leftOut but stay out of every total.
    if (threshold && v < *threshold) {
      leftOut.e2 += e2;
      leftOut.q += q;
      ++leftOut.n;
      continue;
    }
    if (f < kTenMhz) r.belowTenMhz = true;
    while (band < bands.size() && bands[band].upper < f) ++band;
    Sum& sum = band < bands.size() && bands[band].lower <= f ? perBand[band] : others;
    sum.e2 += e2;
    sum.q += q;
    ++sum.n;
  }

  std::vector<bool> used(options.extrapolationDb.size(), false);
  // The bin correction and the extrapolation gain both scale power, so the field takes the square
  // root of their product.
  auto figure = [c](const Sum& s, double gain = 1) {
    return ExposureFigure{std::sqrt(c * s.e2 * gain), c * s.q * gain, s.n};
  };
  double totalE2 = 0;
  for (std::size_t b = 0; b < bands.size(); ++b) {
    ExposureRow row;
    row.name = bands[b].name;
    row.lower = bands[b].lower;
    row.upper = bands[b].upper;
    row.extrapolationDb = ExtrapolationFor(options, row.name, used);
    const ExposureFigure fig = figure(perBand[b], DbFactor(row.extrapolationDb));
    row.field = fig.field;
    row.quotient = fig.quotient;
    row.points = fig.points;
    // The row's limit is the lowest in its band, and 0 when the table has none there.
    row.limit = LowestLimitIn(table, row.lower, row.upper).value_or(0);
    r.total.quotient += row.quotient;
    // Fields combine as a root-sum-square, while quotients simply add.
    totalE2 += row.field * row.field;
    r.total.points += row.points;
    r.rows.push_back(std::move(row));
  }
  r.others = figure(others);
  r.total.quotient += r.others->quotient;
  r.total.field = std::sqrt(totalE2 + r.others->field * r.others->field);
  r.total.points += others.n;
  r.leftOut = figure(leftOut);
  r.belowRange = figure(below);
  // Below-range points never had a quotient; only their field and count are reported.
  r.belowRange.quotient = 0;
  Finish(r, options, used);
  return r;
}

ExposureResult EvaluateBands(const BandsInput& in, const ExposureStandard& standard, const ExposureOptions& options) {
  ExposureResult r;
  const Limits limits = PrepareLimits(standard, in.unit, r);
  if (!limits.ok) return r;
  std::vector<bool> used(options.extrapolationDb.size(), false);
  double totalE2 = 0;
  auto lowest = [&](double lower, double upper) { return LowestLimitIn(limits.table, lower, upper); };
  for (const auto& b : in.bands) {
    ExposureRow row;
    row.name = b.name;
    row.lower = b.lower;
    row.upper = b.upper;
    row.extrapolationDb = ExtrapolationFor(options, row.name, used);
    const double gain = DbFactor(row.extrapolationDb);
    // The extrapolation gain scales power, so +6 dB multiplies the field by about 2.
    row.field = ToField(b.value, in.unit) * std::sqrt(gain);
    const auto limit = lowest(b.lower, b.upper);
    if (!limit) {
      // Wholly below the standard's range: not evaluated, but said.
      r.belowRange.field = std::hypot(r.belowRange.field, row.field);
      continue;
    }
    row.limit = *limit;
    row.quotient = std::pow(row.field / row.limit, 2);
    if (b.lower < kTenMhz) r.belowTenMhz = true;
    r.total.quotient += row.quotient;
    totalE2 += row.field * row.field;
    r.rows.push_back(std::move(row));
  }
  // Others are never extrapolated, and they get a quotient only against the lowest limit over
  // fmin..fmax when that limit is positive.
  ExposureFigure others{ToField(in.others, in.unit), 0, 0};
  if (const auto limit = lowest(in.fmin, in.fmax); limit && *limit > 0) {
    others.quotient = std::pow(others.field / *limit, 2);
    if (in.fmin < kTenMhz) r.belowTenMhz = true;
  }
  r.others = others;
  r.total.quotient += others.quotient;
  r.total.field = std::sqrt(totalE2 + others.field * others.field);
  r.meterTotal = ToField(in.total, in.unit);
  Finish(r, options, used);
  return r;
}

// The limit at a record's centre frequency, for the records taken at one frequency; nullopt, with
// the result saying why, when the standard gives none there.
static std::optional<double> LimitAtCentre(const ExposureStandard& standard, const std::string& unit, double fcent,
                                           ExposureResult& r) {
  const Limits limits = PrepareLimits(standard, unit, r);
  if (!limits.ok) return std::nullopt;
  const auto limit = LimitAt(limits.table, fcent);
  // No limit, or a zero one, at fcent clears the evaluated mark PrepareLimits set and replaces the
  // reason.
  if (!limit || !(*limit > 0)) {
    r.evaluated = false;
    r.reason = LoadString(str::kExposureBelowRange);
    return std::nullopt;
  }
  r.belowTenMhz = fcent < kTenMhz;
  return limit;
}

ExposureResult EvaluateSeries(const SeriesInput& in, const ExposureStandard& standard, const ExposureOptions& options) {
  ExposureResult r;
  const auto limit = LimitAtCentre(standard, in.unit, in.fcent, r);
  if (!limit) return r;
  const std::size_t n = in.samples.size();
  // Each sample holds until the next; the last as long as the one before it (or the list's interval).
  double weighted = 0, weightedE2 = 0, duration = 0;
  ExposureFigure highest;
  for (std::size_t k = 0; k < n; ++k) {
    // Without an interval, samples at 0, 10 and 30 s hold 10, 20 and 20 s, for a 50 s duration. A
    // hold that would come out negative counts as 0.
    double hold = in.interval;
    if (hold <= 0) {
      if (k + 1 < n) hold = in.samples[k + 1].time - in.samples[k].time;
      else if (k > 0) hold = in.samples[k].time - in.samples[k - 1].time;
    }
    hold = std::max(hold, 0.0);
    const double e = ToField(in.samples[k].value, in.unit);
    const double q = std::pow(e / *limit, 2);
    weighted += q * hold;
    weightedE2 += e * e * hold;
    duration += hold;
    // The first sample sets highest, and after it only a strictly higher quotient does, so ties
    // keep the earliest time.
    if (k == 0 || q > highest.quotient) {
      highest = {e, q, 1};
      r.highestTime = in.samples[k].time;
    }
  }
  ExposureRow row;
  row.lower = row.upper = in.fcent;
  row.limit = *limit;
  if (duration > 0) {
    row.quotient = weighted / duration;
    row.field = std::sqrt(weightedE2 / duration);
  } else if (n > 0) {
    // One instant only: its own value.
    row.quotient = highest.quotient;
    row.field = highest.field;
  }
  if (n > 0) r.highest = highest;
  r.duration = duration;
  r.shortRecord = duration < kAveragingTime;
  r.total = {row.field, row.quotient, n};
  r.rows.push_back(std::move(row));
  std::vector<bool> used(options.extrapolationDb.size(), false);
  Finish(r, options, used);
  return r;
}

ExposureResult EvaluateCells(const CellsInput& in, const ExposureStandard& standard, const ExposureOptions& options) {
  ExposureResult r;
  const auto limit = LimitAtCentre(standard, in.unit, in.fcent, r);
  if (!limit) return r;
  r.pilotOnly = !in.extrapolated;
  ExposureFigure value, max;
  double valueE2 = 0, maxE2 = 0;
  for (const auto& cell : in.cells) {
    ExposureRow row;
    row.name = cell.name;
    row.lower = row.upper = in.fcent;
    row.field = ToField(cell.value, in.unit);
    row.limit = *limit;
    row.quotient = std::pow(row.field / *limit, 2);
    const double m = ToField(cell.maxValue, in.unit);
    value.quotient += row.quotient;
    valueE2 += row.field * row.field;
    max.quotient += std::pow(m / *limit, 2);
    maxE2 += m * m;
    r.rows.push_back(std::move(row));
  }
  // Each share is the cell's part of the summed quotient: 0.02 and 0.06 give 0.25 and 0.75; all
  // shares are 0 when the sum is 0.
  for (auto& row : r.rows) row.share = value.quotient > 0 ? row.quotient / value.quotient : 0;
  value.field = std::sqrt(valueE2);
  max.field = std::sqrt(maxE2);
  value.points = max.points = in.cells.size();
  r.total = value;
  r.highest = max;
  std::vector<bool> used(options.extrapolationDb.size(), false);
  Finish(r, options, used);
  return r;
}

}  // namespace zep
