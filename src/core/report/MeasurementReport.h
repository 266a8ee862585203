#pragma once
// The measurement report: a cover with the job's details, the read-out summary, then a section per
// chosen dataset with its settings, its plot and its values.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "report/ReadoutReport.h"
#include "report/ReportExposure.h"
#include "report/ReportWriter.h"

namespace zep {

class CDatasetTree;

// The job's details the user fills in once per job.
struct ReportCover {
  std::string company, project, site, address, operatorName, remarks;
  std::string logo;  // an SVG or PNG file; none when empty
};

// The last cover the window stored; SaveReportCover answers false when the settings cannot be written.
ReportCover LoadReportCover();
bool SaveReportCover(const ReportCover& cover);
// A cover file: a JSON object with the keys "company", "project", "site", "address", "operator",
// "remarks" (and "logo"), all texts; keys left out keep the values of `cover`. False with `error`
// set when the text is no such object.
bool ParseReportCover(std::string_view json, ReportCover& cover, std::string& error);

// Leaves out a cover logo too large to be drawn: false, with `warning` saying why, when it did.
bool BoundCoverLogo(ReportCover& cover, std::string& warning);

enum class ReportValues { All, Page, None };

struct MeasurementReportOptions {
  ReportCover cover;
  std::vector<std::size_t> datasets;  // 0-based indexes into the first device; empty: all
  bool plots = true;
  ReportValues values = ReportValues::Page;
  // Off: no exposure in the report.
  ReportExposureChoice exposure;
};

std::string MeasurementReportTitle();
// The body of the report, between Start and End.
void WriteMeasurementReport(const CDatasetTree& store, const ReadoutReportDevice& device,
                            const MeasurementReportOptions& options, ReportWriter& out);

// The plot's box on the page (0.1 mm) and the label sizes it is drawn with.
constexpr int kReportPlotWidth = 1850, kReportPlotHeight = 700, kReportBarsHeight = 550;

}  // namespace zep
