// How zep ends when its output cannot be written or it is told to stop: the meter is always
// released (remote off) and a lost result is never reported as success.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "LinkTestUtil.h"
#include "support/SimProcess.h"
#include "support/SimTestUtil.h"

namespace {

using linktest::Contains;
using linktest::RunZep;
using linktest::StartZep;
using linktest::WaitZep;

TEST(CliEndings, OutputThatCannotBeWrittenFailsTheCommand) {
  SimTempDir dir;
  SimProcess sim;
  const std::string config = dir.File("c.zep");
  ASSERT_EQ(RunZep(dir, {"config", "pull", config, "--port", sim.portPath()}).exitCode, 0);
  struct Case {
    std::vector<std::string> args;
    std::string input;
  };
  const Case cases[] = {
      {{"hash-password"}, "secret\n"},
      {{"config", "show", config}, ""},
      {{"info", "--port", sim.portPath()}, ""},
  };
  for (const auto& c : cases) {
    const int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    const pid_t pid = StartZep(dir, c.args, {.input = c.input, .outFd = full, .defaultSigpipe = true});
    ::close(full);
    EXPECT_EQ(WaitZep(pid), 1) << c.args[0] << ": " << ReadWholeFile(dir.File("zep.err"));
  }
}

TEST(CliEndings, AReaderThatGoesAwayStillLetsTheMeterGo) {
  SimTempDir dir;
  SimProcess sim({"--log", dir.File("sim.log")});
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  ::close(out[0]);  // like `| head -1` that has already ended
  const pid_t pid = StartZep(dir, {"readout", "--port", sim.portPath()}, {.outFd = out[1], .defaultSigpipe = true});
  ::close(out[1]);
  EXPECT_EQ(WaitZep(pid), 1) << ReadWholeFile(dir.File("zep.err"));
  EXPECT_TRUE(WaitForLog(dir.File("sim.log"), "> REMOTE OFF")) << ReadWholeFile(dir.File("sim.log"));
}

TEST(CliEndings, HangUpAndTerminateEndTheConnectionLikeCtrlC) {
  for (const int signal : {SIGHUP, SIGTERM}) {
    SimTempDir dir;
    // Slow replies keep the transfer going long enough to be stopped halfway.
    SimProcess sim({"--log", dir.File("sim.log"), "--slow-bytes", "3"});
    const int out = ::open(dir.File("zep.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const pid_t pid = StartZep(dir, {"config", "pull", dir.File("c.zep"), "--port", sim.portPath()}, {.outFd = out, .defaultSigpipe = true});
    ::close(out);
    ASSERT_TRUE(WaitForLog(dir.File("sim.log"), "> CT_")) << ReadWholeFile(dir.File("sim.log"));
    ::kill(pid, signal);
    EXPECT_EQ(WaitZep(pid), 1) << signal << ": " << ReadWholeFile(dir.File("zep.err"));
    EXPECT_TRUE(WaitForLog(dir.File("sim.log"), "> REMOTE OFF")) << signal;
  }
}

}  // namespace
