/*
 * Implements the table editing rules of the configuration window as free functions over the
 * document. MoveBlock relies on CanMoveBlock, then clones the selected items, removes them and
 * inserts the clones one row further. The drop helpers take only flags, and EmptyBeforeTransfer
 * clears every table at once.
 */
#include "config/TableEditing.h"

#include <memory>
#include <utility>

namespace zep {

bool CanMoveBlock(const std::vector<int>& rows, int rowCount, bool up) {
  if (rows.empty()) return false;
  // The rows are taken as ascending: {2,3,4} gives 4-2+1 = 3, one block; {2,4} gives 3 against a
  // size of 2 and fails.
  if (rows.back() - rows.front() + 1 != static_cast<int>(rows.size())) return false;  // two blocks
  return up ? rows.front() > 0 : rows.back() < rowCount - 1;
}

bool MoveBlock(CAbstractConfigDoc& doc, TableKind kind, const std::vector<int>& rows, bool up) {
  if (!CanMoveBlock(rows, doc.ItemCount(kind), up)) return false;
  std::vector<std::unique_ptr<CConfigItem>> clones;
  // The clones are made before RemoveItems, so the copies exist once the originals are gone.
  for (int row : rows) clones.push_back(doc.GetItem(kind, row)->Clone());
  // The position is taken against the table after removal. Moving {2,3} down in six rows gives 3;
  // after removing them, inserting at 3 places them after the former row 4.
  const int position = up ? rows.front() - 1 : rows.front() + 1;
  doc.RemoveItems(kind, rows);
  doc.InsertItems(kind, position, std::move(clones));
  return true;
}

bool CanInsertInto(const CAbstractConfigDoc& doc, TableKind kind) { return !doc.IsReadOnly() && !doc.IsTableFull(kind); }

bool DropMoves(bool ctrl, bool fromOtherPane, bool sourceWritable) { return !ctrl && fromOtherPane && sourceWritable; }

bool DropAllowed(bool ctrl, bool samePane) { return ctrl || !samePane; }

bool EmptyBeforeTransfer(CAbstractConfigDoc& doc) {
  // With every table already empty nothing is cleared, the document stays unmodified and views get
  // no update.
  if (!doc.IsAnyTableNonEmpty()) return false;
  for (TableKind kind : kAllTableKinds) doc.ClearTable(kind);
  doc.SetModifiedFlag();
  doc.UpdateAllViews(UpdateHint::DocumentOpened);
  return true;
}

}  // namespace zep
