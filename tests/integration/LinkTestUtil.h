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

#include "SimTestUtil.h"

namespace linktest {

struct ZepRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs zep with its own settings folder and stdin/stdout/stderr not terminals; killed after `limit`.
inline ZepRun RunZep(const SimTempDir& dir, const std::vector<std::string>& args, const std::string& extraPorts = "",
                     std::chrono::seconds limit = std::chrono::seconds(180)) {
  const std::string outPath = dir.File("zep.out");
  const std::string errPath = dir.File("zep.err");
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("ZEPTOOLS_CONFIG_HOME", dir.File("config").c_str(), 1);
    ::setenv("ZEPTOOLS_MACHINE_CONFIG", dir.File("machine.conf").c_str(), 1);
    ::setenv("XDG_DATA_HOME", dir.File("data").c_str(), 1);  // the measurement archive
    ::setenv("ZEPTOOLS_EXTRA_PORTS", extraPorts.c_str(), 1);
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0) ::_exit(127);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    std::vector<char*> argv{const_cast<char*>(ZEP_CLI_PATH)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ZepRun result;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) != pid) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      ADD_FAILURE() << "zep did not end in time";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = ReadWholeFile(outPath);
  result.err = ReadWholeFile(errPath);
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
