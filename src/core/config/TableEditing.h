#pragma once
// The editing rules of a configuration table that the configuration window applies: moving a block
// of rows, where items may be inserted or dropped, and emptying the tables before a transfer.
#include <vector>

#include "config/ConfigDoc.h"

namespace zep {

// The selected rows (ascending) move one row up or down: they form one block, and the block does
// not already stand at that end of a table of `rowCount` rows.
bool CanMoveBlock(const std::vector<int>& rows, int rowCount, bool up);
// Moves the block one row. The block is replaced by clones, which is why moved items lose their
// device slots. False when the block cannot move.
bool MoveBlock(CAbstractConfigDoc& doc, TableKind kind, const std::vector<int>& rows, bool up);

// Items may go into the table (paste, drop, copy from the other document): the document is
// writable and the table has room.
bool CanInsertInto(const CAbstractConfigDoc& doc, TableKind kind);
// A drop from `fromOtherPane` without Ctrl moves the items, unless the source cannot give them up.
// With Ctrl, or within one pane, it copies.
bool DropMoves(bool ctrl, bool fromOtherPane, bool sourceWritable);
// Without Ctrl, items do not go back into the pane they came from.
bool DropAllowed(bool ctrl, bool samePane);

// Empties every table before a transfer from the device fills them; announces DocumentOpened and
// marks the document modified when anything was there. True when something was removed.
bool EmptyBeforeTransfer(CAbstractConfigDoc& doc);

}  // namespace zep
