/*
 * Lays out the plot as a Drawing in pixel coordinates from a series and a view. PlotDataBounds
 * proposes a view that holds the data, the limit curve and the horizontal lines with some padding,
 * and PlotTicks picks round tick positions inside any range. BuildPlotDrawing uses both to draw
 * the frame, grid and titles, then the series as bars or as a polyline reduced to per-column spans
 * when dense, then the measurement range and threshold lines, the limit curve and its legend. The
 * style's text height scales every margin and label box.
 */
#include "dataset_view/PlotGeometry.h"

#include <algorithm>
#include <cmath>

#include "app/NumberText.h"
#include "app/Strings.h"
#include "app/ValueFormat.h"
#include "datalog/DatasetSettingTable.h"

namespace zep {

namespace {

constexpr int kTargetTicks = 6;
constexpr int kMaxTicks = 50;
constexpr double kPadFraction = 0.05;
constexpr std::uint32_t kTextColor = 0x000000;
constexpr std::uint32_t kGridColor = 0xA0A0A0;
constexpr std::uint32_t kSeriesColor = 0x005AAA;
constexpr std::uint32_t kRangeColor = 0xC80000;
constexpr std::uint32_t kThresholdColor = 0x008C3C;
constexpr std::uint32_t kLimitColor = 0xE67800;  // the window's limit curve
// Margins around the plot area in label line heights (the window's 72/16/14/44 pixels at 13).
constexpr float kLeftLines = 5.5f, kRightLines = 1.2f, kTopLines = 1.1f, kBottomLines = 3.4f;

}  // namespace

// The x range comes from the first and last x, which assumes x is ascending. Bars are widened by
// half a slot on each side so the outer bars fit.
PlotView PlotDataBounds(const PlotSeries& series) {
  if (series.x.empty()) return {};
  double x0 = series.x.front(), x1 = series.x.back();
  if (series.kind == PlotKind::Bars) {
    x0 -= 0.5;
    x1 += 0.5;
  }
  double y0 = series.y.front(), y1 = y0;
  for (double v : series.y) {
    if (!std::isfinite(v)) continue;
    y0 = std::min(y0, v);
    y1 = std::max(y1, v);
  }
  // The limit curve and both horizontal lines widen the y range so they stay inside the default
  // view.
  for (double v : series.limitY) {
    if (!std::isfinite(v)) continue;
    y0 = std::min(y0, v);
    y1 = std::max(y1, v);
  }
  for (const auto& line : {series.measRange, series.threshold})
    if (line) {
      y0 = std::min(y0, *line);
      y1 = std::max(y1, *line);
    }
  // Degenerate ranges are opened up: a single x gets width 1, and a flat y, e.g. all 3, becomes
  // 2..4 before padding.
  if (x1 <= x0) x1 = x0 + 1;
  if (y1 <= y0) {
    y0 -= 1;
    y1 += 1;
  }
  // Padding is 5 % of the y range on each side, e.g. 0..100 becomes −5..105. Positive bars instead
  // start at 0 and get 15 above for their labels.
  const double pad = (y1 - y0) * kPadFraction;
  if (series.kind == PlotKind::Bars) {
    // Bars stand on 0 when every value is positive, else on the lowest value; room above for labels.
    const double low = y0 >= 0 ? 0.0 : y0 - 2 * pad;
    return {x0, x1, low, y1 + 3 * pad};
  }
  return {x0, x1, y0 - pad, y1 + pad};
}

std::vector<double> PlotTicks(double lo, double hi) {
  std::vector<double> ticks;
  const double span = hi - lo;
  if (!(span > 0) || !std::isfinite(span)) return ticks;
  // The step is the smallest of 1, 2, 5 or 10 times a power of ten that reaches span / 6. E.g.
  // 0..37: raw 6.17, power 1, step 10, ticks 0, 10, 20, 30.
  const double raw = span / kTargetTicks;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  double step = power;
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * power >= raw) {
      step = m * power;
      break;
    }
  // Counted, not summed: near a large value a tiny step would not move the sum at all.
  const double first = std::ceil(lo / step) * step;
  // The count is capped at 50, so at most 51 ticks. The 1e-9 tolerance keeps the tick at `hi` when
  // the division lands just below a whole number.
  const int count = static_cast<int>(std::min(std::floor((hi - first) / step + 1e-9), double{kMaxTicks}));
  for (int i = 0; i <= count; ++i) {
    const double t = first + i * step;
    // Values within a billionth of a step of zero become exactly 0, so a label never shows a tiny
    // negative remainder.
    ticks.push_back(std::fabs(t) < step * 1e-9 ? 0 : t);
  }
  return ticks;
}

std::string PlotNumber(double value) { return FormatG(value, 6); }

AxisScale PlotXScale(const PlotSeries& series) {
  // Only the first and last x are checked, which holds for ascending x. Non-spectrum axes are in
  // seconds with divisor 1.
  const double maxX = series.x.empty() ? 0 : std::max(std::fabs(series.x.front()), std::fabs(series.x.back()));
  return series.kind == PlotKind::Spectrum ? FrequencyAxisScale(maxX) : AxisScale{1, "s"};
}

std::string PlotXTitle(const PlotSeries& series, const AxisScale& scale) {
  if (series.kind == PlotKind::Spectrum) return LoadString("dsv.Frequency") + " [" + scale.unit + "]";
  if (series.kind == PlotKind::Bars) return {};
  return LoadString("dsv.TimeAxis") + (series.startTime.empty() ? std::string() : " from " + series.startTime);
}

std::string PlotYTitle(const PlotSeries& series) { return UnitDisplayName(series.unit); }

std::string PlotValueText(const PlotSeries& series, double y) { return FormatMeasuredValue(y, series.unit, true); }

Drawing BuildPlotDrawing(const PlotSeries& series, const PlotView& view, float width, float height,
                         const PlotStyle& style) {
  Drawing d;
  d.width = width;
  d.height = height;
  const float th = style.textHeight;
  const float left = kLeftLines * th, top = kTopLines * th;
  const float right = width - kRightLines * th, bottom = height - kBottomLines * th;
  // The "no plot" text fills the whole drawing when there is nothing to draw or the margins leave
  // no room for the plot area.
  if (series.kind == PlotKind::None || series.x.empty() || right <= left || bottom <= top) {
    d.Text(0, 0, width, height, LoadString("dsv.NoPlot"), style.font, 1, 1);
    return d;
  }
  const double vw = view.x1 - view.x0, vh = view.y1 - view.y0;
  // px maps the view linearly onto the plot width. py runs downward as values rise and is clamped,
  // so values outside the view are drawn on the frame's edge.
  auto px = [&](double v) { return static_cast<float>(left + (v - view.x0) / vw * (right - left)); };
  auto py = [&](double v) {
    const double y = top + (view.y1 - v) / vh * (bottom - top);
    return static_cast<float>(std::clamp(y, double{top}, double{bottom}));
  };

  // Axes: frame, dotted grid, tick labels, titles.
  d.Rect(left, top, right, bottom, kTextColor, false);
  const AxisScale scale = PlotXScale(series);
  if (series.kind != PlotKind::Bars) {
    // Ticks are placed in raw x but labelled after dividing by the scale, e.g. a tick at 2.4e9 Hz
    // reads 2.4 under GHz.
    for (double t : PlotTicks(view.x0, view.x1)) {
      const float x = px(t);
      d.Line(x, top, x, bottom, kGridColor, 0, LineStyle::Dot);
      d.Text(x - 6 * th, bottom + 0.15f * th, x + 6 * th, bottom + 1.15f * th, PlotNumber(t / scale.divisor),
             style.font, 1, 0);
    }
  } else {
    // Each bar label is centred on its index in a box one x unit wide and elided when longer.
    const float slot = (right - left) / static_cast<float>(vw);
    for (std::size_t i = 0; i < series.labels.size(); ++i) {
      const float x = px(static_cast<double>(i));
      d.Text(x - slot / 2, bottom + 0.15f * th, x + slot / 2, bottom + 1.15f * th, series.labels[i], style.font, 1, 0)
          .elide = true;
    }
  }
  for (double t : PlotTicks(view.y0, view.y1)) {
    const float y = py(t);
    d.Line(left, y, right, y, kGridColor, 0, LineStyle::Dot);
    d.Text(0, y - th / 2, left - 0.3f * th, y + th / 2, PlotNumber(t), style.font, 2, 1);
  }
  const std::string xTitle = PlotXTitle(series, scale);
  if (!xTitle.empty())
    d.Text(left, bottom + 1.3f * th, right, bottom + 2.5f * th, xTitle, style.font, 1, 0);
  d.Text(0, top, th * 1.2f, bottom, PlotYTitle(series), style.font, 1, 1).upwards = true;

  if (series.kind == PlotKind::Bars) {
    // Bars grow from 0 when 0 is inside the view, else from the view's bottom.
    const double base = view.y0 <= 0 && 0 <= view.y1 ? 0.0 : view.y0;
    // Each bar is 0.7 of an x unit wide, leaving a gap between neighbours.
    const float half = 0.35f * (right - left) / static_cast<float>(vw);
    // Labels in the axis' unit, one number of decimals for all: levels in dB with two, fields
    // with three significant digits of the largest (short labels stay clear of their neighbours).
    double largest = 0;
    for (double v : series.y)
      if (std::isfinite(v)) largest = std::max(largest, std::fabs(v));
    int decimals = 2;
    // Units starting with "dB" keep two decimals. Others use 2 − floor(log10 largest), clamped to
    // 0..6: e.g. largest 0.0345 gives 4, largest 123 gives 0.
    if (series.unit.rfind("dB", 0) != 0 && largest > 0)
      decimals = std::clamp(2 - static_cast<int>(std::floor(std::log10(largest))), 0, 6);
    for (std::size_t i = 0; i < series.y.size(); ++i) {
      const float cx = px(static_cast<double>(i));
      const float y = py(series.y[i]), b = py(base);
      d.Rect(cx - half, std::min(y, b), cx + half, std::max(y, b), kSeriesColor, true);
      // The value label sits just above the bar's top, three half-widths to each side.
      d.Text(cx - 3 * half, std::min(y, b) - 1.1f * th, cx + 3 * half, std::min(y, b) - 0.1f * th,
             FormatFixed(series.y[i], decimals), style.font, 1, 2);
    }
  } else {
    // Points inside the view; drawn one by one when few, else lowest and highest per column.
    const auto first = std::lower_bound(series.x.begin(), series.x.end(), view.x0);
    // Only points with view.x0 ≤ x ≤ view.x1 are drawn, found by bisection over the ascending x.
    const auto last = std::upper_bound(series.x.begin(), series.x.end(), view.x1);
    const auto begin = static_cast<std::size_t>(first - series.x.begin());
    const auto end = static_cast<std::size_t>(last - series.x.begin());
    // The number of pixel columns is at least 1, even for a very narrow plot.
    const int columns = std::max(1, static_cast<int>((right - left) * style.columnsPerUnit));
    DrawShape line;
    line.kind = ShapeKind::Polyline;
    line.color = kSeriesColor;
    // A polyline is kept only with at least two points (four floats); a non-finite y ends the
    // current piece and starts a new one.
    auto flush = [&d, &line] {
      if (line.points.size() >= 4) d.shapes.push_back(line);
      line.points.clear();
    };
    auto add = [&line](float x, float y) {
      line.points.push_back(x);
      line.points.push_back(y);
    };
    // Up to two points per column are drawn one by one, e.g. 600 points over 300 columns. More are
    // reduced to column spans.
    if (end - begin <= static_cast<std::size_t>(columns) * 2) {
      for (std::size_t i = begin; i < end; ++i) {
        if (!std::isfinite(series.y[i])) {
          flush();
          continue;
        }
        add(px(series.x[i]), py(series.y[i]));
      }
    } else {
      // The upper end is nudged past view.x1 because ReduceToColumns excludes x1, and a point
      // exactly on the right edge should still be drawn.
      const std::vector<ColumnSpan> spans = ReduceToColumns(series.x, series.y, view.x0, std::nextafter(view.x1, 1e300), columns);
      const float cw = (right - left) / static_cast<float>(columns);
      for (std::size_t c = 0; c < spans.size(); ++c) {
        const ColumnSpan& s = spans[c];
        if (!s.used) continue;
        // Each column is drawn at its centre as a vertical run through first, low, high and last,
        // skipping repeated values.
        const float cx = left + (static_cast<float>(c) + 0.5f) * cw;
        add(cx, py(s.first));
        if (s.low != s.first) add(cx, py(s.low));
        if (s.high != s.low) add(cx, py(s.high));
        if (s.last != s.high) add(cx, py(s.last));
      }
    }
    flush();
  }
  auto hLine = [&](const std::optional<double>& value, std::uint32_t color, const char* name) {
    // An absent line, or one outside the view, is not drawn, so it never lands clamped on the
    // frame.
    if (!value || *value < view.y0 || *value > view.y1) return;
    const float y = py(*value);
    d.Line(left, y, right, y, color, 0, LineStyle::Dash);
    d.Text(left + 0.3f * th, y - 1.1f * th, right, y - 0.1f * th, LoadString(name), style.font, 0, 2, color);
  };
  hLine(series.measRange, kRangeColor, "dsv.MeasRange");
  hLine(series.threshold, kThresholdColor, "dsv.Threshold");
  // The limit curve needs matching x and y of at least two points and is never drawn over bars. x
  // is clamped to the view so the curve ends at the frame, and non-finite limits are skipped.
  if (series.kind != PlotKind::Bars && series.limitX.size() >= 2 && series.limitX.size() == series.limitY.size()) {
    DrawShape limit;
    limit.kind = ShapeKind::Polyline;
    limit.color = kLimitColor;
    limit.pen = 0.12f * th;
    for (std::size_t i = 0; i < series.limitX.size(); ++i) {
      if (!std::isfinite(series.limitY[i])) continue;
      const double x = std::clamp(series.limitX[i], view.x0, view.x1);
      limit.points.push_back(px(x));
      limit.points.push_back(py(series.limitY[i]));
    }
    // A limit wholly above the view is named by the legend only, not drawn along the frame's top.
    const bool inView = std::any_of(series.limitY.begin(), series.limitY.end(),
                                    [&view](double v) { return std::isfinite(v) && v <= view.y1; });
    if (limit.points.size() >= 4 && inView) d.shapes.push_back(std::move(limit));
    // The legend entry, top right: a stroke of the curve's pen and the standard's name.
    const float textWidth = static_cast<float>(series.limitLabel.size()) * style.charWidth;
    const float x1 = right - 0.3f * th, x0 = std::max(left + 2.5f * th, x1 - textWidth);
    const float y = top + 0.8f * th;
    d.Line(x0 - 2.2f * th, y, x0 - 0.4f * th, y, kLimitColor, 0.12f * th);
    d.Text(x0, top + 0.2f * th, x1, top + 1.4f * th, series.limitLabel, style.font, 2, 1).elide = true;
  }
  return d;
}

}  // namespace zep
