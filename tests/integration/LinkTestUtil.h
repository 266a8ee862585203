#pragma once
// Running `zep` against the simulator, for the link and diagnostics tests.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/SimTestUtil.h"
#include "support/IsolatedSettings.h"

namespace linktest {

struct ZepRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// How zep is started: its extra ports, what its standard input holds, where its standard output
// goes (-1: the file zep.out in the test's folder).
struct ZepStart {
  std::string extraPorts;
  std::string input;
  int outFd = -1;
  bool defaultSigpipe = false;  // as from a shell, which leaves SIGPIPE at its default
};

// Starts zep with its own settings folder and archive; standard error goes to zep.err.
inline pid_t StartZep(const SimTempDir& dir, const std::vector<std::string>& args, const ZepStart& how = {}) {
  const std::string outPath = dir.File("zep.out");
  const std::string errPath = dir.File("zep.err");
  int in[2];
  if (::pipe(in) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    zep::test::IsolatedSettings::PointAt(dir.path());
    ::setenv("ZEPTOOLS_EXTRA_PORTS", how.extraPorts.c_str(), 1);
    if (how.defaultSigpipe) ::signal(SIGPIPE, SIG_DFL);
    const int out = how.outFd >= 0 ? how.outFd : ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || err < 0) ::_exit(127);
    ::dup2(in[0], 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::close(in[1]);
    std::vector<char*> argv{const_cast<char*>(ZEP_CLI_PATH)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(in[0]);
  if (!how.input.empty()) (void)!::write(in[1], how.input.data(), how.input.size());
  ::close(in[1]);
  return pid;
}

constexpr int kZepTimedOut = -1000;

// Exit status, -signal when a signal ended it; kZepTimedOut when it had not ended within `limit`
// (it is killed then) or had not started.
inline int WaitZep(pid_t pid, std::chrono::milliseconds limit = std::chrono::seconds(60)) {
  if (pid <= 0) {
    ADD_FAILURE() << "zep could not be started";
    return kZepTimedOut;
  }
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) != pid) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return kZepTimedOut;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// Runs zep to its end, its standard input empty; killed after `limit`.
inline ZepRun RunZep(const SimTempDir& dir, const std::vector<std::string>& args, const std::string& extraPorts = "",
                     std::chrono::seconds limit = std::chrono::seconds(180)) {
  ZepRun result;
  const pid_t pid = StartZep(dir, args, {.extraPorts = extraPorts});
  result.exitCode = WaitZep(pid, limit);
  if (pid > 0 && result.exitCode == kZepTimedOut) ADD_FAILURE() << "zep did not end in time";
  result.out = ReadWholeFile(dir.File("zep.out"));
  result.err = ReadWholeFile(dir.File("zep.err"));
  return result;
}

// The commands of a simulator log ("> " lines), in order.
inline std::vector<std::string> LoggedCommands(const std::string& logPath) {
  std::vector<std::string> commands;
  std::istringstream in(ReadWholeFile(logPath));
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("> ", 0) == 0) commands.push_back(line.substr(2));
  return commands;
}

inline bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace linktest
