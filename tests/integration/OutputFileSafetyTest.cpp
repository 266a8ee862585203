// Files that zep writes: never through a link planted beside the target, never over something
// that is not a regular file.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "LinkTestUtil.h"
#include "support/SimProcess.h"
#include "support/SimTestUtil.h"

namespace {

using linktest::RunZep;

bool IsFifo(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

struct ExportCase {
  const char* name;
  const char* option;
};

class ExportFileSafety : public ::testing::TestWithParam<ExportCase> {
 protected:
  SimTempDir dir;
};

TEST_P(ExportFileSafety, LinkBesideTheTargetIsNeverFollowed) {
  SimProcess sim;
  const std::string out = dir.File("out");
  const std::string victim = dir.File("victim");
  std::ofstream(victim) << "precious";
  // Where an earlier version put its temporary file.
  ASSERT_EQ(::symlink(victim.c_str(), (out + ".part~").c_str()), 0);
  const auto r = RunZep(dir, {"readout", "--port", sim.portPath(), "--datasets", "1", GetParam().option, out});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ReadWholeFile(victim), "precious");
  struct stat st {};
  ASSERT_EQ(::lstat(out.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_GT(st.st_size, 0);
  // Nothing but the target and what the test made is left in the folder.
  EXPECT_EQ(std::system(("test $(ls -A '" + dir.path() + "' | grep -c '^\\.out\\.') -eq 0").c_str()), 0);
}

TEST_P(ExportFileSafety, TargetThatIsNotARegularFileIsRefused) {
  SimProcess sim;
  const std::string fifo = dir.File("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto r = RunZep(dir, {"readout", "--port", sim.portPath(), "--datasets", "1", GetParam().option, fifo,
                              "--yes-to-all"});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("\"pipe\""), std::string::npos) << r.err;
  EXPECT_TRUE(IsFifo(fifo));
}

INSTANTIATE_TEST_SUITE_P(Formats, ExportFileSafety,
                         ::testing::Values(ExportCase{"Csv", "--csv"}, ExportCase{"Xlsx", "--xlsx"}),
                         [](const auto& test) { return std::string(test.param.name); });

// The other commands that save a file: each leaves a FIFO at the target alone and fails.
TEST(OutputFileSafety, SavesRefuseATargetThatIsNotARegularFile) {
  SimTempDir dir;
  SimProcess sim;
  const std::string json = dir.File("target.json"), zep = dir.File("target.zep");
  ASSERT_EQ(::mkfifo(json.c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(zep.c_str(), 0600), 0);
  const std::string config = dir.File("in.zep");
  ASSERT_EQ(RunZep(dir, {"config", "pull", config, "--port", sim.portPath()}).exitCode, 0);
  const std::vector<std::vector<std::string>> commands = {
      {"diag", "--port", sim.portPath(), "--save", zep, "--overwrite"},
      {"config", "convert", config, json, "--overwrite"},
      {"config", "pull", zep, "--force", "--port", sim.portPath()},
  };
  for (const auto& args : commands) {
    const auto r = RunZep(dir, args);
    EXPECT_EQ(r.exitCode, 1) << args[0] << " " << args[1] << ": " << r.err;
    EXPECT_TRUE(IsFifo(json) && IsFifo(zep)) << args[0] << " " << args[1];
  }
}

}  // namespace
