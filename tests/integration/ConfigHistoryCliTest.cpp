// The configuration history against zep-sim: the backup before a push, zep config diff and restore.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LinkTestUtil.h"
#include "support/SimProcess.h"
#include "support/SimTestUtil.h"
#include "archive/MeasurementArchive.h"
#include "config/CableItem.h"
#include "config/ConfigFile.h"

namespace {

using linktest::RunZep;
using CliResult = linktest::ZepRun;
using zep::TableKind;

// True when `part` occurs anywhere in `text`; an empty `part` always matches, because `find("")`
// returns 0.
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Each test runs on an instant pseudo-terminal and on a line paced at its baud rate.
class ConfigHistoryCli : public ::testing::TestWithParam<bool> {
 protected:
  // `args` is taken by value, so the caller's list is only extended here. A true parameter appends
  // "--baud-pacing", which makes the simulator pace its line at the baud rate.
  std::vector<std::string> SimArgs(std::vector<std::string> args) const {
    if (GetParam()) args.push_back("--baud-pacing");
    return args;
  }
};

// The chain depends on its order: pull the device configuration, derive a changed file, push it,
// then check that the backup the push kept can be read, compared and restored.
TEST_P(ConfigHistoryCli, PushKeepsTheBackupDiffShowsNothingAfterwardsAndRestoreBringsItBack) {
  SimTempDir dir;
  SimProcess sim(SimArgs({"--profile", "demo", "--log", dir.File("sim.log")}));
  const std::string port = sim.portPath();
  const std::string before = dir.File("before.zep");
  CliResult pull = RunZep(dir, {"config", "pull", before, "--port", port});
  ASSERT_EQ(pull.exitCode, 0) << pull.err;

  // The file to send: one calibration point changed and the last cable left out.
  const std::string changed = dir.File("changed.zep");
  {
    zep::CConfigDoc doc;
    zep::LoadConfigFile(doc, before);
    auto& antenna = static_cast<zep::CAntennaItem&>(*doc.GetItem(TableKind::Antennas, 0));
    const auto& point = antenna.Points().front();
    antenna.ChangePoint(0, point.frequency.Value(), point.factor.Value() + 1.0);
    doc.RemoveItems(TableKind::Cables, {doc.ItemCount(TableKind::Cables) - 1});
    zep::SaveConfigFile(doc, changed);
  }
  // For `config diff`, exit code 1 means the two sides differ, 0 means they are equal, and 2 means
  // a side could not be resolved.
  CliResult differ = RunZep(dir, {"config", "diff", before, changed});
  EXPECT_EQ(differ.exitCode, 1) << differ.err;
  EXPECT_TRUE(Has(differ.out, "calibration point")) << differ.out;
  EXPECT_TRUE(Has(differ.out, "removed")) << differ.out;

  CliResult push = RunZep(dir, {"config", "push", changed, "--yes", "--setups", "ignore", "--port", port});
  ASSERT_EQ(push.exitCode, 0) << push.err;
  EXPECT_TRUE(Has(push.err, "kept in the configuration history as entry")) << push.err;

  // The backup is the configuration the pull read before, byte for byte.
  std::int64_t backupId = 0;
  {
    // The archive is opened read-only at the path under `dir` where the CLI runs above keep their
    // history.
    zep::MeasurementArchive archive;
    ASSERT_TRUE(archive.Open(dir.File("data/zeptools/archive.sqlite3"), zep::MeasurementArchive::Access::Read))
        << archive.Message();
    // Only the id of the last Backup entry survives the loop. If the history cannot be read,
    // `value_or({})` gives an empty list, `backupId` stays 0 and the next assert fails.
    for (const auto& entry : archive.ConfigurationHistory().value_or({}))
      if (entry.direction == zep::ConfigDirection::Backup) backupId = entry.id;
    ASSERT_NE(backupId, 0);
    std::string bytes;
    ASSERT_TRUE(archive.FetchConfiguration(backupId, bytes));
    EXPECT_EQ(bytes, ReadWholeFile(before));
  }
  CliResult history = RunZep(dir, {"config", "history", "--json"});
  ASSERT_EQ(history.exitCode, 0) << history.err;
  EXPECT_TRUE(Has(history.out, "\"direction\": \"backup\"")) << history.out;
  EXPECT_TRUE(Has(history.out, "\"direction\": \"sent\"")) << history.out;

  // "device" as the first operand reads the meter's current configuration. Exit 0 shows that the
  // push wrote exactly `changed`.
  CliResult same = RunZep(dir, {"config", "diff", "device", changed, "--port", port});
  EXPECT_EQ(same.exitCode, 0) << same.out << same.err;

  // The same "history:<id>" reference is accepted by both `restore` and `diff`.
  const std::string ref = "history:" + std::to_string(backupId);
  // The demo's "Safety GSM" names a standard the meter never held: put back as it was, with a warning.
  CliResult restore = RunZep(dir, {"config", "restore", ref, "--yes", "--port", port});
  ASSERT_EQ(restore.exitCode, 0) << restore.err;
  EXPECT_TRUE(Has(restore.err, "Setup \"Safety GSM\" names standard")) << restore.err;
  EXPECT_TRUE(Has(restore.err, "already so in the kept configuration")) << restore.err;
  const std::string after = dir.File("after.zep");
  // The new pull must match `before` byte for byte, which proves the restore undid both the
  // calibration change and the removed cable.
  CliResult again = RunZep(dir, {"config", "pull", after, "--port", port});
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(ReadWholeFile(after), ReadWholeFile(before));
  CliResult equal = RunZep(dir, {"config", "diff", after, ref});
  EXPECT_EQ(equal.exitCode, 0) << equal.out;
  // No history entry has id 999, so the reference cannot be resolved and `diff` exits 2, not 1.
  CliResult bad = RunZep(dir, {"config", "diff", after, "history:999"});
  EXPECT_EQ(bad.exitCode, 2);
}

// A backup read that fails stops the push before anything is written; a write that fails part way
// points at the kept backup.
TEST_P(ConfigHistoryCli, FailedBackupStopsThePushAndAFailedWriteNamesTheRestore) {
  SimTempDir dir;
  const std::string file = dir.File("demo.zep");
  {
    // The demo simulator lives only in this block, so it is gone before each case starts its own
    // faulted simulator.
    SimProcess demo(SimArgs({"--profile", "demo"}));
    ASSERT_EQ(RunZep(dir, {"config", "pull", file, "--port", demo.portPath()}).exitCode, 0);
  }
  struct Case {
    const char* name;
    const char* faults;
    const char* message;
    bool writes;
  };
  // `writes` records whether the device's log should contain CT_ANT_CLR_ALL, the clear that begins
  // writing. A failed backup read must never reach it, while the partial write does.
  const Case cases[] = {
      {"backup read fails", R"({"faults": {"noAnswer": ["CT_CBL_DS?:always"]}})",
       "could not be read for the backup, so nothing was sent", false},
      {"write fails part way", R"({"faults": {"errors": ["CT_CBL_DS:406:always"]}})",
       "zep config restore history:", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case name goes into the scenario and log file names, so each case has its own files.
    const std::string scenario = dir.File(std::string(c.name) + ".json");
    ASSERT_TRUE(zep::test::WriteWholeFile(scenario, c.faults));
    const std::string log = dir.File(std::string(c.name) + ".log");
    SimProcess sim(SimArgs({"--profile", "demo", "--scenario", scenario, "--log", log}));
    CliResult push = RunZep(dir, {"config", "push", file, "--yes", "--setups", "ignore", "--port", sim.portPath()});
    EXPECT_EQ(push.exitCode, 1);
    EXPECT_TRUE(Has(push.err, c.message)) << push.err;
    EXPECT_EQ(Has(ReadWholeFile(log), "CT_ANT_CLR_ALL"), c.writes) << ReadWholeFile(log);
  }
}

// The parameter names the runs "Instant" and "Paced" instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(Lines, ConfigHistoryCli, ::testing::Bool(),
                         [](const auto& test) { return std::string(test.param ? "Paced" : "Instant"); });

}  // namespace
