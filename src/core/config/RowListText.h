#pragma once
// The texts of an item's row lists as the item editor and the printout show them: column captions
// and one text per cell.
#include <string>
#include <vector>

#include "config/ConfigItem.h"

namespace zep {

// Column captions of row table `table`; `viewingType` is the "Antenna Viewing Type" (0 factor
// form, 1 gain form) and matters for antennas only.
std::vector<std::string> RowListColumns(const CConfigItem& item, int table, int viewingType);
// The cell texts of one row, in column order; empty for a row outside the table.
std::vector<std::string> RowListCells(const CConfigItem& item, int table, int row, int viewingType);

}  // namespace zep
