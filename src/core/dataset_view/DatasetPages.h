#pragma once
// The content pages of the current dataset: the general page (its settings), the values page (SPEC
// and VAL), the safety evaluation page (TAB), the list page (LIST) and the UMTS page (UTAB), with
// the texts a page puts into its own information items.
#include "dataset_view/PageTable.h"

#include <memory>
#include <string>

namespace zep {

class CurrentDataset;
struct ExportFormatParameters;

enum class PageKind { General, Values, Safety, List, Umts, None };

// The "Values" page that shows a dataset type (None for unknown types).
PageKind ValuesPageKind(int typeCode);

std::unique_ptr<PageTable> BuildGeneralPage(const CurrentDataset& current, const ExportFormatParameters& params);
// SPEC rows are computed when asked for; a million values cost no text until shown.
std::unique_ptr<PageTable> BuildValuesPage(const CurrentDataset& current, const ExportFormatParameters& params);
std::unique_ptr<PageTable> BuildSafetyPage(const CurrentDataset& current);
std::unique_ptr<PageTable> BuildListPage(const CurrentDataset& current);
std::unique_ptr<PageTable> BuildUmtsPage(const CurrentDataset& current);

// "1.5 min", "30 s": the list's time resolution as its header item shows it.
std::string ListResolutionText(double seconds);

// The texts the UMTS page puts into its footer items.
struct UmtsFacts {
  std::string noCodes;      // (1, 0)
  std::string algorithm;    // (2, 0)
  std::string tableKind;    // (3, 0)
  std::string extrapolation;  // (0, 3), bold
  std::string fcentLabel, fcentValue;  // (1, 3)
};
UmtsFacts UmtsPageFacts(const CurrentDataset& current);

// The value cell of a measured value: "< " before values under the noise threshold.
std::string MeasuredText(double value, const std::string& unit, bool belowNoise);

}  // namespace zep
