#pragma once
// A copy of one table of a document, taken before and after a change so the change can be undone
// and redone: the items' records plus the device slots, which the records do not carry.
#include <string>
#include <vector>

#include "config/ConfigDoc.h"

namespace zep {

struct TableSnapshot {
  TableKind kind = TableKind::Antennas;
  std::string records;       // clipboard layout: count and item records
  std::vector<int> deviceSlots;  // per item, 0 for none
};

TableSnapshot TakeTableSnapshot(const CAbstractConfigDoc& doc, TableKind kind);
// Replaces the table with the snapshot's items and announces ItemsChanged. The document's modified flag
// is left to the caller. Throws FileFormatError when the records cannot be read (the table is then
// left as it was).
void RestoreTableSnapshot(CAbstractConfigDoc& doc, const TableSnapshot& snapshot);

}  // namespace zep
