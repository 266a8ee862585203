// zep diag against the simulator.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "LinkTestUtil.h"
#include "support/SimProcess.h"
#include "app/Settings.h"
#include "support/IsolatedSettings.h"

namespace {

using linktest::Contains;
using linktest::RunZep;

// Splits text at CR LF pairs. A final piece without CR LF gets "<no CR LF>" appended, so a missing
// terminator shows in the comparison. Text ending in CR LF adds no empty last element. "a\r\nb"
// gives {"a", "b<no CR LF>"}, and empty text gives no lines.
std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find("\r\n", pos);
    if (end == std::string::npos) {
      lines.push_back(text.substr(pos) + "<no CR LF>");
      break;
    }
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 2;
  }
  return lines;
}

// A per-byte timeout for the runs of this test folder's zep.
void StoreTimeout(const SimTempDir& dir, int timeoutMs) {
  // The setting is written while IsolatedSettings, built on the test folder, is alive. An ASSERT
  // failure returns only from this helper, not from the test.
  const zep::test::IsolatedSettings settings(dir.path());
  ASSERT_TRUE(zep::WriteSettingInt("Communication Parameters", "Timeout", timeoutMs));
}

TEST(DiagCli, ReadsShowsAndSavesTheDiagnostics) {
  SimTempDir dir;
  SimProcess sim({"--profile", "fw-2.0", "--serial", "D-1"});
  // The save path ends in a slash, so it names a folder and zep chooses the file name.
  auto run = RunZep(dir, {"diag", "--port", sim.portPath(), "--save", dir.path() + "/"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Contains(run.out, "Firmware Version:       ZEP-FW V2.0.0")) << run.out;
  EXPECT_TRUE(Contains(run.out, "RSP:                    OK")) << run.out;

  std::string saved;
  for (auto& entry : std::filesystem::directory_iterator(dir.path()))
    if (entry.path().extension() == ".txt") saved = entry.path().string();
  ASSERT_FALSE(saved.empty());
  // <type>_<serial>_MMDDYY_HHMMSS.txt
  std::string name = std::filesystem::path(saved).filename().string();
  EXPECT_EQ(name.rfind("ZEP-3000_D-1_", 0), 0u) << name;
  // The name is the prefix, 13 characters for MMDDYY_HHMMSS (6 + 1 + 6), and 4 for ".txt".
  EXPECT_EQ(name.size(), std::string("ZEP-3000_D-1_").size() + 13 + 4) << name;

  auto lines = CrLfLines(ReadWholeFile(saved));
  // The file has 26 CR LF lines, with empty separator lines at positions 5, 15 and 25. The last
  // one means the file ends with an empty line, and a missing final CR LF would show as "<no CR
  // LF>".
  ASSERT_EQ(lines.size(), 26u);
  EXPECT_EQ(lines[1], "Serial Number,D-1");  // the C locale's list separator
  EXPECT_EQ(lines[5], "");
  EXPECT_EQ(lines[15], "");
  EXPECT_EQ(lines[25], "");

  // An existing file is kept unless --overwrite is given.
  auto again = RunZep(dir, {"diag", "--port", sim.portPath(), "--save", saved});
  // Saving again to the same file path fails with exit code 1 and points at --overwrite. With
  // --overwrite and --json the run succeeds, and the JSON carries "suggestedName".
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_TRUE(Contains(again.err, "--overwrite")) << again.err;
  auto overwrite = RunZep(dir, {"diag", "--port", sim.portPath(), "--save", saved, "--overwrite", "--json"});
  EXPECT_EQ(overwrite.exitCode, 0) << overwrite.err;
  EXPECT_TRUE(Contains(overwrite.out, "\"suggestedName\"")) << overwrite.out;
}

// The device is connected first and refused afterwards: DEV_DIAG? is never sent, and the last
// logged command is BAUD LOW.
TEST(DiagCli, FirmwareBelow15IsRefusedAfterConnecting) {
  SimTempDir dir;
  std::string log = dir.File("sim.log");
  SimProcess sim({"--firmware", "V1.4.9", "--log", log});
  auto run = RunZep(dir, {"diag", "--port", sim.portPath()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(Contains(run.err, "The device diagnostics are only available if the ZEP\n"
                                "has a firmware with version 1.5.0 or higher."))
      << run.err;
  // The simulator is stopped before its log is read, so the log is complete.
  sim.Stop();
  auto commands = linktest::LoggedCommands(log);
  EXPECT_EQ(std::count(commands.begin(), commands.end(), "DEV_DIAG?"), 0);
  EXPECT_EQ(commands.back(), "BAUD LOW");
}

TEST(DiagCli, UnwritableFileGivesMessage335) {
  SimTempDir dir;
  SimProcess sim;
  // The folder "missing" does not exist, so the file cannot be written.
  auto run = RunZep(dir, {"diag", "--port", sim.portPath(), "--save", dir.File("missing/diag.txt")});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(Contains(run.err, "Unable to write file \"")) << run.err;
}

TEST(DiagCli, ALinkDroppedDuringTheReplyEndsWithTheConnectionMessage) {
  SimTempDir dir;
  // The connect sequence's replies are below 120 bytes; the diagnostics reply crosses the limit.
  SimProcess sim({"--drop-after", "120", "--hang-up"});
  auto run = RunZep(dir, {"diag", "--port", sim.portPath()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(Contains(run.err, "Unable to maintain connection.")) << run.err;
}

TEST(DiagCli, AStalledDeviceHitsThePerByteTimeout) {
  SimTempDir dir;
  // 400 ms per byte. The simulator never answers DEV_DIAG?, so the run ends with exit code 1 and
  // the connection message.
  StoreTimeout(dir, 400);
  SimProcess sim({"--no-answer", "DEV_DIAG?"});
  auto run = RunZep(dir, {"diag", "--port", sim.portPath()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(Contains(run.err, "Unable to maintain connection.")) << run.err;
}

TEST(DiagCli, SlowBytesWithinThePerByteTimeoutStillMakeAReply) {
  // Every byte comes 40 ms after the one before: a reply takes seconds, far longer than the
  // timeout, yet no single byte is late.
  SimTempDir dir;
  StoreTimeout(dir, 1000);
  SimProcess sim({"--slow-bytes", "40"});
  auto run = RunZep(dir, {"diag", "--port", sim.portPath()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

}  // namespace
