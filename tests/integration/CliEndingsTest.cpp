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
#include "SimProcess.h"
#include "SimTestUtil.h"

namespace {

using linktest::Contains;
using linktest::RunZep;

// Starts zep with the given standard input text and standard output descriptor.
pid_t StartZep(const SimTempDir& dir, const std::vector<std::string>& args, const std::string& input, int outFd) {
  int in[2];
  if (::pipe(in) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("ZEPTOOLS_CONFIG_HOME", dir.File("config").c_str(), 1);
    ::setenv("ZEPTOOLS_MACHINE_CONFIG", dir.File("machine.conf").c_str(), 1);
    ::setenv("ZEPTOOLS_EXTRA_PORTS", "", 1);
    ::signal(SIGPIPE, SIG_DFL);  // as from a shell
    const int err = ::open(dir.File("zep.err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(in[0], 0);
    ::dup2(outFd, 1);
    ::dup2(err, 2);
    ::close(in[1]);
    std::vector<char*> argv{const_cast<char*>(ZEP_CLI_PATH)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(in[0]);
  if (!input.empty()) (void)::write(in[1], input.data(), input.size());
  ::close(in[1]);
  return pid;
}

// Exit status, -signal when killed by one; -1000 when it did not end in time.
int WaitZep(pid_t pid, std::chrono::seconds limit = std::chrono::seconds(60)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) != pid) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -1000;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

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
    const pid_t pid = StartZep(dir, c.args, c.input, full);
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
  const pid_t pid = StartZep(dir, {"readout", "--port", sim.portPath()}, "", out[1]);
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
    const pid_t pid = StartZep(dir, {"config", "pull", dir.File("c.zep"), "--port", sim.portPath()}, "", out);
    ::close(out);
    ASSERT_TRUE(WaitForLog(dir.File("sim.log"), "> CT_")) << ReadWholeFile(dir.File("sim.log"));
    ::kill(pid, signal);
    EXPECT_EQ(WaitZep(pid), 1) << signal << ": " << ReadWholeFile(dir.File("zep.err"));
    EXPECT_TRUE(WaitForLog(dir.File("sim.log"), "> REMOTE OFF")) << signal;
  }
}

}  // namespace
