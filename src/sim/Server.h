#pragma once
// The simulator's event loop: reads the line, feeds the device, paces the output, and stops when
// asked to (signal) or when the controlling process closes our standard input.
#include <atomic>

#include "model/Clock.h"

namespace zep::sim {

class Pty;
class Link;
class Device;

class Server {
 public:
  Server(Pty& pty, Link& link, Device& device) : pty_(pty), link_(link), device_(device) {}
  // watchStdin: end when standard input reaches its end (the parent went away).
  void Run(const std::atomic<bool>& stop, bool watchStdin);

 private:
  // Reads what the line has carried by now and hands it to the device.
  void ReadInput(TimePoint now);

  Pty& pty_;
  Link& link_;
  Device& device_;
};

}  // namespace zep::sim
