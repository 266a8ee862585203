#pragma once
// What the plot of the current dataset draws: the spectrum of a SPEC dataset, the time series of a
// LIST dataset, the history of a VAL or UTAB dataset, or the services of a TAB dataset as bars, in
// the unit the pages show; and the min/max reduction that keeps a million points cheap to draw.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace zep {

class CurrentDataset;

enum class PlotKind { None, Spectrum, TimeSeries, History, Bars };

struct PlotSeries {
  PlotKind kind = PlotKind::None;
  std::vector<double> x;  // Hz for a spectrum, seconds from the start otherwise, bar index for bars
  std::vector<double> y;  // in `unit`
  std::vector<unsigned char> marked;  // points flagged below the noise threshold (LIST)
  std::vector<std::string> labels;    // bar names
  std::string unit;                   // unit keyword of y
  std::string startTime;              // "HH:MM:SS" of x = 0 for time axes
  std::optional<double> measRange, threshold;  // horizontal lines of a spectrum
  std::vector<double> limitX, limitY;          // the limit curve of a standard, in `unit`
  std::string limitLabel;                      // its legend entry
};

PlotSeries BuildPlotSeries(const CurrentDataset& current);

// A frequency axis in the prefix that suits its largest value: divisor and unit ("MHz").
struct AxisScale {
  double divisor = 1;
  std::string unit;
};
AxisScale FrequencyAxisScale(double maxHertz);

// One pixel column of a reduced series: the first, lowest, highest and last value that fall in it.
struct ColumnSpan {
  double first, low, high, last;
  bool used = false;
};

// Reduces the points of an ascending x with x0 <= x < x1 to `columns` pixel columns. Drawing a line
// through first, low, high, last of each column looks the same as drawing every point.
std::vector<ColumnSpan> ReduceToColumns(const std::vector<double>& x, const std::vector<double>& y, double x0,
                                        double x1, int columns);

// Index of the point whose x is nearest to `at` (ascending x); none for an empty series.
std::optional<std::size_t> NearestPoint(const std::vector<double>& x, double at);

}  // namespace zep
