/*
 * Runs the zep-sim executable at ZEP_SIM_PATH as a child process, with its standard input and
 * output on pipes. The constructor blocks until the child prints its first line, the port path,
 * and throws if that line never comes. Stop and the destructor close the child's standard input,
 * then wait for it to exit, escalating to SIGTERM and SIGKILL. Running reaps an exited child and
 * clears pid_, so a later Stop does nothing.
 */
#include "support/SimProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

// Generous: a loaded machine running sanitizer builds can be slow to start a process.
constexpr int kStartTimeoutMs = 30000;
// Each of Stop's three waits uses this limit, so Stop can take up to three times as long.
constexpr int kStopTimeoutMs = 10000;

// Polls every 10 ms without blocking. A waitpid error other than EINTR also counts as ended, so a
// pid that is no longer our child stops the wait instead of spinning until the deadline.
bool WaitForExit(pid_t pid, int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (true) {
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid || (r < 0 && errno != EINTR)) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace

SimProcess::SimProcess(std::vector<std::string> args) {
  int in[2], out[2];
  // O_CLOEXEC keeps the raw pipe ends out of the exec'd program. dup2 clears that flag on the
  // copies, so only the descriptors made stdin and stdout survive the exec.
  if (pipe2(in, O_CLOEXEC) != 0) throw std::runtime_error("SimProcess: pipe failed");
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    throw std::runtime_error("SimProcess: pipe failed");
  }
  // cargv points into the strings of argv, so argv must stay alive and unchanged until execv.
  std::vector<std::string> argv{ZEP_SIM_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv;
  for (auto& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);

  pid_ = fork();
  if (pid_ < 0) {
    close(in[0]);
    close(in[1]);
    close(out[0]);
    close(out[1]);
    throw std::runtime_error("SimProcess: fork failed");
  }
  // In the child, a failed execv ends with status 127 through _exit, so the copy of the test
  // process does not run its exit handlers.
  if (pid_ == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    execv(cargv[0], cargv.data());
    _exit(127);
  }
  // The parent keeps only the write end of stdin, so closing stdinFd_ later gives the simulator
  // end-of-file.
  close(in[0]);
  close(out[1]);
  stdinFd_ = in[1];

  // The first line is the terminal's path.
  std::string line;
  // The deadline is fixed once and the time left is recomputed for each byte, so the whole line is
  // bounded by kStartTimeoutMs. Timeout, a poll error or end-of-file (for example a failed exec)
  // ends the loop with complete still false.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
  bool complete = false;
  while (!complete) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{out[0], POLLIN, 0};
    int r = poll(&p, 1, static_cast<int>(left.count()));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    char c = 0;
    ssize_t n = read(out[0], &c, 1);
    if (n <= 0) break;
    if (c == '\n') {
      complete = true;
    } else {
      line += c;
    }
  }
  close(out[0]);
  // A constructor that throws gets no destructor call, so the child is stopped and reaped here.
  if (!complete || line.empty()) {
    Stop();
    throw std::runtime_error("SimProcess: zep-sim did not report its port");
  }
  portPath_ = line;
}

SimProcess::~SimProcess() { Stop(); }

bool SimProcess::Running() {
  if (pid_ <= 0) return false;
  int status = 0;
  pid_t r = waitpid(pid_, &status, WNOHANG);
  if (r == pid_) {
    pid_ = -1;
    return false;
  }
  return true;
}

void SimProcess::Stop() {
  if (stdinFd_ >= 0) {
    close(stdinFd_);
    stdinFd_ = -1;
  }
  if (pid_ <= 0) return;
  if (!WaitForExit(pid_, kStopTimeoutMs)) {
    kill(pid_, SIGTERM);
    if (!WaitForExit(pid_, kStopTimeoutMs)) {
      kill(pid_, SIGKILL);
      WaitForExit(pid_, kStopTimeoutMs);
    }
  }
  pid_ = -1;
}
