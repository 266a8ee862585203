#pragma once
// Starts zep-sim for a test: the simulator runs while this object lives and is stopped by its
// destructor. Options are zep-sim's own (see zep-sim --help), for example
//   SimProcess sim({"--profile", "fw-1.4", "--log", logPath});
//   open(sim.portPath().c_str(), ...);
// The constructor throws std::runtime_error when the simulator does not start.
#include <sys/types.h>

#include <string>
#include <vector>

class SimProcess {
 public:
  explicit SimProcess(std::vector<std::string> args = {});
  ~SimProcess();
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  // The pseudo-terminal to open as the serial port.
  const std::string& portPath() const { return portPath_; }
  pid_t pid() const { return pid_; }
  // Ends the simulator (closes its standard input, then signals if it lingers). Idempotent.
  void Stop();
  // True while the process has not ended.
  bool Running();

 private:
  pid_t pid_ = -1;
  int stdinFd_ = -1;
  std::string portPath_;
};
