#pragma once
// The exposure evaluation in the measurement report: each section's table, verdict and notes and
// its plot's limit curve, and the cover's summary of every dataset, highest exposure first. The
// figures and texts are those the window's Exposure page and zep exposure show.
#include <cstddef>
#include <string>
#include <vector>

#include "dataset_view/ExposureView.h"
#include "dataset_view/PlotData.h"
#include "dataset_view/PlotGeometry.h"
#include "exposure/Exposure.h"
#include "exposure/StandardLibrary.h"
#include "report/ReportWriter.h"

namespace zep {

class CDatasetData;

// Whether and against what the report evaluates exposure.
struct ReportExposureChoice {
  bool enabled = false;
  StandardSet offered;   // in the order they are looked up
  std::string standard;  // empty: the one each dataset names
  ExposureOptions options;
};

// One (sub-)dataset's evaluation; `index` and `sub` 0-based.
struct ReportExposureEntry {
  std::size_t index = 0, sub = 0;
  std::string name;  // as the section names the dataset
  ExposureView view;
};

// The dataset against the chosen standard, as the Exposure page builds it.
ExposureView EvaluateForReport(const CDatasetData& data, const ReportExposureChoice& choice);

// The cover's summary: per dataset its total, exposure % and verdict, the highest first; those not
// evaluated last, in their order.
void WriteExposureSummary(const std::vector<ReportExposureEntry>& entries, ReportWriter& out);
// A section's exposure part: the standard and service table, the table with the largest row
// marked, the verdict and the notes.
void WriteExposureSection(const ExposureView& view, ReportWriter& out);
// The limit curve of the view's standard in the plot of `data` (not for bars, as in the window).
void AddLimitCurve(const CDatasetData& data, const ExposureView& view, PlotSeries& series);
// The plot's view. A level over time keeps its own scale when the limit lies far above it (it
// would be flattened to the bottom of the frame); the legend then gives the limit's value.
PlotView ReportPlotView(PlotSeries& series);

}  // namespace zep
