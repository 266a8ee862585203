#pragma once
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace zep::test {

// Processes that keep every core busy for as long as the object lives, at the same priority as
// the program under test. They die with the thread that made them, so a test that crashes or is
// killed leaves none spinning.
class BusyCores {
 public:
  BusyCores() {
    const long cores = ::sysconf(_SC_NPROCESSORS_ONLN);
    const pid_t parent = ::getpid();
    for (long i = 0; i < (cores > 0 ? cores : 2) * 2; ++i) {
      const pid_t pid = ::fork();
      if (pid == 0) {
        // The parent may have gone before the request took effect.
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent) ::_exit(0);
        volatile unsigned long spin = 0;
        for (;;) spin = spin + 1;
      }
      if (pid > 0) pids_.push_back(pid);
    }
  }
  ~BusyCores() {
    for (const pid_t pid : pids_) ::kill(pid, SIGKILL);
    for (const pid_t pid : pids_) ::waitpid(pid, nullptr, 0);
  }
  BusyCores(const BusyCores&) = delete;
  BusyCores& operator=(const BusyCores&) = delete;

 private:
  std::vector<pid_t> pids_;
};

}  // namespace zep::test
