#pragma once
// What an import of the chosen rows and columns would add, told before anything is stored: the
// import dialog shows it under its preview.
#include <string>

#include "config/ConfigItem.h"
#include "config/TableImport.h"

namespace zep {

struct ImportCheck {
  bool valid = false;      // the selection itself is valid (OK can be pressed)
  int chosenRows = 0;      // lines in the chosen range that exist
  int addable = 0;         // rows the import would add
  int firstRefusedLine = 0;  // 1-based line of the first row that would be left out, 0 when none
  RowCheck reason;         // the rule that row breaks
  bool reachedMax = false;  // the table would be full before the last chosen row
};

// Runs the import on a copy of the item.
ImportCheck CheckImport(const CTableItem& item, int table, const ImportSelection& selection,
                        const ImportPreview& preview);

// The first line of the chosen range (start and end may be given the wrong way round); 0 when
// the range is not valid.
int FirstChosenLine(const ImportSelection& selection);
// Whether a 1-based line lies inside the chosen range.
bool IsLineChosen(const ImportSelection& selection, int line);

}  // namespace zep
