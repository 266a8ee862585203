/*
 * Builds the dataset's exposure page and the limit curve drawn on its plot. BuildExposureView
 * picks a standard from the offered set: the chosen name, or the one the dataset names when none
 * is chosen. It also picks the dataset's service table, evaluates the dataset against both, and
 * turns the evaluated lines into a fixed table plus fact and note texts. BuildLimitCurve turns the
 * standard's E or H limit table into points in the plot's unit. Over a spectrum's span it samples
 * the whole curve; for values over time it gives a flat line at the limit for the Fcent setting.
 */
#include "dataset_view/ExposureView.h"

#include "app/Strings.h"
#include "app/Units.h"
#include "datalog/DatasetData.h"
#include "datalog/DatasetType.h"
#include "exposure/DatasetExposure.h"
#include "exposure/ExposureStrings.h"
#include "exposure/ExposureText.h"

#include <algorithm>
#include <cmath>

namespace zep {

namespace {

constexpr int kTitleFcent = 312;

const std::string& S(const char* name) { return LoadString(name); }

}  // namespace

ExposureView BuildExposureView(const CDatasetData& data, const StandardSet& offered, const std::string& chosen,
                               const ExposureOptions& options) {
  ExposureView v;
  // An empty `chosen` falls back to the standard name stored in the dataset, so the default view
  // needs no choice from the caller.
  const std::string wanted = chosen.empty() ? DatasetStandardName(data) : chosen;
  v.standard = offered.FindStandard(wanted);
  v.services = offered.FindServices(DatasetServiceTableName(data));
  auto table = std::make_unique<FixedPageTable>(kExposureColumns, ExposureColumns());
  // Without a standard, the page still gets a table with its column titles but no rows, and the
  // reason text serves as the only note.
  if (!v.standard) {
    v.result.reason = Substitute(S(str::kExposureNoStandard), {wanted});
    v.notes.push_back(v.result.reason);
    v.table = std::move(table);
    return v;
  }
  // The service table is optional; its absence is passed on as a null list rather than stopping
  // the evaluation.
  v.result = EvaluateDataset(data, v.standard->standard, v.services ? &v.services->list : nullptr, options);
  v.facts.push_back(Substitute(S("exposure.StandardFact"), {v.standard->standard.longName, v.standard->source}));
  v.facts.push_back(v.services ? Substitute(S("exposure.ServicesFact"), {v.services->list.longName, v.services->source})
                               : S("exposure.NoServices"));
  if (v.result.evaluated) {
    int largest = -1;
    // ExposureTable reports the index of its largest line through `largest`, which stays -1 when
    // it names none, so no ordinary row is bolded.
    const auto lines = ExposureTable(v.result, &largest);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // The last line is the total. It is bold together with the largest line; the first column is
      // left-aligned and all others right-aligned.
      const bool total = i + 1 == lines.size();
      const bool bold = total || static_cast<int>(i) == largest;
      std::vector<PageCell> cells;
      for (std::size_t c = 0; c < lines[i].size(); ++c)
        cells.push_back({lines[i][c], c == 0 ? PageCell::kLeft : PageCell::kRight, bold});
      table->AddRow(std::move(cells));
    }
    v.facts.push_back(Substitute(S("exposure.VerdictFact"), {VerdictText(v.result.verdict)}));
  }
  // The notes are replaced here, after evaluation, so this path never keeps the missing-standard
  // note.
  v.notes = ExposureNotes(v.result);
  v.table = std::move(table);
  return v;
}

LimitCurve BuildLimitCurve(const CDatasetData& data, const ExposureStandard& standard, double x0, double x1,
                           const std::string& shownUnit, int points) {
  LimitCurve curve;
  const std::string unit = data.UnitKeyword();
  // Limits are field strengths: FromField expresses them in the dataset's unit, and a different
  // `shownUnit` is reached through the linear quantity.
  auto shown = [&](double field) {
    const double v = FromField(field, unit);
    return shownUnit.empty() || shownUnit == unit ? v : FromLinear(ToLinear(v, unit), shownUnit);
  };
  const FieldQuantity q = QuantityOfUnit(unit);
  if (q == FieldQuantity::None) return curve;
  // The table is copied so that scaling H rows leaves the standard itself unchanged.
  LimitTable table = q == FieldQuantity::E ? standard.e : standard.h;
  if (q == FieldQuantity::H)
    for (auto& row : table) row.value *= HTableFactor(HTableReading(standard));
  const DatasetType* type = FindDatasetType(data.GetType());
  if (!type) return curve;
  if (type->shape == ValueShape::Spectrum) {
    // A spectrum needs a span of positive width and at least two samples; otherwise the curve
    // stays empty.
    if (!(x1 > x0) || points < 2) return curve;
    // The rows inside the span as well, so that every step of the limit is drawn.
    std::vector<double> at;
    // Samples are spread evenly across the span, e.g. x0 0, x1 100, points 5 gives 0, 25, 50, 75,
    // 100.
    for (int i = 0; i < points; ++i) at.push_back(x0 + (x1 - x0) * i / (points - 1));
    for (const auto& row : table)
      if (row.hz > x0 && row.hz < x1) {
        // The point just below each row's frequency still takes the previous limit, so a step is
        // drawn vertical instead of slanting between two samples.
        at.push_back(std::nextafter(row.hz, 0.0));
        at.push_back(row.hz);
      }
    // Sorting merges the even samples and the step points into ascending frequency for the
    // polyline.
    std::sort(at.begin(), at.end());
    for (double f : at)
      if (const auto limit = LimitAt(table, f)) {
        curve.x.push_back(f);
        curve.y.push_back(shown(*limit));
      }
    return curve;
  }
  // Values over time get one level across the whole range at the Fcent limit. Without that setting
  // or a limit there, the curve is empty, and band datasets always get an empty curve.
  if (type->shape == ValueShape::Series || type->shape == ValueShape::Single || type->shape == ValueShape::Cells) {
    const DatasetSetting* fcent = data.Setting(kTitleFcent);
    const auto limit = fcent ? LimitAt(table, fcent->Number()) : std::nullopt;
    if (!limit) return curve;
    curve.x = {x0, x1};
    curve.y = {shown(*limit), shown(*limit)};
  }
  return curve;
}

}  // namespace zep
