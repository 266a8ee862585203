/*
 * Saves one table as clipboard records plus a parallel list of device slots, and rebuilds the
 * table from them. The slot list is indexed like the records, so a restore reapplies each slot by
 * position.
 */
#include "config/TableSnapshot.h"

#include "config/ConfigFile.h"

namespace zep {

TableSnapshot TakeTableSnapshot(const CAbstractConfigDoc& doc, TableKind kind) {
  TableSnapshot snapshot;
  snapshot.kind = kind;
  std::vector<const CConfigItem*> items;
  for (const auto& item : doc.GetTable(kind)) {
    items.push_back(item.get());
    const auto* tableItem = dynamic_cast<const CTableItem*>(item.get());
    snapshot.deviceSlots.push_back(tableItem ? tableItem->deviceSlot : 0);
  }
  snapshot.records = WriteClipboardBytes(items);
  return snapshot;
}

void RestoreTableSnapshot(CAbstractConfigDoc& doc, const TableSnapshot& snapshot) {
  auto items = ReadClipboardBytes(snapshot.kind, snapshot.records);
  doc.ClearTable(snapshot.kind);
  for (size_t i = 0; i < items.size(); ++i) {
    if (auto* tableItem = dynamic_cast<CTableItem*>(items[i].get()))
      tableItem->deviceSlot = i < snapshot.deviceSlots.size() ? snapshot.deviceSlots[i] : 0;
    doc.AppendItem(snapshot.kind, std::move(items[i]));
  }
  doc.UpdateAllViews(UpdateHint::ItemsChanged);
}

}  // namespace zep
