#pragma once
// The read-out reports of `zep report --readout`, for other commands that report datasets the same
// way (the archive): the options, the body and the PDF written through the renderer.
#include <CLI/CLI.hpp>

#include <functional>
#include <string>

#include "report/MeasurementReport.h"

namespace zep {
class ReportScript;
}  // namespace zep

namespace zep::cli {

// What a read-out report holds.
struct ReportBodyChoice {
  bool details = false;
  bool measurement = false;
  std::string cover;
  std::string values = "page";
  std::string paper = "a4";
  std::string standard, standards;  // the exposure evaluation: off when both are empty
  std::string archive;              // where a kept configuration (--standards history:ID) is read
  ReportCover coverTexts;
  ReportExposureChoice exposure;
};

// Adds --details, --measurement, --cover, --values, --paper, --standard and --standards; `needs`, when given, is the option
// both report kinds require.
void AddReportBodyOptions(CLI::App& command, ReportBodyChoice& choice, CLI::Option* needs);
// Reads the cover (the stored texts, then the cover file's) and the standards before any other
// work; false after a message on stderr.
bool PrepareReportBody(ReportBodyChoice& choice, const char* command);
// The title and body of the summary (with --details its dataset pages) or the measurement report.
void WriteReadoutBody(const CDatasetTree& store, const ReadoutReportDevice& device, const ReportBodyChoice& choice,
                      ReportScript& script);
// Writes the PDF: the target is checked first (a name that cannot be written fails before any
// work), then `fill` records the report and answers an exit status. Nothing is written when it
// records nothing; a written report keeps the status `fill` answered.
int WriteReportPdf(const std::string& pdf, bool overwrite, const std::string& paper,
                   const std::function<int(ReportScript&)>& fill);

}  // namespace zep::cli
