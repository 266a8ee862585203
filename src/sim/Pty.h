#pragma once
// The simulator's end of a pseudo-terminal. The slave path is what a client opens as its serial port.
#include <string>

namespace zep::sim {

class Pty {
 public:
  Pty() = default;
  ~Pty();
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  // Opens master and slave (mode 0600, raw, 115200 baud). Returns false with a reason on failure.
  bool Open(std::string& error);
  // Points linkPath at the slave (replacing an old link there). Removed again by Close.
  bool Link(const std::string& linkPath, std::string& error);
  // Hangs up: closes both ends, so clients see the line drop and the slave path disappear.
  void Close();

  int masterFd() const { return master_; }
  const std::string& slavePath() const { return slavePath_; }
  bool isOpen() const { return master_ >= 0; }

  // The baud rate the client last set on its end of the line (0 when unknown).
  int ClientBaud() const;

 private:
  int master_ = -1;
  // Held open ourselves so that a client closing its port never hangs the master up.
  int slave_ = -1;
  std::string slavePath_;
  std::string linkPath_;
};

}  // namespace zep::sim
