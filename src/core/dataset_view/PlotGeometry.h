#pragma once
// The geometry of a dataset plot shared by the Plot tab and the printed report: the shown ranges,
// the axis ticks, the axis titles and the plot itself as a vector drawing.
#include <string>
#include <vector>

#include "base/Drawing.h"
#include "dataset_view/PlotData.h"

namespace zep {

// Shown ranges in the series' own units; y0 is the bottom.
struct PlotView {
  double x0 = 0, x1 = 1, y0 = 0, y1 = 1;
};

// The whole series with a margin above and below (bars stand on 0 with room for their values).
PlotView PlotDataBounds(const PlotSeries& series);
// Tick positions of a "nice" step (1, 2 or 5 times a power of ten) over [lo, hi].
std::vector<double> PlotTicks(double lo, double hi);
// A tick label.
std::string PlotNumber(double value);
// The x axis of a series: frequencies in the prefix of their largest value, seconds otherwise.
AxisScale PlotXScale(const PlotSeries& series);
std::string PlotXTitle(const PlotSeries& series, const AxisScale& scale);
std::string PlotYTitle(const PlotSeries& series);
// A value with its unit, as the bars and the read-out show it.
std::string PlotValueText(const PlotSeries& series, double y);

// Sizes of a drawn plot in drawing units.
struct PlotStyle {
  float textHeight = 13;  // line height of the label font
  float charWidth = 7;    // its average character width
  int font = 0;           // font index handed to the texts
  // Points per unit of width the line is reduced to (lowest and highest value per column).
  float columnsPerUnit = 1;
};

// The plot of `series` over `view` in a box of width x height: frame, grid, tick labels, axis
// titles, the line (or bars with their values and names), the measuring-range and threshold lines.
Drawing BuildPlotDrawing(const PlotSeries& series, const PlotView& view, float width, float height,
                         const PlotStyle& style);

}  // namespace zep
