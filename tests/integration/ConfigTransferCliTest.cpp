// zep config pull / push against zep-sim: files, flags, messages, exit codes and the round trip.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ConfigTransferSim.h"
#include "support/SimProcess.h"
#include "LinkTestUtil.h"
#include "support/SimTestUtil.h"
#include "base/TextHelpers.h"
#include "config/ConfigFile.h"
#include "support/DeviceRecords.h"

namespace {

using zep::CConfigDoc;
using zep::TableKind;
namespace rec = zep::test;

using linktest::RunZep;
using CliResult = linktest::ZepRun;

// True when `part` occurs anywhere in `text`; an empty `part` always matches.
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Every test gets a fresh temporary directory that holds the simulator logs, scenarios and
// configuration files.
class ConfigTransferCli : public ::testing::Test {
 protected:
  // Starts a simulator with the given profile, logging into `dir`. A non-empty `scenarioMembers`
  // is wrapped in braces and written to "<logName>.json". For example, `Start("empty", "sim.log",
  // "\"tables\":…")` writes sim.log.json containing `{"tables":…}` and passes it with --scenario.
  std::unique_ptr<SimProcess> Start(const std::string& profile, const std::string& logName,
                                    const std::string& scenarioMembers = {}) {
    std::vector<std::string> args = {"--profile", profile, "--log", dir.File(logName)};
    if (!scenarioMembers.empty()) {
      const std::string scenario = dir.File(logName + ".json");
      // The temporary ofstream is flushed and closed at the end of this statement, so the file is
      // complete before the simulator reads it.
      std::ofstream(scenario) << "{" << scenarioMembers << "}";
      args.push_back("--scenario");
      args.push_back(scenario);
    }
    return std::make_unique<SimProcess>(args);
  }
  std::string Log(const std::string& logName) { return ReadWholeFile(dir.File(logName)); }

  SimTempDir dir;
};

// The count is checked with ASSERT, which returns from this helper only. That stops the index loop
// from reading past the end of `b`'s table when the sizes differ.
void ExpectEqualItems(const CConfigDoc& a, const CConfigDoc& b) {
  for (TableKind kind : zep::kAllTableKinds) {
    ASSERT_EQ(a.ItemCount(kind), b.ItemCount(kind)) << zep::TableCaption(kind);
    for (int i = 0; i < a.ItemCount(kind); ++i)
      EXPECT_TRUE(a.GetTable(kind)[static_cast<size_t>(i)]->Equals(*b.GetTable(kind)[static_cast<size_t>(i)]))
          << zep::TableCaption(kind) << " " << i;
  }
}

// Demo device to file, file to the empty device, empty device back to a second file: every item in
// each table must survive the trip unchanged.
TEST_F(ConfigTransferCli, RoundTripKeepsEveryItem) {
  const std::string first = dir.File("first.zep");
  const std::string second = dir.File("second.zep");
  {
    auto demo = Start("demo", "demo.log");
    CliResult pull = RunZep(dir, {"config", "pull", first, "--port", demo->portPath()});
    ASSERT_EQ(pull.exitCode, 0) << pull.err;
    EXPECT_TRUE(Has(pull.out, "Antennas")) << pull.out;
  }
  auto blank = Start("empty", "blank.log");
  // "--setups ignore" gets past the setup check so that the push reaches the device. "--yes"
  // answers the overwrite confirmation, whose warning still goes to stderr.
  CliResult push = RunZep(dir, {"config", "push", first, "--yes", "--setups", "ignore", "--port", blank->portPath()});
  ASSERT_EQ(push.exitCode, 0) << push.err;
  EXPECT_TRUE(Has(push.err, "!!! Warning !!!"));
  EXPECT_TRUE(Has(push.out, "The configuration was transferred to the device."));
  CliResult back = RunZep(dir, {"config", "pull", second, "--port", blank->portPath()});
  ASSERT_EQ(back.exitCode, 0) << back.err;

  CConfigDoc a, b;
  zep::LoadConfigFile(a, first);
  zep::LoadConfigFile(b, second);
  EXPECT_EQ(a.ItemCount(TableKind::Antennas), 3);
  EXPECT_EQ(a.ItemCount(TableKind::Setups), 3);  // the built-in setup is not copied
  ExpectEqualItems(a, b);
}

// The refusal happens before any table is read, so the log must not contain the antenna read
// CT_ANT_DS?.
TEST_F(ConfigTransferCli, PullRefusesAnExistingFileUnlessForced) {
  const std::string path = dir.File("kept.zep");
  std::ofstream(path) << "precious";
  auto demo = Start("demo", "demo.log");
  CliResult refused = RunZep(dir, {"config", "pull", path, "--port", demo->portPath()});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_TRUE(Has(refused.err, "already exists")) << refused.err;
  EXPECT_EQ(ReadWholeFile(path), "precious");
  EXPECT_FALSE(Has(Log("demo.log"), "CT_ANT_DS?"));

  CliResult forced = RunZep(dir, {"config", "pull", path, "--force", "--port", demo->portPath()});
  ASSERT_EQ(forced.exitCode, 0) << forced.err;
  CConfigDoc doc;
  zep::LoadConfigFile(doc, path);
  // A count of 2 cables shows the forced pull replaced "precious" with a real configuration.
  EXPECT_EQ(doc.ItemCount(TableKind::Cables), 2);
}

TEST_F(ConfigTransferCli, CorruptedRecordEndsThePullWithTheMessageAndNoFile) {
  // Slot 1 holds a valid cable record and slot 2 a malformed one, so the pull fails part way
  // through the cable table.
  auto sim = Start("empty", "sim.log",
                   "\"tables\":{\"cables\":" +
                       transfer_test::JsonSlots({{1, rec::CableRecord("C1", "Cable One")},
                                                 {2, "C2,Broken,,,,,no date,100 kHz,3 GHz,2\r100000,0.1\r3e+009,1.8"}}) +
                       "}");
  const std::string path = dir.File("broken.zep");
  CliResult pull = RunZep(dir, {"config", "pull", path, "--port", sim->portPath()});
  EXPECT_EQ(pull.exitCode, 1);
  EXPECT_TRUE(Has(pull.err, "Unable to continue current task due to an internal error.")) << pull.err;
  // A non-zero `access` result means no file was left behind.
  EXPECT_NE(::access(path.c_str(), F_OK), 0);
  // The session still switched remote control off.
  EXPECT_TRUE(WaitForLog(dir.File("sim.log"), "> REMOTE OFF")) << Log("sim.log");
}

TEST_F(ConfigTransferCli, PushNeedsYes) {
  auto demo = Start("demo", "demo.log");
  const std::string path = dir.File("demo.zep");
  ASSERT_EQ(RunZep(dir, {"config", "pull", path, "--port", demo->portPath()}).exitCode, 0);
  // The demo's "Safety GSM" names a standard the meter does not hold: the setups choice is given, so
  // that the confirmation is what stops the push.
  CliResult push = RunZep(dir, {"config", "push", path, "--setups", "ignore", "--port", demo->portPath()});
  // Exit 2, not 1, marks the missing confirmation. No CLR command in the log shows that nothing
  // was cleared.
  EXPECT_EQ(push.exitCode, 2);
  EXPECT_TRUE(Has(push.err, "If you continue, you will overwrite all antennas")) << push.err;
  EXPECT_TRUE(Has(push.err, "--yes"));
  EXPECT_FALSE(Has(Log("demo.log"), "CLR"));
}

TEST_F(ConfigTransferCli, ItemBelowItsMinimumRowsIsRefusedBeforeAnyCommand) {
  CConfigDoc doc;
  // A single antenna with one calibration point, which the push rejects before connecting to the
  // device.
  auto antenna = doc.CreateItem(zep::ToInt(TableKind::Antennas));
  ASSERT_TRUE(antenna->ReadDeviceRecord(
      zep::SplitFields("A2,One Point,,,,,05.03.07,100 kHz,100 kHz,E-FIELD,0,1CH,1\r100000,20", ",\r")));
  doc.AppendItem(TableKind::Antennas, std::move(antenna));
  const std::string path = dir.File("short.zep");
  zep::SaveConfigFile(doc, path);

  auto demo = Start("demo", "demo.log");
  CliResult push = RunZep(dir, {"config", "push", path, "--yes", "--port", demo->portPath()});
  EXPECT_EQ(push.exitCode, 1);
  EXPECT_TRUE(Has(push.err, "Configuration Status Error")) << push.err;
  EXPECT_TRUE(Has(push.err, "The following tables are not transferable to the device"));
  EXPECT_TRUE(Has(push.err, "One Point"));
  EXPECT_FALSE(Has(Log("demo.log"), "> "));  // not even connected
}

// The demo configuration pushed back to the demo device: the built-in standards are overwritten,
// so the setup "Safety GSM" loses its standard and needs a choice.
class SetupChoiceCli : public ConfigTransferCli {
 protected:
  // An ASSERT failure in SetUp skips the test body, so no test runs without a pulled file.
  void SetUp() override {
    demo = Start("demo", "demo.log");
    ASSERT_EQ(RunZep(dir, {"config", "pull", path, "--port", demo->portPath()}).exitCode, 0);
  }
  std::unique_ptr<SimProcess> demo;
  // `dir` is a base-class member and is constructed first, so it is ready when this initializer
  // runs.
  std::string path = dir.File("demo.zep");
};

// The file itself shows the broken reference: without a choice the push stops before the meter
// is written (it used to clear and write every table, then stop at the meter's own check).
TEST_F(SetupChoiceCli, WithoutSetupsOptionABrokenSetupStopsThePushBeforeAnyWrite) {
  CliResult push = RunZep(dir, {"config", "push", path, "--yes", "--port", demo->portPath()});
  EXPECT_EQ(push.exitCode, 1);
  EXPECT_TRUE(Has(push.err, "Setup \"Safety GSM\" names standard \"ICNIRP 1998 General Public\", which this "
                            "configuration does not hold."))
      << push.err;
  EXPECT_FALSE(Has(push.err, "UMTS Mitte")) << push.err;
  EXPECT_TRUE(Has(push.err, "--setups"));
  EXPECT_FALSE(Has(push.err, "partly sent")) << push.err;
  const std::string log = Log("demo.log");
  // Any one of these clears, table writes or setup commands in the log would mean the device was
  // touched.
  for (const char* write : {"CLR", "> CT_ANT_DS ", "> CT_STN_DS ", "> SU_SAVE", "> SU_CHANGE"})
    EXPECT_FALSE(Has(log, write)) << write << "\n" << log;
}

TEST_F(SetupChoiceCli, DeleteRemovesTheSetupAndReadsTheSetupsAgain) {
  CliResult push = RunZep(dir, {"config", "push", path, "--yes", "--setups", "delete", "--port", demo->portPath()});
  ASSERT_EQ(push.exitCode, 0) << push.err;
  EXPECT_TRUE(Has(push.err, "Setup \"Safety GSM\": deleted")) << push.err;
  const std::string log = Log("demo.log");
  EXPECT_TRUE(Has(log, "> SU_CLR 2\n"));
  // Each search starts where the previous match was found, which enforces the order clear,
  // re-read, MODE?. If SU_CLR is missing, `find` returns npos, searching from npos also gives
  // npos, and the check fails.
  const size_t reread = log.find("> SU_LOAD? 20", log.find("> SU_CLR 2\n"));
  EXPECT_NE(reread, std::string::npos);
  EXPECT_NE(log.find("> MODE?", reread), std::string::npos);

  const std::string after = dir.File("after.zep");
  ASSERT_EQ(RunZep(dir, {"config", "pull", after, "--port", demo->portPath()}).exitCode, 0);
  CConfigDoc doc;
  zep::LoadConfigFile(doc, after);
  // Three setups less the deleted one leaves two, with "UMTS Mitte" moved up to index 1.
  ASSERT_EQ(doc.ItemCount(TableKind::Setups), 2);
  EXPECT_EQ(doc.GetTable(TableKind::Setups)[1]->Name().Value(), "UMTS Mitte");
}

TEST_F(SetupChoiceCli, StoreReplacesTheMissingStandard) {
  CliResult push = RunZep(dir, {"config", "push", path, "--yes", "--setups", "store", "--port", demo->portPath()});
  ASSERT_EQ(push.exitCode, 0) << push.err;
  // The only standard left on the device is in slot 1.
  EXPECT_TRUE(Has(Log("demo.log"), "> SU_CHANGE 2,NOT_SET,0,NOT_SET,0,REPLACED,1,NOT_SET,0,NOT_SET,0\n"))
      << Log("demo.log");
}

}  // namespace

namespace {

// A configuration pulled from the demo device, for the faults below.
std::string PullDemo(const SimTempDir& dir) {
  // The demo simulator is stopped when this function returns. EXPECT is used instead of ASSERT
  // because a fatal assertion cannot be used in a function that returns a value.
  SimProcess demo({"--profile", "demo"});
  const std::string path = dir.File("demo.zep");
  CliResult pull = RunZep(dir, {"config", "pull", path, "--port", demo.portPath()});
  EXPECT_EQ(pull.exitCode, 0) << pull.err;
  return path;
}

// The device drops the first CT_ANT_DS without an error. Only reading the configuration back
// reveals the loss, and the failure must name the Antennas table.
TEST(ConfigTransferFaults, ASettingTheDeviceDroppedFailsThePushWithTheTable) {
  SimTempDir dir;
  const std::string path = PullDemo(dir);
  // The first antenna record is lost without a word; ERROR? still says 0.
  SimProcess blank({"--profile", "empty", "--no-answer", "CT_ANT_DS:once", "--log", dir.File("sim.log")});
  CliResult push = RunZep(dir, {"config", "push", path, "--yes", "--setups", "ignore", "--port", blank.portPath()});
  EXPECT_EQ(push.exitCode, 1) << push.out << push.err;
  EXPECT_TRUE(Has(push.err, "The configuration read back from the device differs from the one sent (Antennas)."))
      << push.err;
  EXPECT_FALSE(Has(push.out, "The configuration was transferred to the device.")) << push.out;
  EXPECT_TRUE(WaitForLog(dir.File("sim.log"), "> REMOTE OFF"));
}

TEST(ConfigTransferFaults, RemoteSwitchedOffDuringAPullSaysSo) {
  SimTempDir dir;
  // "--remote-off-after 20" makes the simulator switch remote off part way through the pull. The
  // CLI must report that by name instead of an internal error, and leave no file.
  SimProcess demo({"--profile", "demo", "--remote-off-after", "20"});
  const std::string path = dir.File("c.zep");
  CliResult pull = RunZep(dir, {"config", "pull", path, "--port", demo.portPath()});
  EXPECT_EQ(pull.exitCode, 1);
  EXPECT_TRUE(Has(pull.err, "Remote mode was deactivated manually on the device.")) << pull.err;
  EXPECT_FALSE(Has(pull.err, "internal error")) << pull.err;
  EXPECT_NE(::access(path.c_str(), F_OK), 0);
}

}  // namespace
