#pragma once
// The components a setup names, read from its text before a send: a setup that names a component
// the configuration does not hold would only be found by the meter's check after every table has
// been written, too late to leave the meter as it was.
#include <string>
#include <vector>

#include "config/ConfigDoc.h"

namespace zep {

// One component reference in a setup text: "|A01:Name" (group letter A, C, S, V, N, the slot as
// two digits, the long name). Slot 0 names no component, 21 one that is not set.
struct SetupReference {
  int group = 0;  // antenna, cable, standard, service table, cell name table
  int slot = 0;
  std::string name;
};
std::vector<SetupReference> ReadSetupReferences(const std::string& setupText);

// A setup and the components it names that the configuration does not hold.
struct BrokenSetup {
  std::string setupName;
  std::vector<SetupReference> missing;
};
// Setups in table order. A component counts as held when an item of its table has its long name,
// in whatever slot (the meter answers "MOVED" and keeps the setup); a missing service table does
// not count in a configuration without service tables, as in the meter's check.
std::vector<BrokenSetup> FindBrokenSetups(const CAbstractConfigDoc& doc);

// One line per setup: "Setup "Roof": cable "Old Cable", standard "Site Limit"".
std::string BrokenSetupsText(const std::vector<BrokenSetup>& broken);

}  // namespace zep
