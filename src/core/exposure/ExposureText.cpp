/*
 * Turns an ExposureResult into display strings: table cells, verdict words and notes.
 * ExposureTable scans all rows first to fix one decimal count per column. The field and limit
 * counts come from their largest values, and the MHz count comes from the finest band edge. It
 * then builds each line through ExposureCells, and appends Others when present and Total last.
 * ExposureNotes checks the result's flags in a fixed order, and an unevaluated result gets only
 * its reason. Texts come from the string table, with placeholders filled by Substitute.
 */
#include "exposure/ExposureText.h"

#include "app/NumberText.h"
#include "app/Strings.h"
#include "app/ValueFormat.h"

#include <algorithm>
#include <cmath>

namespace zep {

namespace {

const std::string& S(const char* name) { return LoadString(name); }

// Non-finite values, such as an infinite margin, print as "-".
std::string Number(double value, int decimals) {
  if (!std::isfinite(value)) return "-";
  return FormatFixed(value, decimals);
}

constexpr int kMaxFieldDecimals = 6;
constexpr int kMaxMegahertzDecimals = 6;

}  // namespace

int ExposureFieldDecimals(double value) {
  // Zero, negative, NaN and infinite values get 3 decimals.
  if (!(value > 0) || !std::isfinite(value)) return 3;
  // 12.34 gives magnitude 1 and 2 decimals ("12.34"); 0.0123 gives magnitude -2 and 5 decimals
  // ("0.01230"); 5000 clamps to 0; 1e-5 clamps to 6.
  const int magnitude = static_cast<int>(std::floor(std::log10(value)));
  return std::clamp(3 - magnitude, 0, kMaxFieldDecimals);
}

namespace {

std::string Field(double value, int decimals = -1) {
  return Number(value, decimals < 0 ? ExposureFieldDecimals(value) : decimals);
}

std::string UnitOf(const ExposureResult& r) { return r.quantity == FieldQuantity::H ? "A/m" : "V/m"; }

std::string FigureText(const ExposureFigure& f, const ExposureResult& r) {
  // The quotient is shown as a percent with three decimals: Q = 0.0123 gives "1.230".
  return Substitute(S("exposure.FigureText"), {Field(f.field) + " " + UnitOf(r), Number(100 * f.quotient, 3)});
}

}  // namespace

std::string VerdictText(Verdict verdict) {
  switch (verdict) {
    case Verdict::Within: return S("exposure.Within");
    case Verdict::Exceeds: return S("exposure.Exceeds");
    case Verdict::Inconclusive: break;
  }
  return S("exposure.Inconclusive");
}

const char* VerdictWord(Verdict verdict) {
  switch (verdict) {
    case Verdict::Within: return "within";
    case Verdict::Exceeds: return "exceeds";
    case Verdict::Inconclusive: break;
  }
  return "inconclusive";
}

std::vector<std::string> ExposureColumns() {
  return {S("exposure.ColName"),  S("exposure.ColLower"),   S("exposure.ColUpper"),    S("exposure.ColField"),
          S("exposure.ColLimit"), S("exposure.ColPercent"), S("exposure.ColExposure"), S("exposure.ColMargin")};
}

int MegahertzDecimals(double hz) {
  const double mhz = std::fabs(hz) / 1e6;
  // Returns the first d at which the MHz value times 10^d is whole within a relative 1e-6. For
  // 2412.5 MHz, d = 0 leaves 2412.5 and d = 1 gives 24125, so the result is 1; 900 MHz gives 0.
  for (int d = 0; d < kMaxMegahertzDecimals; ++d) {
    const double scaled = mhz * std::pow(10.0, d);
    if (std::fabs(scaled - std::round(scaled)) < 1e-6 * std::max(1.0, scaled)) return d;
  }
  return kMaxMegahertzDecimals;
}

std::vector<std::string> ExposureCells(const ExposureResult& r, const std::string& name, double lower, double upper,
                                       double field, double limit, double quotient, int fieldDecimals,
                                       int limitDecimals, int mhzDecimals) {
  // Appended, not "literal" + temporary: GCC 12's -Wrestrict misreads that at -O2.
  std::string unit = " ";
  unit += UnitOf(r);
  auto freq = [mhzDecimals](double hz) {
    // Zero or negative edges give an empty cell; Others and Total pass 0 to leave their band
    // columns blank.
    if (!(hz > 0)) return std::string();
    if (mhzDecimals < 0) return FormatFrequencyCompact(hz);
    std::string text = FormatFixed(hz / 1e6, mhzDecimals);
    text += " MHz";
    return text;
  };
  // Field percent is 100·sqrt(Q) because Q = (E/L)^2. Q = 0.25 gives "50.00", exposure "25.000"
  // and margin "6.0" dB. A limit of 0 leaves the limit cell empty.
  return {name,
          freq(lower),
          freq(upper),
          Field(field, fieldDecimals) + unit,
          limit > 0 ? Field(limit, limitDecimals) + unit : std::string(),
          Number(100 * std::sqrt(quotient), 2),
          Number(100 * quotient, 3),
          Number(MarginDb(quotient), 1)};
}

std::vector<std::vector<std::string>> ExposureTable(const ExposureResult& r, int* largest) {
  std::vector<std::vector<std::string>> out;
  // One number of decimals down each column: four significant digits of its largest value.
  double fieldMax = r.total.field, limitMax = 0;
  if (r.others) fieldMax = std::max(fieldMax, r.others->field);
  for (const auto& row : r.rows) {
    fieldMax = std::max(fieldMax, row.field);
    // limitMax stays 0 with no rows, which gives 3 decimals.
    limitMax = std::max(limitMax, row.limit);
  }
  const int fd = ExposureFieldDecimals(fieldMax), ld = ExposureFieldDecimals(limitMax);
  // The band edges in MHz, with the decimals the finest of them needs.
  int md = 0;
  // Edges of 2400 MHz and 2483.5 MHz give md = 1, so every edge prints with one decimal.
  for (const auto& row : r.rows) md = std::max({md, MegahertzDecimals(row.lower), MegahertzDecimals(row.upper)});
  int best = -1;
  for (std::size_t i = 0; i < r.rows.size(); ++i) {
    const auto& row = r.rows[i];
    // Strict > keeps the first of equal quotients; with no rows, best stays -1.
    if (best < 0 || row.quotient > r.rows[static_cast<std::size_t>(best)].quotient) best = static_cast<int>(i);
    std::string name = row.name;
    if (row.extrapolationDb != 0) {
      // Positive factors get an explicit "+"; negative ones carry their own minus from Number.
      std::string db = row.extrapolationDb > 0 ? "+" : "";
      db += Number(row.extrapolationDb, 1);
      name += " ";
      name += Substitute(S("exposure.Extrapolated"), {db});
    }
    out.push_back(ExposureCells(r, name, row.lower, row.upper, row.field, row.limit, row.quotient, fd, ld, md));
  }
  // Edges and limit are 0, so those cells are empty; the MHz decimals are left at -1, which blank
  // edges never use.
  if (r.others)
    out.push_back(ExposureCells(r, S("exposure.Others"), 0, 0, r.others->field, 0, r.others->quotient, fd, ld));
  out.push_back(ExposureCells(r, S("exposure.Total"), 0, 0, r.total.field, 0, r.total.quotient, fd, ld));
  if (largest) *largest = best;
  return out;
}

std::vector<std::string> ExposureNotes(const ExposureResult& r) {
  std::vector<std::string> notes;
  // An unevaluated result yields only this note, whatever its other fields hold.
  if (!r.evaluated) {
    notes.push_back(Substitute(S("exposure.NotEvaluated"), {r.reason}));
    return notes;
  }
  if (r.quantity == FieldQuantity::H && r.hReading == HReading::VoltPerMetreEquivalent)
    notes.push_back(S("exposure.HTableVolt"));
  if (r.quantity == FieldQuantity::H && r.hReading == HReading::Unclear) notes.push_back(S("exposure.HTableUnclear"));
  if (r.binCorrection != 1)
    notes.push_back(Substitute(S("exposure.BinCorrection"), {Number(r.binCorrection, 3)}));
  if (r.underSampled) notes.push_back(S("exposure.UnderSampled"));
  // The threshold note reports the value, the count and the figure of the points left out. Without
  // a rule, only type code 1 gets the every-point note.
  if (r.threshold != ThresholdRule::None)
    notes.push_back(Substitute(S("exposure.ThresholdUsed"),
                               {Number(r.thresholdValue, 2), std::to_string(r.leftOut.points), FigureText(r.leftOut, r)}));
  else if (r.typeCode == 1)
    notes.push_back(S("exposure.EveryPoint"));
  // Either a point count or a field above zero is enough to report the points below the first row.
  if (r.belowRange.points > 0 || r.belowRange.field > 0)
    notes.push_back(Substitute(S("exposure.BelowRangeLeft"),
                               {std::to_string(r.belowRange.points), Field(r.belowRange.field) + " " + UnitOf(r)}));
  if (r.meterTotal) notes.push_back(Substitute(S("exposure.MeterTotal"), {Field(*r.meterTotal) + " " + UnitOf(r)}));
  if (r.highest) {
    const std::string when = r.highestTime ? Number(*r.highestTime, 1) : std::string();
    // With a time (LIST, VAL) the note names when the highest figure occurred; without one (UTAB)
    // it uses the Max. Value wording.
    notes.push_back(r.highestTime ? Substitute(S("exposure.HighestAt"), {FigureText(*r.highest, r), when})
                                  : Substitute(S("exposure.HighestMax"), {FigureText(*r.highest, r)}));
  }
  // Needs highestTime as well, so only time series report a short record.
  if (r.shortRecord && r.highestTime) notes.push_back(Substitute(S("exposure.ShortRecord"), {Number(r.duration, 0)}));
  if (r.pilotOnly) notes.push_back(S("exposure.PilotOnly"));
  if (r.belowTenMhz) notes.push_back(S("exposure.ThermalOnly"));
  for (const auto& name : r.extrapolationUnused) notes.push_back(Substitute(S("exposure.NoSuchService"), {name}));
  // An uncertainty of 0 adds no note.
  if (r.uncertaintyDb != 0) notes.push_back(Substitute(S("exposure.Uncertainty"), {Number(r.uncertaintyDb, 1)}));
  if (r.calibrationExpired) notes.push_back(S("exposure.CalibrationExpired"));
  return notes;
}

}  // namespace zep
