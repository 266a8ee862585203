// A port on which something else keeps talking, and a line so slow that one reply takes minutes:
// zep gives up on the one within a bound, and a signal ends the other within two seconds, with the
// meter let go.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "LinkTestUtil.h"
#include "support/NoisePort.h"
#include "support/SimProcess.h"
#include "support/SimTestUtil.h"
#include "app/Settings.h"
#include "support/IsolatedSettings.h"
#include "support/WaitUntil.h"

namespace {

using linktest::Contains;
using linktest::RunZep;
using linktest::StartZep;
using linktest::WaitZep;
using Clock = std::chrono::steady_clock;

TEST(StreamingPort, InfoOnAPortThatNeverEndsAReplyFailsWithAMessage) {
  NoisePort noise;
  SimTempDir dir;
  const auto start = Clock::now();
  const pid_t pid = StartZep(dir, {"info", "--port", noise.portPath()});
  // The connect attempt has 20 s; then the disconnect must not wait for the reply that never ends.
  EXPECT_EQ(WaitZep(pid, std::chrono::seconds(30)), 1) << ReadWholeFile(dir.File("zep.err"));
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(30));
  EXPECT_TRUE(Contains(ReadWholeFile(dir.File("zep.err")), "Unable to connect to device."))
      << ReadWholeFile(dir.File("zep.err"));
}

TEST(StreamingPort, InterruptEndsInfoOnAStreamingPortAtOnce) {
  NoisePort noise;
  SimTempDir dir;
  const pid_t pid = StartZep(dir, {"--trace", dir.File("wire.log"), "info", "--port", noise.portPath()});
  // Connecting, a reply being read.
  ASSERT_TRUE(zep::test::WaitUntil([&] { return zep::test::ReadingReplyTo(ReadWholeFile(dir.File("wire.log"))); }))
      << ReadWholeFile(dir.File("wire.log"));
  const auto signalled = Clock::now();
  ::kill(pid, SIGINT);
  EXPECT_EQ(WaitZep(pid, std::chrono::seconds(10)), 1) << ReadWholeFile(dir.File("zep.err"));
  EXPECT_LT(Clock::now() - signalled, std::chrono::seconds(2));
}

TEST(StreamingPort, SearchSkipsAStreamingPortAndFindsTheMeter) {
  SimProcess device({"--serial", "FOUND-2"});
  NoisePort noise;
  SimTempDir dir;
  // The stored port is tried first: the streaming one.
  {
    const zep::test::IsolatedSettings settings(dir.path());
    zep::WriteSettingText("Communication Parameters", "Port Name", noise.portPath());
  }
  auto run = RunZep(dir, {"info"}, device.portPath() + ":" + noise.portPath(), std::chrono::seconds(60));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Contains(run.out, "FOUND-2")) << run.out;
}

TEST(StreamingPort, InterruptEndsAReadoutMidReplyOnASlowLine) {
  SimTempDir dir;
  // One byte every 30 ms: a large dataset takes minutes.
  SimProcess sim({"--log", dir.File("sim.log"), "--slow-bytes", "30", "--profile", "bench-spectrum",
                  "--spectrum-points", "3000"});
  const pid_t pid = StartZep(dir, {"--trace", dir.File("wire.log"), "readout", "--port", sim.portPath(), "--datasets",
                                   "all", "--csv", dir.File("out.csv")});
  // Inside the reply: its first bytes have arrived.
  ASSERT_TRUE(zep::test::WaitUntil(
      [&] { return zep::test::ReadingReplyTo(ReadWholeFile(dir.File("wire.log")), "DL_DATA?"); }, std::chrono::seconds(60)))
      << ReadWholeFile(dir.File("sim.log"));
  const auto signalled = Clock::now();
  ::kill(pid, SIGINT);
  EXPECT_EQ(WaitZep(pid, std::chrono::seconds(30)), 1) << ReadWholeFile(dir.File("zep.err"));
  EXPECT_LT(Clock::now() - signalled, std::chrono::seconds(2));
  EXPECT_TRUE(WaitForLog(dir.File("sim.log"), "> REMOTE OFF")) << ReadWholeFile(dir.File("sim.log"));
}

}  // namespace
