/*
 * Reads the component references out of each setup's text and lists the setups that name
 * components the configuration does not hold, then words that list as one line per setup.
 * FindBrokenSetups reads each setup with ReadSetupReferences and looks each reference up by long
 * name in its group's table.
 */
#include "config/transfer/SetupReferences.h"

#include "app/Strings.h"
#include "base/TextHelpers.h"
#include "config/SetupItem.h"
#include "config/transfer/SetupCheck.h"

namespace zep {
namespace {

// One letter per group in group order; the extra char holds the terminating NUL.
constexpr char kGroupLetters[kSetupGroupCount + 1] = "ACSVN";
constexpr int kServiceGroup = 3;

const char* const kGroupNames[kSetupGroupCount] = {
    "transfer.ComponentAntenna", "transfer.ComponentCable", "transfer.ComponentStandard",
    "transfer.ComponentService", "transfer.ComponentCellName",
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool Holds(const CAbstractConfigDoc& doc, TableKind kind, const std::string& longName) {
  for (const auto& item : doc.GetTable(kind)) {
    auto* tableItem = dynamic_cast<const CTableItem*>(item.get());
    if (tableItem && tableItem->LongName().Value() == longName) return true;
  }
  return false;
}

}  // namespace

std::vector<SetupReference> ReadSetupReferences(const std::string& setupText) {
  std::vector<SetupReference> references;
  for (const std::string& part : SplitFields(setupText, "|")) {
    // A part must be a letter, two digits and a colon, or it is skipped, as is the text before the
    // first '|'. Example: "C07:Old Cable" gives group 1, slot 7, name "Old Cable".
    if (part.size() < 4 || part[3] != ':' || !IsDigit(part[1]) || !IsDigit(part[2])) continue;
    for (int g = 0; g < kSetupGroupCount; ++g) {
      // A letter outside ACSVN matches no group and adds nothing.
      if (part[0] != kGroupLetters[g]) continue;
      references.push_back({g, (part[1] - '0') * 10 + (part[2] - '0'), part.substr(4)});
    }
  }
  return references;
}

std::vector<BrokenSetup> FindBrokenSetups(const CAbstractConfigDoc& doc) {
  const bool hasServiceTables = doc.ItemCount(TableKind::ServiceTables) > 0;
  std::vector<BrokenSetup> broken;
  for (const auto& item : doc.GetTable(TableKind::Setups)) {
    auto* setup = dynamic_cast<const CSetupItem*>(item.get());
    if (!setup) continue;
    BrokenSetup entry{setup->Name().Value(), {}};
    for (SetupReference& reference : ReadSetupReferences(setup->SetupText())) {
      // Slot 0 names no component and 21 one that is not set, so neither can be missing.
      if (reference.slot == 0 || reference.slot == kNotSetSlot) continue;
      if (reference.group == kServiceGroup && !hasServiceTables) continue;
      if (!Holds(doc, SetupGroupTable(reference.group), reference.name)) entry.missing.push_back(std::move(reference));
    }
    // Setups with nothing missing are left out of the list.
    if (!entry.missing.empty()) broken.push_back(std::move(entry));
  }
  return broken;
}

std::string BrokenSetupsText(const std::vector<BrokenSetup>& broken) {
  std::string text;
  for (const BrokenSetup& setup : broken) {
    std::string components;
    for (const SetupReference& reference : setup.missing) {
      if (!components.empty()) components += ", ";
      components += Substitute(LoadString(kGroupNames[reference.group]), {reference.name});
    }
    // Separators go only between entries, so an empty list gives an empty text.
    if (!text.empty()) text += '\n';
    text += Substitute(LoadString("transfer.BrokenSetupLine"), {setup.setupName, components});
  }
  return text;
}

}  // namespace zep
