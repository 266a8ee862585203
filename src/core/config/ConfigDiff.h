#pragma once
// Comparison of two configuration documents (configurations or libraries), table by table: what a
// send would add, remove, rename, move or change on the meter.
#include <array>
#include <string>
#include <vector>

#include "config/ConfigDoc.h"

namespace zep {

enum class ConfigChangeKind { Added, Removed, Renamed, Moved, Changed };

// One difference; an item with several changed properties or rows gives several entries.
struct ConfigChange {
  TableKind table = TableKind::Antennas;
  ConfigChangeKind kind = ConfigChangeKind::Changed;
  std::string name;          // the item's name in the first document (in the second when added)
  std::string newName;       // renamed: the name in the second document
  int oldPosition = 0;       // 1-based; 0 when added
  int newPosition = 0;       // 1-based; 0 when removed
  std::string detail;        // changed: the property or row ("calibration point 100 MHz 20.00 -> 21.00 dB(1/m)")
  std::string text;          // the whole line for a person
};

struct ConfigChangeCounts {
  int added = 0, removed = 0, renamed = 0, moved = 0, changed = 0;  // changed counts items
  int Total() const { return added + removed + renamed + moved + changed; }
};

struct ConfigComparison {
  std::vector<ConfigChange> changes;  // in table order, then in item order
  std::array<ConfigChangeCounts, kTableKindCount> counts{};
  bool Equal() const { return changes.empty(); }
};

// Items are matched by table and unique name first, then the rest by content (same values under
// another name: renamed). Matched items out of their relative order are reported as moved.
ConfigComparison CompareConfigurations(const CAbstractConfigDoc& from, const CAbstractConfigDoc& to);

// The comparison as JSON text (format "zep-tools-configuration-diff").
std::string ComparisonToJson(const ConfigComparison& comparison);
// "Antennas: 1 changed, 1 added" (empty when the table has no change).
std::string ComparisonCountsText(const ConfigChangeCounts& counts);
// Item counts per table ("Antennas 3, Cables 1, ...").
std::string TableCountsText(const CAbstractConfigDoc& doc);

}  // namespace zep
