/*
 * Turns the current dataset into the series its plot draws, chosen by the type's value shape. SPEC
 * values go from Fmin in steps of the frequency resolution, LIST entries at multiples of the time
 * resolution, and TAB rows become indexed bars. VAL and UTAB histories are sorted by time. All y
 * values are in the effective unit, except a spectrum, which keeps its recorded unit.
 * ReduceToColumns and NearestPoint search x by bisection and need it ascending, which the builder
 * keeps. FrequencyAxisScale picks the prefix for a spectrum's axis.
 */
#include "dataset_view/PlotData.h"

#include "app/DateText.h"
#include "app/Units.h"
#include "datalog/DatasetData.h"
#include "datalog/DatasetType.h"
#include "dataset_view/CurrentDataset.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zep {

namespace {

constexpr int kNoiseLow = 1;
constexpr int kTitleMeasRange = 375;
constexpr int kTitleThreshold = 388;

// An empty shown unit means no conversion; otherwise the value passes through the linear quantity
// of its recorded unit.
double ToShownUnit(double value, const std::string& recorded, const std::string& u) {
  return u.empty() ? value : FromLinear(ToLinear(value, recorded), u);
}

// A date without parts gives an empty start time, and the time axis title then leaves it out.
std::string TimeOfDay(const OleDate& start) {
  const auto parts = start.Parts();
  if (!parts) return {};
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", parts->hour, parts->minute, parts->second);
  return text;
}

}  // namespace

PlotSeries BuildPlotSeries(const CurrentDataset& current) {
  PlotSeries s;
  const CDatasetData* data = current.Dataset();
  if (!data) return s;
  const std::string recorded = data->UnitKeyword();
  const std::string u = current.EffectiveUnit();
  s.unit = u.empty() ? recorded : u;

  const DatasetType* type = FindDatasetType(data->GetType());
  // A type the table does not know leaves the series of kind None with no points.
  if (!type) return s;
  switch (type->shape) {
    case ValueShape::Spectrum: {
      // The values page shows a spectrum as recorded; so does its plot.
      const auto& spec = static_cast<const CSpecData&>(*data);
      s.kind = PlotKind::Spectrum;
      s.unit = recorded;
      const DatasetSetting* fmin = spec.Setting(title::kFmin);
      // Without Fmin the spectrum starts at 0 Hz. E.g. Fmin 100, resolution 10 and three values
      // give x = 100, 110, 120.
      double f = fmin ? fmin->Number() : 0.0;
      s.x.reserve(spec.values.size());
      s.y.reserve(spec.values.size());
      for (float v : spec.values) {
        s.x.push_back(f);
        s.y.push_back(v);
        f += spec.frequencyResolution;
      }
      // Each horizontal line is set only when its setting exists, so the plot draws none for a
      // dataset without it.
      if (const DatasetSetting* r = spec.Setting(kTitleMeasRange)) s.measRange = r->Number();
      if (const DatasetSetting* t = spec.Setting(kTitleThreshold)) s.threshold = t->Number();
      return s;
    }
    case ValueShape::Series: {
      const auto& list = static_cast<const CListData&>(*data);
      s.kind = PlotKind::TimeSeries;
      s.startTime = TimeOfDay(list.DateTimeOf());
      double t = 0;
      for (const auto& e : list.entries) {
        s.x.push_back(t);
        s.y.push_back(ToShownUnit(e.value, recorded, u));
        // `marked` runs parallel to x and y: 1 where the entry's noise flag is low.
        s.marked.push_back(e.noiseFlag == kNoiseLow ? 1 : 0);
        t += list.timeResolution;
      }
      return s;
    }
    case ValueShape::Bands: {
      const auto& tab = static_cast<const CTabData&>(*data);
      s.kind = PlotKind::Bars;
      for (const auto& r : tab.rows) {
        // Each bar sits at its own index, 0, 1, 2, …, with its service name at the same position
        // in `labels`.
        s.x.push_back(static_cast<double>(s.x.size()));
        s.y.push_back(ToShownUnit(r.value, recorded, u));
        s.labels.push_back(r.serviceName);
      }
      return s;
    }
    case ValueShape::Single:
    case ValueShape::Cells: break;
  }
  {
    // UTAB history values are pilot levels; the pages show them extrapolated.
    const bool extrapolate = type->shape == ValueShape::Cells;
    const std::vector<HistoryRecord>* history = extrapolate ? &static_cast<const CUtabData&>(*data).history
                                                            : &static_cast<const CValData&>(*data).history;
    s.kind = PlotKind::History;
    s.startTime = TimeOfDay(data->DateTimeOf());
    for (const auto& h : *history) {
      // UTAB values go through the current dataset's conversion before the unit conversion; VAL
      // values are used as recorded.
      const double v = extrapolate ? current.ConvertValue(h.value, false) : h.value;
      s.x.push_back(h.time);
      s.y.push_back(ToShownUnit(v, recorded, u));
    }
    // History times come as recorded; the axis wants them ascending.
    if (!std::is_sorted(s.x.begin(), s.x.end())) {
      std::vector<std::size_t> order(s.x.size());
      for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
      std::stable_sort(order.begin(), order.end(), [&s](std::size_t a, std::size_t b) { return s.x[a] < s.x[b]; });
      std::vector<double> x, y;
      for (std::size_t i : order) {
        x.push_back(s.x[i]);
        y.push_back(s.y[i]);
      }
      s.x = std::move(x);
      s.y = std::move(y);
    }
  }
  return s;
}

AxisScale FrequencyAxisScale(double maxHertz) {
  const double a = std::fabs(maxHertz);
  // The sign is ignored. E.g. 2.4e9 picks GHz with divisor 1e9, and anything below 1000 stays in
  // Hz.
  if (a >= 1e9) return {1e9, "GHz"};
  if (a >= 1e6) return {1e6, "MHz"};
  if (a >= 1e3) return {1e3, "kHz"};
  return {1, "Hz"};
}

std::vector<ColumnSpan> ReduceToColumns(const std::vector<double>& x, const std::vector<double>& y, double x0,
                                        double x1, int columns) {
  // The result always has max(columns, 0) entries. Invalid input, such as no columns, an empty or
  // reversed range or x and y of different lengths, leaves them all unused.
  std::vector<ColumnSpan> out(static_cast<std::size_t>(std::max(columns, 0)));
  if (columns <= 0 || !(x1 > x0) || x.size() != y.size()) return out;
  const auto begin = std::lower_bound(x.begin(), x.end(), x0);
  const double scale = columns / (x1 - x0);
  // Bisection skips points before x0 and the loop stops at the first x at or past x1, so x must be
  // ascending.
  for (auto it = begin; it != x.end() && *it < x1; ++it) {
    const auto i = static_cast<std::size_t>(it - x.begin());
    // Column index is (x − x0) · columns / (x1 − x0), truncated. E.g. x0 0, x1 100, 10 columns
    // puts x = 37 in column 3. The clamp catches rounding up to `columns`.
    auto c = static_cast<std::size_t>((*it - x0) * scale);
    if (c >= out.size()) c = out.size() - 1;
    ColumnSpan& span = out[c];
    const double v = y[i];
    // The first point of a column sets all four values; later ones widen low and high and move
    // last, leaving first in place.
    if (!span.used) {
      span = {v, v, v, v, true};
    } else {
      span.low = std::min(span.low, v);
      span.high = std::max(span.high, v);
      span.last = v;
    }
  }
  return out;
}

std::optional<std::size_t> NearestPoint(const std::vector<double>& x, double at) {
  if (x.empty()) return std::nullopt;
  // A point exactly midway goes to the lower index, e.g. x = {0, 10}: at 5 gives 0, at 6 gives 1.
  const auto it = std::lower_bound(x.begin(), x.end(), at);
  if (it == x.begin()) return 0;
  if (it == x.end()) return x.size() - 1;
  const auto i = static_cast<std::size_t>(it - x.begin());
  return (at - x[i - 1]) <= (x[i] - at) ? i - 1 : i;
}

}  // namespace zep
