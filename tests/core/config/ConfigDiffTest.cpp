/*
 * Checks CompareConfigurations, which reports the differences between two configuration documents
 * as lines of text, per-table counts and JSON. Each case fills two documents the same way with
 * Fill, changes the second and expects the exact lines in order; an empty list means the two
 * compare equal. One case shows that a library document can be compared against a configuration
 * document.
 */
#include <gtest/gtest.h>

#include <functional>

#include "config/CableItem.h"
#include "config/ConfigDiff.h"
#include "config/SetupItem.h"
#include "config/StandardItem.h"

namespace zep {
namespace {

// A small configuration: two antennas, a standard with E-field rows only, two setups.
void Fill(CAbstractConfigDoc& doc) {
  auto loop = std::make_unique<CAntennaItem>();
  loop->LongName().SetValue("Loop");
  loop->AddPoint(100e6, 20.0);
  loop->AddPoint(200e6, 22.5);
  doc.AppendItem(TableKind::Antennas, std::move(loop));
  auto dipole = std::make_unique<CAntennaItem>();
  dipole->LongName().SetValue("Dipole");
  dipole->AddPoint(1e9, 30.0);
  dipole->AddPoint(2e9, 31.0);
  doc.AppendItem(TableKind::Antennas, std::move(dipole));
  auto standard = std::make_unique<CStandardItem>();
  standard->LongName().SetValue("ICNIRP");
  standard->AddRow(0, 10e6, 28.0, 0);
  standard->AddRow(0, 400e6, 61.0, 0);
  doc.AppendItem(TableKind::Standards, std::move(standard));
  for (const char* name : {"Roof", "Office"}) {
    auto setup = std::make_unique<CSetupItem>();
    setup->Name().SetValue(name);
    setup->SetSetupText(std::string("SPEC ") + name);
    doc.AppendItem(TableKind::Setups, std::move(setup));
  }
}

// Casts without a check, so i must index an existing antenna.
CAntennaItem& Antenna(CAbstractConfigDoc& doc, int i) { return static_cast<CAntennaItem&>(*doc.GetItem(TableKind::Antennas, i)); }

struct DiffCase {
  const char* name;
  std::function<void(CAbstractConfigDoc&)> change;
  std::vector<std::string> lines;
  // When set, the changed side is a CLibraryDoc rather than a CConfigDoc.
  bool libraryAgainstConfig = false;
};

TEST(ConfigDiffTest, CasesTableByTable) {
  const std::vector<DiffCase> cases = {
      {"nothing changed", [](CAbstractConfigDoc&) {}, {}},
      {"calibration point changed", [](CAbstractConfigDoc& d) { Antenna(d, 0).ChangePoint(0, 100e6, 21.0); },
       {"Antenna 'Loop': calibration point 100 MHz 20.00 -> 21.00 dB(1/m)"}},
      {"item renamed", [](CAbstractConfigDoc& d) { Antenna(d, 1).LongName().SetValue("Dipole 2"); },
       {"Antenna 'Dipole' renamed to 'Dipole 2'"}},
      {"two items swapped", [](CAbstractConfigDoc& d) { d.MoveItem(TableKind::Antennas, 1, 0); },
       {"Antenna 'Loop' moved from position 1 to 2"}},
      {"setup removed", [](CAbstractConfigDoc& d) { d.RemoveItems(TableKind::Setups, {0}); }, {"Setup 'Roof' removed"}},
      {"H-field table added",
       [](CAbstractConfigDoc& d) {
         // Row table 1 is the H-field one, per the expected line; two rows added to an empty table
         // are reported as a single table added, with its row count.
         auto& s = static_cast<CStandardItem&>(*d.GetItem(TableKind::Standards, 0));
         s.AddRow(1, 10e6, 0.073f, 0);
         s.AddRow(1, 400e6, 0.16f, 0);
       },
       {"Standard 'ICNIRP': H-Field table added (2 rows)"}},
      {"point added and removed, item added",
       [](CAbstractConfigDoc& d) {
         // The expected lines list the field change first, then removed points before added ones,
         // and the new item last.
         Antenna(d, 1).SetPoints({{1e9, 30.0}, {3e9, 33.0}});
         Antenna(d, 1).DeriveFrequencyRange();
         auto extra = std::make_unique<CAntennaItem>();
         extra->LongName().SetValue("Horn");
         d.AppendItem(TableKind::Antennas, std::move(extra));
       },
       {"Antenna 'Dipole': Fmax '2 GHz' -> '3 GHz'", "Antenna 'Dipole': calibration point 2 GHz 31.00 dB(1/m) removed",
        "Antenna 'Dipole': calibration point 3 GHz 33.00 dB(1/m) added", "Antenna 'Horn' added"}},
      {"library against configuration", [](CAbstractConfigDoc& d) { d.RemoveItems(TableKind::Setups, {1}); },
       {"Setup 'Office' removed"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CConfigDoc before;
    CLibraryDoc library;
    CConfigDoc config;
    Fill(before);
    // The cast gives both branches of the conditional the same abstract base type.
    CAbstractConfigDoc& after = c.libraryAgainstConfig ? static_cast<CAbstractConfigDoc&>(library) : config;
    Fill(after);
    c.change(after);
    ConfigComparison result = CompareConfigurations(before, after);
    std::vector<std::string> lines;
    for (const auto& change : result.changes) lines.push_back(change.text);
    EXPECT_EQ(lines, c.lines);
    // Equal is tied to the line list, so a comparison that reports no lines must also call itself
    // equal, and the reverse.
    EXPECT_EQ(result.Equal(), c.lines.empty());
  }
}

TEST(ConfigDiffTest, CountsPerTableAndJson) {
  CConfigDoc a, b;
  Fill(a);
  Fill(b);
  Antenna(b, 0).ChangePoint(1, 200e6, 23.0);
  Antenna(b, 0).Mnol().SetValue(-10);
  b.RemoveItems(TableKind::Setups, {0});
  ConfigComparison result = CompareConfigurations(a, b);
  // Two edits to antenna 0, a point and Mnol, yield two lines but count as one changed item.
  EXPECT_EQ(result.counts[0].changed, 1);  // one item, two lines
  // Removing setup 0 is counted in counts[5].
  EXPECT_EQ(result.counts[5].removed, 1);
  EXPECT_EQ(ComparisonCountsText(result.counts[0]), "1 changed");
  std::string json = ComparisonToJson(result);
  EXPECT_NE(json.find("\"equal\": false"), std::string::npos);
  // Only these two fragments are checked, so key order and spacing are not fixed by this test.
  EXPECT_NE(json.find("\"kind\": \"removed\""), std::string::npos);
}

}  // namespace
}  // namespace zep
