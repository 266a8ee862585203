/*
 * Gives each table item a device slot in two passes: first the slots the items ask for, then the
 * lowest free slots in table order for the rest.
 */
#include "config/transfer/SlotPlacement.h"

namespace zep {

std::vector<int> PlaceInSlots(const std::vector<int>& deviceSlots, int slotCount) {
  std::vector<int> placed(deviceSlots.size(), 0);
  // One flag per slot 1..slotCount with index 0 unused; a non-positive count leaves every item at
  // 0.
  std::vector<bool> taken(static_cast<size_t>(slotCount > 0 ? slotCount : 0) + 1, false);
  for (size_t i = 0; i < deviceSlots.size(); ++i) {
    int slot = deviceSlots[i];
    if (slot >= 1 && slot <= slotCount && !taken[static_cast<size_t>(slot)]) {
      taken[static_cast<size_t>(slot)] = true;
      placed[i] = slot;
    }
  }
  int next = 1;
  // Example with 20 slots: requests {3, 0, 3, 25} give {3, 1, 2, 4}.
  for (size_t i = 0; i < deviceSlots.size(); ++i) {
    if (placed[i] != 0) continue;
    while (next <= slotCount && taken[static_cast<size_t>(next)]) ++next;
    // Once every slot is taken, the remaining items stay at 0.
    if (next > slotCount) break;
    taken[static_cast<size_t>(next)] = true;
    placed[i] = next;
  }
  return placed;
}

std::vector<int> PlaceTableItems(const CAbstractConfigDoc& doc, TableKind kind) {
  std::vector<int> slots;
  for (const auto& item : doc.GetTable(kind)) {
    auto* tableItem = dynamic_cast<const CTableItem*>(item.get());
    // An entry that is no table item asks for no slot but is still placed.
    slots.push_back(tableItem ? tableItem->deviceSlot : 0);
  }
  return PlaceInSlots(slots);
}

}  // namespace zep
