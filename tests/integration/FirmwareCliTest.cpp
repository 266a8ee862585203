// zep firmware against the simulated boot loader.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/SimProcess.h"
#include "LinkTestUtil.h"
#include "support/SimTestUtil.h"
#include "support/BusyCores.h"

namespace {

using linktest::RunZep;
using CliResult = linktest::ZepRun;

// Image bytes that never end in the padding byte, so the loader's saved image is the file itself.
std::string MakeImage(std::size_t size) {
  // Byte i is (13i + 5) mod 251, so every byte lies in 0..250 and the pattern repeats every 251
  // bytes.
  std::string image(size, '\0');
  for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<char>((i * 13 + 5) % 251);
  return image;
}

class FirmwareCli : public ::testing::Test {
 protected:
  std::string WriteFile(const std::string& name, const std::string& bytes) {
    const std::string path = dir.File(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // A loader that saves what it received and logs every step; `extra` are fault options.
  std::vector<std::string> LoaderArgs(std::vector<std::string> extra = {}) {
    // The loader writes each image it receives to "image" and logs every step. "--program-line-ms
    // 1" is passed to the simulated loader.
    std::vector<std::string> args{"--bootloader", "--log", dir.File("sim.log"), "--save-image", dir.File("image"),
                                  "--program-line-ms", "1"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }
  std::string Log() { return ReadWholeFile(dir.File("sim.log")); }
  // Counts occurrences, including overlapping ones, because the search restarts one character
  // after each hit: Count("aaa", "aa") is 2.
  static int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + 1)) ++n;
    return n;
  }

  SimTempDir dir;
};

// A mode case gives the test name suffix, whether "--checksum" is passed, and the loader log text
// expected for that mode.
struct ModeCase {
  const char* name;
  bool checksum;
  const char* request;
};

class FirmwareCliModes : public FirmwareCli, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(FirmwareCliModes, LargeAndSmallBlockThenProgramming) {
  std::vector<std::string> extra;
  if (GetParam().checksum) extra.push_back("--checksum");
  SimProcess sim(LoaderArgs(extra));
  // 1100 bytes are one 1024-byte block plus 76 bytes, which go in a 128-byte block.
  const std::string image = MakeImage(1100);  // one 1024-byte block, one 128-byte block with 76 bytes
  const auto result = RunZep(dir, {"firmware", WriteFile("fw.bin", image), "--port", sim.portPath(), "--yes"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "The binary file has been successfully transferred and programmed on the device.\n");
  const std::string log = Log();
  EXPECT_NE(log.find("file-type code d (firmware)"), std::string::npos) << log;
  EXPECT_NE(log.find(GetParam().request), std::string::npos) << log;
  EXPECT_NE(log.find("block 1 (1024): ACK"), std::string::npos) << log;
  EXPECT_NE(log.find("block 2 (128): ACK"), std::string::npos) << log;
  EXPECT_NE(log.find("ACK (EOT)"), std::string::npos) << log;
  EXPECT_EQ(ReadWholeFile(dir.File("image")), image);
  // One flash block: erased (10 %), written (90 %), checked (100 %).
  const auto programming = result.err.substr(result.err.find("3. Programming..."));
  EXPECT_NE(programming.find("] 10 %"), std::string::npos) << programming;
  EXPECT_NE(programming.find("] 90 %"), std::string::npos) << programming;
  EXPECT_NE(programming.find("] 100 %"), std::string::npos) << programming;
}

// Instances are named from ModeCase::name, as in
// Modes/FirmwareCliModes.LargeAndSmallBlockThenProgramming/Crc16.
INSTANTIATE_TEST_SUITE_P(Modes, FirmwareCliModes,
                         ::testing::Values(ModeCase{"Crc16", false, "answer C"},
                                           ModeCase{"Checksum", true, "answer NAK (checksum mode)"}),
                         [](const auto& test) { return std::string(test.param.name); });

// A loader that reads the line at its baud rate sees queued bytes late, as on a real line: the
// code bytes sent while the unit was still off must not delay the first block.
TEST_F(FirmwareCli, FiveUploadsInARowThroughAPacedLine) {
  // Each size gets five runs, each with a fresh simulator. The saved image is removed after each
  // run, so a stale file cannot pass the next comparison.
  for (const std::size_t size : {std::size_t{8 * 1024}, std::size_t{100 * 1024}}) {
    const std::string image = MakeImage(size);
    const std::string file = WriteFile("fw.bin", image);
    for (int run = 1; run <= 5; ++run) {
      SimProcess sim(LoaderArgs({"--baud-pacing", "--power-on-after", "0.4"}));
      const auto result = RunZep(dir, {"firmware", file, "--port", sim.portPath(), "--yes"});
      ASSERT_EQ(result.exitCode, 0) << size << " bytes, run " << run << ": " << result.err << Log();
      EXPECT_EQ(ReadWholeFile(dir.File("image")), image) << size << " bytes, run " << run;
      std::remove(dir.File("image").c_str());
    }
  }
}

// The same on a machine whose cores are all taken by other work: block answers come late and the
// program itself is not always running, which must not break an update.
TEST_F(FirmwareCli, FiveUploadsInARowOnABusyMachine) {
  const std::string image = MakeImage(16 * 1024);
  const std::string file = WriteFile("fw.bin", image);
  // busy lives for the whole loop, so all five runs share the loaded machine.
  zep::test::BusyCores busy;
  for (int run = 1; run <= 5; ++run) {
    SimProcess sim(LoaderArgs({"--baud-pacing", "--power-on-after", "0.4"}));
    const auto result = RunZep(dir, {"firmware", file, "--port", sim.portPath(), "--yes"});
    ASSERT_EQ(result.exitCode, 0) << "run " << run << ": " << result.err << Log();
    EXPECT_EQ(ReadWholeFile(dir.File("image")), image) << "run " << run;
    std::remove(dir.File("image").c_str());
  }
}

// A ".bld" file is announced with code b. 3 * 1024 bytes fill exactly three 1024-byte blocks, so
// no 128-byte block is sent.
TEST_F(FirmwareCli, WholeBlocksOfABootLoaderImage) {
  SimProcess sim(LoaderArgs());
  const std::string image = MakeImage(3 * 1024);
  const auto result = RunZep(dir, {"firmware", WriteFile("loader.bld", image), "--port", sim.portPath(), "--yes"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::string log = Log();
  EXPECT_NE(log.find("file-type code b (boot loader)"), std::string::npos) << log;
  EXPECT_EQ(Count(log, "(1024): ACK"), 3) << log;
  EXPECT_EQ(Count(log, "(128)"), 0) << log;
  EXPECT_EQ(ReadWholeFile(dir.File("image")), image);
}

TEST_F(FirmwareCli, BlockNumbersWrapAndNaksAreRepeated) {
  SimProcess sim(LoaderArgs({"--boot-nak", "3"}));
  // 257 * 1024 + 5 bytes make 257 full blocks and one 128-byte block. Numbers start at 1 and wrap
  // after 255, so the 256th block is logged as 0 and the final short block as 2. The three NAKed
  // blocks are sent again, and the saved image still matches.
  const std::string image = MakeImage(257 * 1024 + 5);
  const auto result = RunZep(dir, {"firmware", WriteFile("big.bin", image), "--port", sim.portPath(), "--yes"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::string log = Log();
  EXPECT_EQ(Count(log, "NAK (fault)"), 3);
  EXPECT_NE(log.find("block 255 (1024): ACK"), std::string::npos);
  EXPECT_NE(log.find("block 0 (1024): ACK"), std::string::npos);
  EXPECT_NE(log.find("block 2 (128): ACK"), std::string::npos);
  EXPECT_EQ(ReadWholeFile(dir.File("image")), image);
}

TEST_F(FirmwareCli, CancelFromTheLoader) {
  // The loader cancels at block 2 of a 5000-byte image. The run fails with exit code 1 and prints
  // nothing to standard output.
  SimProcess sim(LoaderArgs({"--boot-cancel-at", "2"}));
  const auto result = RunZep(dir, {"firmware", WriteFile("fw.bin", MakeImage(5000)), "--port", sim.portPath(), "--yes"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("Unable to send binary data."), std::string::npos) << result.err;
  EXPECT_EQ(result.out, "");
}

TEST_F(FirmwareCli, LateBlockAnswersAreWaitedFor) {
  // Every answer a second late: the sender waits for it (and would send the block again after a
  // longer silence) instead of giving up after the first block.
  SimProcess sim(LoaderArgs({"--boot-delay", "1000"}));
  const std::string image = MakeImage(3000);
  const auto result = RunZep(dir, {"firmware", WriteFile("fw.bin", image), "--port", sim.portPath(), "--yes"});
  ASSERT_EQ(result.exitCode, 0) << result.err << Log();
  EXPECT_EQ(ReadWholeFile(dir.File("image")), image);
}

TEST_F(FirmwareCli, LoaderThatNeverAnswers) {
  SimProcess sim(LoaderArgs({"--boot-no-answer"}));
  const auto result = RunZep(dir, {"firmware", WriteFile("fw.bin", MakeImage(100)), "--port", sim.portPath(), "--yes"});
  EXPECT_EQ(result.exitCode, 1);
  // While waiting for a loader that never answers, zep counts down on standard error, then gives
  // up with the no-response message. The log shows the file-type code went unanswered.
  EXPECT_NE(result.err.find("Time remaining: 00:30 min"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("Time remaining: 00:10 min"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("No response from the device. Please try again."), std::string::npos) << result.err;
  EXPECT_NE(Log().find("file-type code d not answered"), std::string::npos);
}

TEST_F(FirmwareCli, FileCheckedBeforeTheLoaderIsAwaited) {
  // One simulator serves all three cases. Each bad file is rejected before the loader is
  // contacted, so no file-type code is ever logged.
  SimProcess sim(LoaderArgs());
  struct Case {
    std::string file;
    std::string message;
  };
  const Case cases[] = {
      {dir.File("missing.bin"), "Unable to read binary file \"missing.bin\"."},
      {WriteFile("fw.txt", "abc"), "Only binary files ending with \".bin\" or \".bld\" are allowed."},
      {WriteFile("empty.bld", ""), "The binary file \"empty.bld\" is empty."},
  };
  for (const auto& c : cases) {
    const auto result = RunZep(dir, {"firmware", c.file, "--port", sim.portPath(), "--yes"});
    EXPECT_EQ(result.exitCode, 1) << c.file;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
  EXPECT_EQ(Log().find("file-type code"), std::string::npos);  // the loader was never asked
}

TEST_F(FirmwareCli, UsageAndPortFailures) {
  const std::string file = WriteFile("fw.bin", MakeImage(10));
  // Without --yes and without a terminal to ask on, nothing starts.
  auto result = RunZep(dir, {"firmware", file, "--port", "/dev/null-port"});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.err.find("Updating the firmware will delete all the measurement results"), std::string::npos);
  EXPECT_NE(result.err.find("--yes"), std::string::npos);

  // A path that does not exist cannot be opened as a port, so the run ends with exit code 1.
  result = RunZep(dir, {"firmware", file, "--port", dir.File("no-such-port"), "--yes"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("Unable to open COM port."), std::string::npos) << result.err;
}

}  // namespace
