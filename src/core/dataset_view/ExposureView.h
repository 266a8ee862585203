#pragma once
// The "Exposure" page of the current dataset and the limit curve of its plot: the dataset against
// the standard chosen for it (by default the one it names), as the page's table and notes.
#include "dataset_view/PageTable.h"
#include "exposure/Exposure.h"
#include "exposure/StandardLibrary.h"

#include <memory>
#include <string>
#include <vector>

namespace zep {

class CurrentDataset;
class CDatasetData;

struct ExposureView {
  const StandardSet::Entry* standard = nullptr;    // none when no standard of that name is offered
  const StandardSet::Services* services = nullptr;
  ExposureResult result;
  std::unique_ptr<PageTable> table;  // the rows, Others and Total; the largest row and the total bold
  std::vector<std::string> facts;    // the standard and service table with their sources, the verdict
  std::vector<std::string> notes;
};

// `chosen` empty: the standard the dataset names.
ExposureView BuildExposureView(const CDatasetData& data, const StandardSet& offered, const std::string& chosen,
                               const ExposureOptions& options);

// The limit of a standard over a plot's x range in the plot's unit (`shownUnit`; empty: the
// dataset's): the curve over a spectrum's span, or a level line at Fcent for values over time.
// Empty for units that are not field strengths.
struct LimitCurve {
  std::vector<double> x, y;
};
LimitCurve BuildLimitCurve(const CDatasetData& data, const ExposureStandard& standard, double x0, double x1,
                           const std::string& shownUnit = {}, int points = 400);

}  // namespace zep
