/*
 * Tests the table editing rules: moving a selected block of rows, when inserting is allowed,
 * whether a drop moves or copies, and emptying a document before a transfer. The helpers build
 * named cable items with a device slot and list the cable names in table order.
 */
#include <gtest/gtest.h>

#include "config/ConfigDoc.h"
#include "config/TableEditing.h"

namespace zep {
namespace {

std::unique_ptr<CConfigItem> Cable(const std::string& name, int slot) {
  auto item = CreateConfigItem(TableKind::Cables);
  item->UniqueName().SetValue(name);
  // deviceSlot belongs to CTableItem, so reaching it from the created item needs the cast.
  static_cast<CTableItem&>(*item).deviceSlot = slot;
  return item;
}

std::vector<std::string> Names(const CConfigDoc& doc) {
  std::vector<std::string> names;
  for (int i = 0; i < doc.ItemCount(TableKind::Cables); ++i) names.push_back(doc.GetItem(TableKind::Cables, i)->UniqueName().Value());
  return names;
}

// rows are the selected indices in a table of 4. Nothing selected, a block at the edge it would
// move past, or a selection with gaps such as {1, 3} cannot move. A contiguous block with room,
// such as {1, 2} going up, can.
TEST(TableEditing, OnlyOneBlockAwayFromTheEndMoves) {
  const struct {
    std::vector<int> rows;
    bool up;
    bool movable;
  } cases[] = {
      {{}, true, false},     {{0}, true, false},    {{1}, true, true},      {{3}, false, false},
      {{2}, false, true},    {{1, 2}, true, true},  {{1, 3}, true, false},  {{2, 3}, false, false},
      {{0, 1, 2, 3}, true, false}};
  for (const auto& c : cases) EXPECT_EQ(CanMoveBlock(c.rows, 4, c.up), c.movable) << c.rows.size() << (c.up ? " up" : " down");
}

TEST(TableEditing, MovedBlockKeepsItsOrderAndLosesItsDeviceSlots) {
  CConfigDoc doc;
  for (const char* name : {"A", "B", "C", "D"}) doc.AppendItem(TableKind::Cables, Cable(name, 3));
  // Moving B and C up passes them over A, giving B C A D. The moved items' slots become 0, while
  // A, which only shifted, keeps 3.
  ASSERT_TRUE(MoveBlock(doc, TableKind::Cables, {1, 2}, true));
  EXPECT_EQ(Names(doc), (std::vector<std::string>{"B", "C", "A", "D"}));
  EXPECT_EQ(static_cast<CTableItem*>(doc.GetItem(TableKind::Cables, 0))->deviceSlot, 0);
  EXPECT_EQ(static_cast<CTableItem*>(doc.GetItem(TableKind::Cables, 2))->deviceSlot, 3);
  ASSERT_TRUE(MoveBlock(doc, TableKind::Cables, {0, 1}, false));
  EXPECT_EQ(Names(doc), (std::vector<std::string>{"A", "B", "C", "D"}));
  // The last row cannot move down; the call returns false and the order stays as it was.
  EXPECT_FALSE(MoveBlock(doc, TableKind::Cables, {3}, false));
  EXPECT_EQ(Names(doc), (std::vector<std::string>{"A", "B", "C", "D"}));
}

// Inserting needs a table that is both writable and not yet full.
TEST(TableEditing, InsertNeedsAWritableTableWithRoom) {
  CConfigDoc doc;
  EXPECT_TRUE(CanInsertInto(doc, TableKind::Cables));
  doc.SetReadOnly(true);
  EXPECT_FALSE(CanInsertInto(doc, TableKind::Cables));
  doc.SetReadOnly(false);
  while (!doc.IsTableFull(TableKind::Cables)) doc.AppendItem(TableKind::Cables, Cable("x", 0));
  EXPECT_FALSE(CanInsertInto(doc, TableKind::Cables));
}

TEST(TableEditing, DropsMoveOnlyBetweenPanesWithoutCtrl) {
  EXPECT_TRUE(DropMoves(false, true, true));
  EXPECT_FALSE(DropMoves(true, true, true));     // Ctrl copies
  EXPECT_FALSE(DropMoves(false, false, true));   // within one pane
  EXPECT_FALSE(DropMoves(false, true, false));   // the source cannot give them up
  EXPECT_FALSE(DropAllowed(false, true));
  EXPECT_TRUE(DropAllowed(true, true));
  EXPECT_TRUE(DropAllowed(false, false));
}

// The return value tells whether anything was removed, and only then is the document marked
// modified.
TEST(TableEditing, EmptyingBeforeATransferMarksTheDocumentOnlyWhenSomethingWasThere) {
  CConfigDoc doc;
  EXPECT_FALSE(EmptyBeforeTransfer(doc));
  EXPECT_FALSE(doc.IsModified());
  doc.AppendItem(TableKind::Cables, Cable("A", 1));
  EXPECT_TRUE(EmptyBeforeTransfer(doc));
  EXPECT_FALSE(doc.IsAnyTableNonEmpty());
  EXPECT_TRUE(doc.IsModified());
}

}  // namespace
}  // namespace zep
