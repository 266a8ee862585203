#pragma once
// The information items of the page host's two strips: which items a page places where, the texts
// of the items that work them out from the dataset, and the column layout rule of a strip.
#include "dataset_view/DatasetPages.h"

#include <string>
#include <vector>

namespace zep {

class CDatasetData;

enum class ItemKind { LabelValue, Text, BoldText, Axis, Overdrive, Standard, Averaging };

struct ItemPlacement {
  ItemKind kind;
  int row, column;
  bool header;  // header strip; else the footer strip
};

// The items of `page` for a dataset of type `typeCode`, header items first, in array order.
std::vector<ItemPlacement> PagePlacements(PageKind page, int typeCode);

struct LabelValue {
  std::string label, value;
};

// "X-Axis", "Y-Axis", "Z-Axis", "Isotropic Result" or nothing.
std::string AxisText(const CDatasetData& data);
// "OVERDRIVE" when the data object's overdrive flag is "OV" (SPEC, TAB, UTAB, VAL).
std::string OverdriveText(const CDatasetData& data);
// "Standard:" and the standard name when the recorded unit is "%" and the name is not blank.
LabelValue StandardTexts(const CDatasetData& data);
// "AVG: ..." / "100 %" or "uncompleted", "No. of SAVG:" / count, or nothing.
LabelValue AveragingTexts(const CDatasetData& data);

// Header strip: icon column 0 and columns 1..6, stretch column 1; footer: columns 0..7, stretch 2, 5.
constexpr int kHeaderColumns = 7;
constexpr int kFooterColumns = 8;
constexpr int kHeaderMinRows = 4;
constexpr int kEmptyColumnWidth = 30;
bool IsStretchColumn(bool header, int column);
bool IsValueColumn(bool header, int column);  // right-aligned

// Column widths of a strip: the icon column (header strip) gets `iconWidth`; an empty non-stretch
// column 30; another non-stretch column its best-fit width; the stretch columns share what is left
// of `clientWidth` equally, never below 0.
std::vector<int> StripColumnWidths(bool header, const std::vector<int>& fitWidths, const std::vector<bool>& empty,
                                   int clientWidth, int iconWidth);

}  // namespace zep
