// The configuration report and the read-out summary as calls on the engine.
#include <gtest/gtest.h>

#include <algorithm>

#include "ReportTestSupport.h"
#include "app/DateText.h"
#include "app/Version.h"
#include "config/CableItem.h"
#include "config/CellNameTableItem.h"
#include "config/ConfigDoc.h"
#include "config/ServiceTableItem.h"
#include "config/SetupItem.h"
#include "config/StandardItem.h"
#include "datalog/DatasetTree.h"
#include "report/ConfigReport.h"
#include "report/ReadoutReport.h"
#include "report/ReportScript.h"

namespace zep {
namespace {

using test::CallLog;
using Calls = std::vector<std::string>;

// Linear search for one exact call string anywhere in the log; the order of calls is not checked.
bool Has(const Calls& calls, const std::string& call) { return std::find(calls.begin(), calls.end(), call) != calls.end(); }

// The cable has names and a calibration date but no points, so its Fmin and Fmax cells stay empty
// until a test adds points and derives the range.
std::unique_ptr<CCableItem> MakeCable() {
  auto cable = std::make_unique<CCableItem>();
  cable->LongName().SetValue("Cable A");
  cable->Manufacturer().SetValue("Maker");
  cable->DeviceName().SetValue("Dev");
  cable->TypeNo().SetValue("T1");
  cable->SerialNo().SetValue("S1");
  cable->CalibrationDate().Set(7, 3, 7);
  return cable;
}

// An empty library still writes all six numbered headings, each inside the same repeated run of
// calls, and nothing else. The title is chosen by document type: library or device configuration.
TEST(ConfigReport, EmptyLibraryHasTheSixHeadingsBetweenLines) {
  CLibraryDoc library;
  CallLog log;
  WriteConfigReport(library, log);
  const Calls expected = {"L", "R", "T 1 1", "C0 1. Antennas",
                          "R", "L", "R", "T 1 1", "C0 2. Cables",
                          "R", "L", "R", "T 1 1", "C0 3. Standards",
                          "R", "L", "R", "T 1 1", "C0 4. Service Tables",
                          "R", "L", "R", "T 1 1", "C0 5. Cell Name Tables",
                          "R", "L", "R", "T 1 1", "C0 6. Setups",
                          "R", "L"};
  EXPECT_EQ(log.calls, expected);
  EXPECT_EQ(ConfigReportTitle(library), "ZEP-Tools Library");
  CConfigDoc config;
  EXPECT_EQ(ConfigReportTitle(config), "ZEP-Tools Device Configuration");
}

// With no points there is no Calibration Points table. The date table's Fmin and Fmax cells are
// written empty ("C1 ", "C2 "). Set(7, 3, 7) prints as 07.03.07.
TEST(ConfigReport, CableWithoutPointsPrintsNameAndTwoSmallTablesOnly) {
  auto cable = MakeCable();
  CallLog log;
  PrintItem(*cable, log, 0);
  const Calls expected = {"R", "T 4 4", "C0 Cable A",
                          "R", "T 1 2|Manufacturer:20:0|Device Name:20:0|Type No.:20:0|Serial No.:20:0",
                          "C0 Maker", "C1 Dev", "C2 T1", "C3 S1",
                          "R", "R", "T 1 2|Calibration Date:20:0|Fmin:20:0|Fmax:20:0",
                          "C0 07.03.07", "C1 ", "C2 ",
                          "R"};
  EXPECT_EQ(log.calls, expected);
}

TEST(ConfigReport, CablePointsFollowTheirCaption) {
  auto cable = MakeCable();
  // DeriveFrequencyRange must follow SetPoints: it fills Fmin and Fmax from the points, so 100 kHz
  // and 935.2 MHz appear in the date table as well as in the points table.
  cable->SetPoints({{100e3, 1.5}, {935.2e6, -2.5}});
  cable->DeriveFrequencyRange();
  CallLog log;
  PrintItem(*cable, log, 0);
  // The points table ends the item's calls. Its caption, column definition and two rows of three
  // calls each make up the last ten calls.
  const Calls tail(log.calls.end() - 10, log.calls.end());
  const Calls expected = {"R", "T 1 1", "C0 Calibration Points", "T 1 2|Frequency:20:0|Attenuation Factor:30:0",
                          "C0 100 kHz", "C1 1.50 dB", "R", "C0 935.2 MHz", "C1 -2.50 dB", "R"};
  EXPECT_EQ(tail, expected);
  EXPECT_TRUE(Has(log.calls, "C1 100 kHz")) << "Fmin";
  EXPECT_TRUE(Has(log.calls, "C2 935.2 MHz")) << "Fmax";
}

// The factor column's caption and unit come from property and viewing type. E-Field with viewing
// type 0 gives the antenna factor in dB(1/m). Viewing type 1 gives gain in dBi for E-Field and
// H-Field. Current gives the conversion factor under both viewing types.
TEST(ConfigReport, AntennaFactorColumnFollowsPropertyAndViewingType) {
  struct Case {
    int property, viewingType;
    std::string caption, unit;
  };
  const Case cases[] = {
      {CAntennaItem::EField, 0, "Electric Antenna Factor", "dB(1/m)"},
      {CAntennaItem::EField, 1, "Gain (Ref. To Isotropic)", "dBi"},
      {CAntennaItem::HField, 1, "Gain (Ref. To Isotropic)", "dBi"},
      {CAntennaItem::Current, 0, "Conversion Factor", "dBA/V"},
      {CAntennaItem::Current, 1, "Conversion Factor", "dBA/V"},
  };
  for (const Case& c : cases) {
    CAntennaItem antenna;
    antenna.LongName().SetValue("Probe");
    antenna.AntennaProperty().SetIndex(c.property);
    antenna.Mnol().SetValue(-20);
    antenna.SetPoints({{1e9, 30.0}});
    CallLog log;
    PrintItem(antenna, log, c.viewingType);
    const std::string keyword = antenna.AntennaProperty().ToText();
    EXPECT_TRUE(Has(log.calls, "T 1 2|Property:20:0|MNOL:20:0|Channels:20:0"));
    EXPECT_TRUE(Has(log.calls, "C0 " + keyword));
    EXPECT_TRUE(Has(log.calls, "C1 -20.00 dBm"));
    EXPECT_TRUE(Has(log.calls, "T 1 2|Frequency:15:0|" + c.caption + ":30:0")) << c.caption;
    // For dBi, the expected text is computed with ConvertGainFactor at 1 GHz rather than written
    // out, so the test follows that conversion. Every other case prints the stored 30 as 30.00.
    const double shown = c.unit == "dBi" ? antenna.ConvertGainFactor(1e9, 30.0) : 30.0;
    char value[32];
    std::snprintf(value, sizeof value, "%.2f", shown);
    // The point row is the last but one entry: the value cell is at size-2 and the frequency cell
    // "1 GHz" at size-3.
    EXPECT_EQ(log.calls[log.calls.size() - 2], "C1 " + std::string(value) + " " + c.unit) << c.caption;
    EXPECT_EQ(log.calls[log.calls.size() - 3], "C0 1 GHz");
  }
}

// Only the E-Field table has rows, so it is the only field table printed. Its numbers keep their
// own precision: 28 V/m, steepness 0.5 and 0, with no fixed decimals.
TEST(ConfigReport, StandardPrintsOnlyTheFieldTablesThatHaveRows) {
  CStandardItem standard;
  standard.LongName().SetValue("ICNIRP");
  standard.AddRow(CStandardItem::EFieldTable, 10e6, 28, 0.5);
  standard.AddRow(CStandardItem::EFieldTable, 400e6, 61, 0);
  CallLog log;
  PrintItem(standard, log, 0);
  const Calls expected = {"R", "T 4 4", "C0 ICNIRP",
                          "R", "T 1 1", "C0 E-Field", "T 1 2|Frequency:15:0|Value:15:0|Steepness:15:0",
                          "C0 10 MHz", "C1 28 V/m", "C2 0.5", "R",
                          "C0 400 MHz", "C1 61 V/m", "C2 0", "R"};
  EXPECT_EQ(log.calls, expected);
}

TEST(ConfigReport, ServiceCellAndSetupItems) {
  CServiceTableItem services;
  services.LongName().SetValue("GSM");
  services.AddRow(935e6, 960e6, "GSM 900");
  CCellNameTableItem cells;
  cells.LongName().SetValue("Cells");
  cells.AddRow(17, "Tower");
  CCellNameTableItem noCells;
  noCells.LongName().SetValue("None");
  CSetupItem setup, standard;
  setup.Name().SetValue("default");
  standard.Name().SetValue("Default");
  standard.Date().Set(7, 3, 7);
  standard.Time().Set(14, 5, 30);

  CallLog log;
  PrintItem(services, log, 0);
  EXPECT_EQ(log.calls, (Calls{"R", "T 4 4", "C0 GSM", "R", "T 1 1", "C0 Service",
                              "T 1 2|Lower Frequency:30:0|Upper Frequency:30:0|Name:30:0", "C0 935 MHz", "C1 960 MHz",
                              "C2 GSM 900", "R"}));
  // Clearing the log between items means each expectation covers exactly one item's calls.
  log.calls.clear();
  PrintItem(cells, log, 0);
  EXPECT_EQ(log.calls, (Calls{"R", "T 4 4", "C0 Cells", "R", "T 1 1", "C0 Cell",
                              "T 1 2|Scrambling Code:30:0|Cell Name:30:0", "C0 17", "C1 Tower", "R"}));
  log.calls.clear();
  // A cell name table without rows writes only its title block, not even its caption or column
  // definition.
  PrintItem(noCells, log, 0);
  EXPECT_EQ(log.calls, (Calls{"R", "T 4 4", "C0 None"}));
  log.calls.clear();
  PrintItem(setup, log, 0);
  PrintItem(standard, log, 0);
  // A setup without a date shows FormatDateTime of an invalid date after its name. The next check
  // makes sure the dated setup's text really differs from that.
  EXPECT_EQ(log.calls, (Calls{"R", "T 4 4", "C0 default " + FormatDateTime(OleDate::Invalid()), "R", "T 4 4",
                              "C0 Default " + FormatDateTime(standard.DateTime())}));
  EXPECT_NE(FormatDateTime(standard.DateTime()), FormatDateTime(OleDate::Invalid()));
}

// Items follow their own heading and come before the next heading, in the order they were
// appended.
TEST(ConfigReport, ItemsFollowTheirHeadingInTableOrder) {
  CConfigDoc config;
  config.AppendItem(TableKind::Cables, MakeCable());
  auto second = MakeCable();
  second->LongName().SetValue("Cable B");
  config.AppendItem(TableKind::Cables, std::move(second));
  CallLog log;
  WriteConfigReport(config, log);
  auto at = [&](const std::string& call) { return std::find(log.calls.begin(), log.calls.end(), call) - log.calls.begin(); };
  EXPECT_LT(at("C0 2. Cables"), at("C0 Cable A"));
  EXPECT_LT(at("C0 Cable A"), at("C0 Cable B"));
  EXPECT_LT(at("C0 Cable B"), at("C0 3. Standards"));
}

// Uses EXPECT rather than ASSERT, because gtest's fatal assertions cannot be used in a function
// that returns a value. The node is returned even if parsing failed.
CDatasetNode* AddDataset(CDeviceNode* device, const std::string& info) {
  CDatasetNode* node = device->AddDataset();
  auto header = std::make_unique<CDatasetHeader>();
  EXPECT_TRUE(header->ParseInfo(info, true)) << info;
  node->SetHeader(std::move(header));
  return node;
}

ReadoutReportDevice Device() { return {"ZEP", "A-123", "V1.5.7", "03/07/2007"}; }

// Only the two datasets added to A-123 are listed; the TAB dataset of device B-9 does not appear.
// Rows are numbered from 1, the info string's leading number fills both the Sub and Num columns,
// and an empty comment still writes its cell ("C6 ").
TEST(ReadoutReport, CallsInOrder) {
  CDatasetTree store;
  CDeviceNode* device = store.AddDevice(std::make_unique<CDevice>("A-123"));
  const CDatasetNode* first = AddDataset(device, "3,SPEC,MAN,07.03.07,14:05:30,roof top");
  const CDatasetNode* second = AddDataset(device, "1,VAL,AUTO_N,08.03.07,09:00:00,");
  CDeviceNode* other = store.AddDevice(std::make_unique<CDevice>("B-9"));
  AddDataset(other, "1,TAB,MAN,08.03.07,09:00:00,other device");
  CallLog log;
  WriteReadoutReport(store, Device(), log);
  const Calls expected = {
      "T 1 1", "C0 1. General Information", "T 2 2|:30:0|:40:0",
      "C0 Device Type:", "C1 ZEP", "R",
      "C0 Serial Number:", "C1 A-123", "R",
      "C0 Firmware Version:", "C1 ZEP-FW V1.5.7", "R",
      "C0 Calibration Date:", "C1 03/07/2007", "R",
      "C0 ZEP-Tools Version:", "C1 " + ProgramVersionText(), "R",
      "R", "L", "R", "T 1 1", "C0 2. Datasets", "R",
      "T 2 2|Index:6:2|Sub:8:2|Num:8:2|Type:15:1|Store:15:0|Date/Time:28:0|Comment:30:0",
      "C0 1", "C1 3", "C2 3", "C3 SPEC", "C4 MAN", "C5 " + first->Header()->DateTimeText(), "C6 roof top", "R",
      "C0 2", "C1 1", "C2 1", "C3 VAL", "C4 AUTO_N", "C5 " + second->Header()->DateTimeText(), "C6 ", "R"};
  EXPECT_EQ(log.calls, expected);
  EXPECT_EQ(ReadoutReportTitle(), "ZEP-Tools Read Out Data");
}

// Without datasets, the dataset table's column definition is the last call: no rows follow it.
TEST(ReadoutReport, EmptyStoreStillHasTheDatasetTable) {
  CDatasetTree store;
  CallLog log;
  WriteReadoutReport(store, Device(), log);
  ASSERT_FALSE(log.calls.empty());
  EXPECT_EQ(log.calls.back().rfind("T 2 2|Index:6:2", 0), 0u);
}

// Quotes, a backslash and UTF-8 text in the comment and title, plus a newline in a column caption,
// must survive ToJson and FromJson. The original and the copy must replay identical calls, and the
// DefineTable call is recorded as "T 1 4|Two\nlines:7:3".
TEST(ReportScript, RoundTripReplaysTheSameCalls) {
  CDatasetTree store;
  CDeviceNode* device = store.AddDevice(std::make_unique<CDevice>("A-123"));
  AddDataset(device, "3,SPEC,MAN,07.03.07,14:05:30,\"quoted\" \xC3\xA4 \\ comment");
  ReportScript script;
  script.title = "Title \xC3\xA4";
  WriteReadoutReport(store, Device(), script);
  script.PageBreak();
  script.DefineTable({{"Two\nlines", 7, 3}}, 1, 4);
  ReportScript copy;
  ASSERT_TRUE(copy.FromJson(script.ToJson()));
  EXPECT_EQ(copy.title, script.title);
  CallLog direct, replayed;
  script.Replay(direct);
  copy.Replay(replayed);
  EXPECT_EQ(replayed.calls, direct.calls);
  EXPECT_EQ(replayed.calls.back(), "T 1 4|Two\nlines:7:3");
}

// Each bad text must be refused as a whole. Checking the title and call count after every attempt
// shows that a failed parse leaves the script's earlier title and its one recorded call untouched.
// The cases include empty input, an unclosed brace, an array, a missing title, an unknown call, a
// string where a number belongs and a call that is too short.
TEST(ReportScript, RefusesTextThatIsNoScriptAndKeepsWhatItHad) {
  ReportScript script;
  script.title = "kept";
  script.NextRow();
  for (const char* bad : {"", "{", "[]", R"({"calls":[]})", R"({"title":"x","calls":[["X"]]})",
                          R"({"title":"x","calls":[["C","one","t"]]})", R"({"title":"x","calls":[["T",1,2]]})"}) {
    EXPECT_FALSE(script.FromJson(bad)) << bad;
    EXPECT_EQ(script.title, "kept");
    EXPECT_EQ(script.CallCount(), 1u);
  }
}

}  // namespace
}  // namespace zep
