// Input files that are not what they seem: zep neither blocks on them nor reads without bound.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "LinkTestUtil.h"
#include "support/SimProcess.h"
#include "support/SimTestUtil.h"

namespace {

using linktest::RunZep;

// Each test starts from a configuration that a fresh simulator hands to `config pull`, stored as
// c.zep in the test's own folder. The SimProcess is local to SetUp, so the tests below only work
// on files.
class InputFileSafety : public ::testing::Test {
 protected:
  void SetUp() override {
    SimProcess sim;
    ASSERT_EQ(RunZep(dir, {"config", "pull", config, "--port", sim.portPath()}).exitCode, 0);
  }
  SimTempDir dir;
  // `config` is built from `dir`, so `dir` must stay declared above it: members are initialised in
  // declaration order.
  const std::string config = dir.File("c.zep");
};

TEST_F(InputFileSafety, FifosAndDevicesAreRefusedAtOnce) {
  // Neither FIFO ever gets a writer. A zep that opened one for reading the ordinary way would
  // block there, and the 20 s limit then turns that into kZepTimedOut (-1000) and a test failure,
  // not exit code 1.
  const std::string fifoZep = dir.File("f.zep"), fifoRows = dir.File("rows.txt");
  ASSERT_EQ(::mkfifo(fifoZep.c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(fifoRows.c_str(), 0600), 0);
  const std::vector<std::string> importArgs{"config", "import", config, "--table", "cables", "--item", "Cable 2 m N-SMA",
                                            "--rows"};
  // Each import command is the same except for the file given to --rows.
  auto withRows = [&](const std::string& rows) {
    auto args = importArgs;
    args.push_back(rows);
    return args;
  };
  // The last case is /dev/zero, a device that never runs out of bytes. Exit 1 there shows the file
  // was refused rather than read without end.
  const std::vector<std::vector<std::string>> commands = {
      {"config", "show", fifoZep},
      {"config", "convert", fifoZep, dir.File("out.json")},
      withRows(fifoRows),
      withRows("/dev/zero"),
  };
  for (const auto& args : commands) {
    // Every command, whether a read of the configuration or an import of rows, must fail with 1
    // within the shorter limit. The message carries the subcommand and the path for the failing
    // case.
    const auto r = RunZep(dir, args, "", std::chrono::seconds(20));
    EXPECT_EQ(r.exitCode, 1) << args[1] << " " << args.back() << ": " << r.err;
  }
}

TEST_F(InputFileSafety, ConfigurationTextLargerThanAnyConfigurationIsRefusedUnparsed) {
  const std::string json = dir.File("c.json");
  ASSERT_EQ(RunZep(dir, {"config", "convert", config, json}).exitCode, 0);
  // This first conversion back to .zep has to succeed, which shows c.json is acceptable before
  // anything is appended to it.
  auto back = RunZep(dir, {"config", "convert", json, dir.File("back.zep")});
  ASSERT_EQ(back.exitCode, 0) << back.err;
  // Still well-formed JSON, but far beyond what twenty items per table can take.
  std::ofstream(json, std::ios::app) << std::string(40u << 20, ' ');
  // 40u << 20 is 40 MiB of trailing spaces. It is the same JSON, only too large, so the refusal
  // comes from its size.
  back = RunZep(dir, {"config", "convert", json, dir.File("big.zep")});
  EXPECT_EQ(back.exitCode, 1);
  // The refusal has to name the file it rejected.
  EXPECT_NE(back.err.find("c.json"), std::string::npos) << back.err;
}

TEST_F(InputFileSafety, ImportSaysWhichRowsWereLeftOut) {
  std::string rows;
  // 300 rows of the form "1 MHz,1" to "300 MHz,1". The expected 198 added and 102 left out add up
  // to all 300.
  for (int i = 1; i <= 300; ++i) rows += std::to_string(i) + " MHz,1\n";
  std::ofstream(dir.File("many.txt")) << rows;
  auto r = RunZep(dir, {"config", "import", config, "--table", "cables", "--item", "Cable 2 m N-SMA", "--rows",
                        dir.File("many.txt"), "--sep", "comma"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "There were 198 table elements imported and added.\n");
  EXPECT_NE(r.err.find("102 of 300 rows were not imported: the item's limit of 200 rows was reached"),
            std::string::npos) << r.err;

  // Old Mac line ends, and a row that breaks a rule.
  std::ofstream(dir.File("cr.txt")) << "5 MHz,1\rabc,1\r7 MHz,2\r";
  r = RunZep(dir, {"config", "import", config, "--table", "cables", "--item", "Cable 5 m N-N", "--rows",
                   dir.File("cr.txt"), "--sep", "comma"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "There were 2 table elements imported and added.\n");
  EXPECT_NE(r.err.find("1 of 3 rows were not imported: they held an unreadable value"), std::string::npos) << r.err;
}

// The port path does not exist. Exit 2 and "is not a .zep file" show the file kind is checked
// first. The absence of "too many items" shows the JSON's contents were never weighed.
TEST_F(InputFileSafety, PushTakesOnlyAZepFile) {
  const std::string json = dir.File("small.json");
  ASSERT_EQ(RunZep(dir, {"config", "convert", config, json}).exitCode, 0);
  auto r = RunZep(dir, {"config", "push", json, "--yes", "--port", dir.File("no-such-port")});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("is not a .zep file"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("too many items"), std::string::npos) << r.err;
}

TEST_F(InputFileSafety, TextsOutsideTheMetersCodePageAreNamed) {
  const std::string json = dir.File("c.json");
  ASSERT_EQ(RunZep(dir, {"config", "convert", config, json}).exitCode, 0);
  std::string text = ReadWholeFile(json);
  const std::string name = "Cable 2 m N-SMA";
  const size_t at = text.find(name);
  ASSERT_NE(at, std::string::npos);
  // The name must be present in the converted JSON; only its last part is swapped.
  text.replace(at, name.size(), "Cable 2 m \xCE\xA9");  // Greek capital omega
  std::ofstream(json, std::ios::trunc) << text;
  auto r = RunZep(dir, {"config", "convert", json, dir.File("omega.zep")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Converting still succeeds with exit 0. The warning on standard error quotes the whole text it
  // could not hold.
  EXPECT_NE(r.err.find("warning: The text \"Cable 2 m \xCE\xA9\" holds characters"), std::string::npos) << r.err;
  // Texts the code page holds pass without a word.
  r = RunZep(dir, {"config", "convert", dir.File("omega.zep"), dir.File("back.json")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  r = RunZep(dir, {"config", "convert", dir.File("back.json"), dir.File("back.zep")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Standard error must be completely empty for the JSON written from omega.zep.
  EXPECT_EQ(r.err, "");
}

}  // namespace
