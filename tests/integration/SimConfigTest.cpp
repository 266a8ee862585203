// Configuration tables and setups of the simulator, as the transfer commands use them.
#include <gtest/gtest.h>

#include "support/SimClient.h"
#include "support/SimProcess.h"
#include "support/SimTestUtil.h"

namespace {

// An E-field antenna as the program writes it: two points, trailing line end.
const std::string kAntenna = "A1,Loop,,,,,05.03.07,100 kHz,3 GHz,E-FIELD,0,1CH,2\r100000,20\r3e+009,40\r";

// Each test gets a fresh simulator with default options and remote control switched on; an
// assertion failing in SetUp stops that test.
class SimConfig : public ::testing::Test {
 protected:
  void SetUp() override {
    sim_ = std::make_unique<SimProcess>(std::vector<std::string>{});
    client_ = std::make_unique<SimClient>(sim_->portPath());
    ASSERT_TRUE(RemoteOn(*client_));
  }
  SimClient& c() { return *client_; }
  // A missing reply turns into "<no reply>", so comparisons fail visibly instead of failing to
  // unwrap.
  std::string Q(const std::string& command) { return c().Query(command).value_or("<no reply>"); }
  // Gives -1 when the command could not be sent, otherwise the device error code read after it;
  // the cases below expect 0 for accepted commands.
  int Set(const std::string& command) {
    if (!c().Set(command)) return -1;
    return c().Error();
  }

  // Held by pointer so that they are built in SetUp, where ASSERT works. Members are destroyed in
  // reverse order, so the client closes before the process goes.
  std::unique_ptr<SimProcess> sim_;
  std::unique_ptr<SimClient> client_;
};

TEST_F(SimConfig, ReadSequenceFindsItemsGapsAndBuiltIns) {
  // A selection reply is slot, name and a trailing comma; slot 20 with noData appears where
  // nothing is selected.
  EXPECT_EQ(Q("CT_ANT_SEL?"), "1,Triaxial E-Field 3 GHz,");
  EXPECT_EQ(Q("CT_CLN_SEL?"), "20,noData,");
  auto first = Fields(Q("CT_ANT_DS? 1"));
  ASSERT_GE(first.size(), 13u);
  EXPECT_EQ(first[1], "Triaxial E-Field 3 GHz");
  EXPECT_EQ(Q("CT_ANT_DS? 3"), "noData");  // a gap between slots 2 and 4
  EXPECT_EQ(Fields(Q("CT_ANT_DS? 4"))[1], "Current Probe");
  // Station slot 1 and setup slot 20 hold built-in records whose text starts with "default".
  EXPECT_EQ(Q("CT_STN_DS? 1").rfind("default", 0), 0u);
  EXPECT_EQ(Q("SU_LOAD? 20").rfind("default", 0), 0u);
  // Every one of the 20 cell-name slots must answer, empty or not.
  for (int slot = 1; slot <= 20; ++slot) EXPECT_NE(Q("CT_CLN_DS? " + std::to_string(slot)), "<no reply>");
}

TEST_F(SimConfig, RecordIsKeptAsReceived) {
  ASSERT_EQ(Set("CT_ANT_CLR_ALL"), 0);
  EXPECT_EQ(Q("CT_ANT_DS? 1"), "noData");
  ASSERT_EQ(Set("CT_ANT_DS 7," + kAntenna), 0);
  // The reply is the record as written; its final line end is trimmed by the reader, not the device.
  EXPECT_EQ(Q("CT_ANT_DS? 7"), kAntenna);
  // Fields splits at commas and at CR: 13 header fields plus 2 points of 2 values each make 17.
  EXPECT_EQ(Fields(kAntenna.substr(0, kAntenna.size() - 1)).size(), 17u);
}

TEST_F(SimConfig, RecordsOfTheWrongShapeAreRefused) {
  struct Case {
    const char* command;
    int error;
  };
  // Going by the cases: 408 for bodies whose counts, rows or values do not fit, 404 for slot 21,
  // 402 for a slot that is not a number, and 403 for a command with no body.
  const Case cases[] = {
      {"CT_ANT_DS 1,A1,Loop,,,,,05.03.07,100 kHz,3 GHz,E-FIELD,0,1CH,1\r100000,20\r", 408},  // one point
      {"CT_ANT_DS 1,A1,Loop,,,,,05.03.07,100 kHz,3 GHz,E-FIELD,0,1CH,2\r100000,20\r", 408},  // rows missing
      {"CT_ANT_DS 1,A1,Loop,,,,,05.03.07,100 kHz,3 GHz,SIDEWAYS,0,1CH,2\r1,2\r3,4\r", 408},
      {"CT_CBL_DS 1,C,Cable,,,,,01.01.20,100 kHz,3 GHz,2\r100000,1\rthree,2\r", 408},
      {"CT_CBL_DS 1,C,Cable,,,,,01.01.20,100 kHz,3 GHz,2\r100000,1\r3e+009,2\r", 0},
      {"CT_STN_DS 4,S,Std,1\r100000,87,0\r0\r", 408},  // no H-field row
      {"CT_STN_DS 4,S,Std,1\r100000,87,0\r1\r100000,0.2,0\r", 0},
      {"CT_SRV_DS 2,Srv,Services,2\r925000000,960000000,GSM\r", 408},
      {"CT_SRV_DS 2,Srv,Services,1\r925000000,960000000,GSM\r", 0},
      {"CT_CLN_DS 2,Cln,Cells,2\r11,A\r48,B\r", 0},
      {"CT_CLN_DS 2,Cln,Cells,2\r11,A\r", 408},
      {"CT_CLN_DS 21,Cln,Cells,1\r11,A\r", 404},
      {"CT_CLN_DS x,Cln,Cells,1\r11,A\r", 402},
      {"CT_CLN_DS 2", 403},
      {"SU_SAVE 1,Name,01.01.25,10:00:00\rSPECTRUM,extra", 408},
      {"SU_SAVE 1, ,01.01.25,10:00:00\rSPECTRUM|A00:", 0},
  };
  // The command is escaped in the failure text because it contains CR characters.
  for (const auto& k : cases) EXPECT_EQ(Set(k.command), k.error) << CommandLogEscape(k.command);
}

TEST_F(SimConfig, ClearBringsBuiltInsBackAndEmptiesTheRest) {
  ASSERT_EQ(Set("CT_STN_DS 1,S,Mine,1\r100000,87,0\r1\r100000,0.2,0\r"), 0);
  EXPECT_EQ(Fields(Q("CT_STN_DS? 1"))[1], "Mine");
  // Clearing all 20 station slots restores the built-in record in slot 1 and leaves the other
  // slots empty.
  for (int slot = 1; slot <= 20; ++slot) ASSERT_EQ(Set("CT_STN_CLR " + std::to_string(slot)), 0);
  EXPECT_EQ(Q("CT_STN_DS? 1").rfind("default", 0), 0u);
  EXPECT_EQ(Q("CT_STN_DS? 3"), "noData");
  ASSERT_EQ(Set("CT_SRV_CLR 1"), 0);
  EXPECT_EQ(Q("CT_SRV_SEL?"), "20,noData,");  // the selected table is gone
  // Clearing all setups empties slot 1 but brings back the built-in setup in slot 20.
  ASSERT_EQ(Set("SU_CLR_ALL"), 0);
  EXPECT_EQ(Q("SU_LOAD? 1"), "noData");
  EXPECT_EQ(Q("SU_LOAD? 20").rfind("default", 0), 0u);
}

// The write run of the program followed by the setup check.
TEST_F(SimConfig, SetupCheckAfterTheTablesChanged) {
  // Slots 1 and 2 are read before clearing so the same records can be written back in swapped
  // slots.
  std::string triax = Q("CT_ANT_DS? 1");
  std::string loop = Q("CT_ANT_DS? 2");
  ASSERT_EQ(Set("CT_ANT_CLR_ALL"), 0);
  ASSERT_EQ(Set("CT_CBL_CLR_ALL"), 0);
  ASSERT_EQ(Set("CT_CLN_CLR_ALL"), 0);
  // The triaxial antenna moves from slot 1 to slot 2; no cable comes back.
  ASSERT_EQ(Set("CT_ANT_DS 1," + loop), 0);
  ASSERT_EQ(Set("CT_ANT_DS 2," + triax), 0);

  // The check reply has 27 fields: two leading ones, then 5 groups of 5, each a status followed by
  // two slot/name pairs. Group g covers fields 2 + 5g to 6 + 5g.
  auto check = Fields(Q("SU_CHECK? 1"));
  ASSERT_EQ(check.size(), 27u);
  EXPECT_EQ(check[0], "Spectrum Full");
  // The lambda holds check by reference, so it also reads the replies assigned to check later.
  auto group = [&](int g) { return std::vector<std::string>(check.begin() + 2 + 5 * g, check.begin() + 7 + 5 * g); };
  EXPECT_EQ(group(0), (std::vector<std::string>{"MOVED", "1", "Triaxial E-Field 3 GHz", "2", "Triaxial E-Field 3 GHz"}));
  EXPECT_EQ(group(1)[0], "MISSING");
  // The cable that was not written back has no slot and shows 0.
  EXPECT_EQ(group(1)[3], "0");
  EXPECT_EQ(group(2), (std::vector<std::string>{"OK", "3", "Site Limit 2024", "3", "Site Limit 2024"}));
  EXPECT_EQ(group(4), (std::vector<std::string>{"OK", "0", "", "0", ""}));

  // Store with a replacement: cable none, antenna followed to its new slot.
  ASSERT_EQ(Set("SU_CHANGE 1,NOT_SET,0,REPLACED,0,NOT_SET,0,NOT_SET,0,NOT_SET,0"), 0);
  check = Fields(Q("SU_CHECK? 1"));
  ASSERT_EQ(check.size(), 27u);
  for (int g = 0; g < 5; ++g) EXPECT_EQ(group(g)[0], "OK") << g;
  EXPECT_EQ(group(0)[1], "2");
  // The stored setup now names the antenna under the two-digit slot 02.
  EXPECT_NE(Q("SU_LOAD? 1").find("|A02:Triaxial E-Field 3 GHz"), std::string::npos);

  // A reference left not set is reported with 21.
  ASSERT_EQ(Set("SU_CHANGE 1,NOT_SET,0,REPLACED,21,NOT_SET,0,NOT_SET,0,NOT_SET,0"), 0);
  check = Fields(Q("SU_CHECK? 1"));
  EXPECT_EQ(group(1)[3], "21");

  EXPECT_EQ(Set("SU_CHANGE 1,REPLACED,5,NOT_SET,0,NOT_SET,0,NOT_SET,0,NOT_SET,0"), 404);  // empty slot
  // A change with fewer than five pairs is refused with 403.
  EXPECT_EQ(Set("SU_CHANGE 1,REPLACED,0"), 403);
  ASSERT_EQ(Set("SU_CLR 1"), 0);
  EXPECT_EQ(Q("SU_LOAD? 1"), "noData");
  // Once the setup is cleared, the check gives an empty reply and sets error 404.
  EXPECT_EQ(Q("SU_CHECK? 1"), "");
  EXPECT_EQ(c().Error(), 404);
}

// This profile starts in SAFETY mode with no service table selected; the mode can still be
// changed.
TEST(SimConfigProfiles, SafetyModeWithoutServiceTable) {
  SimProcess sim({"--profile", "safety-no-service-table"});
  SimClient c(sim.portPath());
  ASSERT_TRUE(RemoteOn(c));
  EXPECT_EQ(c.Query("MODE?"), "SAFETY");
  EXPECT_EQ(c.Query("CT_SRV_SEL?"), "20,noData,");
  ASSERT_TRUE(c.Set("MODE TIME"));
  EXPECT_EQ(c.Error(), 0);
  EXPECT_EQ(c.Query("MODE?"), "TIME");
}

TEST(SimConfigProfiles, ScenarioFileGivesTablesAndSetups) {
  SimTempDir dir;
  std::string path = dir.File("scenario.json");
  // The "empty" profile leaves the antenna tables and datasets empty. The file adds one cell-name
  // table in slot 3, selects it, and stores setup 2, which refers to it.
  std::ofstream(path) << R"({"profile": "empty", "remote": true, "mode": "UMTS",
    "identity": {"serialNumber": "S-77", "firmware": "V1.5.6"},
    "tables": {"cellNameTables": [{"slot": 3, "record": "Cln,Cells \u00c4,1\r11,A\r"}]},
    "setups": [{"slot": 2, "record": "Mine,01.02.25,10:00:00\rUMTS|N03:Cells \u00c4"}],
    "selected": {"cellNameTables": 3}})";
  SimProcess sim({"--scenario", path});
  SimClient c(sim.portPath());
  EXPECT_EQ(c.Query("REMOTE?"), "ON");
  EXPECT_EQ(c.Query("MODE?"), "UMTS");
  // Field 3 of DEV_INFO is the serial number.
  EXPECT_EQ(Fields(c.Query("DEV_INFO?").value_or(""))[3], "S-77");
  // Device text is Windows-1252.
  EXPECT_EQ(c.Query("CT_CLN_SEL?"), "3,Cells \xc4,");
  EXPECT_EQ(c.Query("CT_ANT_DS? 1"), "noData");
  EXPECT_EQ(c.Query("DL_NUMBER?"), "0");
  EXPECT_EQ(Fields(c.Query("SU_CHECK? 2").value_or("")).size(), 27u);
}

TEST(SimConfigProfiles, OptionsOverrideTheScenarioFileAndOnlyWhereGiven) {
  SimTempDir dir;
  std::string path = dir.File("scenario.json");
  std::ofstream(path) << R"({"remote": true, "identity": {"serialNumber": "S-77", "firmware": "V1.5.6"}})";
  // The profile comes first wherever it stands; the file then changes it, the options last.
  SimProcess sim({"--serial", "S-1", "--scenario", path, "--profile", "fw-1.4", "--mode", "TIME"});
  SimClient c(sim.portPath());
  const auto info = Fields(c.Query("DEV_INFO?").value_or(""));
  // The serial comes from the option, overriding the file, and the firmware at index 6 comes from
  // the file, overriding the fw-1.4 profile.
  ASSERT_EQ(info.size(), 7u);
  EXPECT_EQ(info[3], "S-1");
  EXPECT_EQ(info[6], "V1.5.6");
  // remote is set only by the file and mode only by the option, so each shows through.
  EXPECT_EQ(c.Query("REMOTE?"), "ON");
  EXPECT_EQ(c.Query("MODE?"), "TIME");
}

TEST(SimConfigProfiles, BadScenarioFileStopsTheStart) {
  SimTempDir dir;
  // Each text must make the SimProcess constructor throw runtime_error, as must an unknown profile
  // and an error option whose code is not a number.
  const char* const files[] = {
      R"({"tables": {"antennas": [{"slot": 30, "record": "x"}]}})",  // slot out of range
      R"({"tables": {"antennas": [{"slot": 1}]}})",                   // no record
      R"({"remote": "yes"})",                                          // wrong kind
      R"({"datasets": [{"type": "PIE"}]})",                            // unknown type
      R"({"faults": {"errors": ["MODE"]}})",                           // no code
      R"({"colour": 1})",                                              // unknown key
      R"({"mode": "SPECTRUM",)",                                       // broken JSON
      R"({"identity": {"serialNumber": "\ud800"}})",                   // lone surrogate
      "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]"
      "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]",
  };
  int n = 0;
  for (const char* text : files) {
    // Each case gets its own file, bad1.json, bad2.json and so on.
    std::string path = dir.File("bad" + std::to_string(++n) + ".json");
    std::ofstream(path) << text;
    EXPECT_THROW(SimProcess({"--scenario", path}), std::runtime_error) << text;
  }
  EXPECT_THROW(SimProcess({"--profile", "no-such-profile"}), std::runtime_error);
  EXPECT_THROW(SimProcess({"--error", "MODE:abc"}), std::runtime_error);
}

}  // namespace
