/*
 * Checks that a table snapshot taken from a CConfigDoc puts the table back, including each item's
 * deviceSlot, after the table was edited. It also checks that a snapshot whose record bytes are
 * cut short throws FileFormatError and leaves the table untouched. The last test checks the
 * headers and cell texts that RowListColumns and RowListCells give for an antenna item, under two
 * viewing forms and two antenna property values.
 */
#include <gtest/gtest.h>

#include "config/BinaryStream.h"
#include "config/CableItem.h"
#include "config/ConfigDoc.h"
#include "config/RowListText.h"
#include "config/TableSnapshot.h"

namespace zep {
namespace {

// Builds an antenna item with one calibration point and the given device slot, so the tests can
// see whether slots survive a snapshot round trip.
std::unique_ptr<CConfigItem> Antenna(const std::string& name, int slot) {
  auto item = CreateConfigItem(TableKind::Antennas);
  item->UniqueName().SetValue(name);
  static_cast<CAntennaItem&>(*item).AddPoint(1e6, 20.0);
  static_cast<CTableItem&>(*item).deviceSlot = slot;
  return item;
}

TEST(TableSnapshotTest, RestoreBringsBackItemsAndTheirDeviceSlots) {
  CConfigDoc doc;
  doc.AppendItem(TableKind::Antennas, Antenna("Loop", 4));
  doc.AppendItem(TableKind::Antennas, Antenna("Horn", 0));
  const TableSnapshot before = TakeTableSnapshot(doc, TableKind::Antennas);
  // Removing Loop and adding a new item changes both the count and the order, so a restore that
  // only appended or only overwrote items would fail the checks below.
  doc.RemoveItems(TableKind::Antennas, {0});
  doc.AddNewItem();
  RestoreTableSnapshot(doc, before);
  ASSERT_EQ(doc.ItemCount(TableKind::Antennas), 2);
  EXPECT_EQ(doc.GetItem(TableKind::Antennas, 0)->UniqueName().Value(), "Loop");
  EXPECT_EQ(static_cast<CTableItem*>(doc.GetItem(TableKind::Antennas, 0))->deviceSlot, 4);
  EXPECT_EQ(static_cast<CTableItem*>(doc.GetItem(TableKind::Antennas, 1))->deviceSlot, 0);
}

TEST(TableSnapshotTest, UnreadableRecordsLeaveTheTableAsItWas) {
  CConfigDoc doc;
  doc.AppendItem(TableKind::Antennas, Antenna("Loop", 1));
  TableSnapshot broken = TakeTableSnapshot(doc, TableKind::Antennas);
  // Halving the record bytes cuts the stream mid-record. The table must still hold its one item
  // with slot 1, so the restore cannot empty the table before the read has failed.
  broken.records.resize(broken.records.size() / 2);
  EXPECT_THROW(RestoreTableSnapshot(doc, broken), FileFormatError);
  ASSERT_EQ(doc.ItemCount(TableKind::Antennas), 1);
  EXPECT_EQ(static_cast<CTableItem*>(doc.GetItem(TableKind::Antennas, 0))->deviceSlot, 1);
}

TEST(RowListTextTest, AntennaColumnsFollowPropertyAndViewingForm) {
  auto item = CreateConfigItem(TableKind::Antennas);
  auto& antenna = static_cast<CAntennaItem&>(*item);
  antenna.AddPoint(1e6, 20.0);
  EXPECT_EQ(RowListColumns(antenna, 0, 0), (std::vector<std::string>{"Frequency", "Electric Antenna Factor"}));
  EXPECT_EQ(RowListCells(antenna, 0, 0, 0), (std::vector<std::string>{"1 MHz", "20.00 dB(1/m)"}));
  EXPECT_EQ(RowListColumns(antenna, 0, 1)[1], "Gain (Ref. To Isotropic)");
  // Viewing form 1 shows the same 20 dB(1/m) point as a gain. Setting the property to Current
  // below changes both the header and the unit of that column.
  EXPECT_EQ(RowListCells(antenna, 0, 0, 1)[1], "-49.79 dBi");
  antenna.AntennaProperty().SetIndex(CAntennaItem::Current);
  EXPECT_EQ(RowListColumns(antenna, 0, 1)[1], "Conversion Factor");
  EXPECT_EQ(RowListCells(antenna, 0, 0, 1)[1], "20.00 dBA/V");
  // Only one point was added, so row 1 does not exist and its cells come back empty rather than
  // failing.
  EXPECT_TRUE(RowListCells(antenna, 0, 1, 0).empty());
}

}  // namespace
}  // namespace zep
