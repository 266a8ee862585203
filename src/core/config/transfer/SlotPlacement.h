#pragma once
// Where the items of one table go on the device: an item keeps its device slot when it has one,
// the others take the lowest free slots in table order. The same placement decides the slot
// numbers offered by the setup repair, so both always agree.
#include <vector>

#include "config/ConfigDoc.h"

namespace zep {

constexpr int kDeviceSlotCount = 20;

// One slot (1..slotCount) per item, in table order; 0 for an item that finds no free slot. Slots
// named by items are reserved first; a slot named twice goes to the first item naming it, the
// second is placed like an item without a slot (two items must never overwrite each other).
std::vector<int> PlaceInSlots(const std::vector<int>& deviceSlots, int slotCount = kDeviceSlotCount);

// The placement of one component table of a document (tables 0..4; setups have no slots).
std::vector<int> PlaceTableItems(const CAbstractConfigDoc& doc, TableKind kind);

}  // namespace zep
