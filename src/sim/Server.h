#pragma once
// The simulator's event loop: reads the line, feeds the device, paces the output, and stops when
// asked to (signal) or when the controlling process closes our standard input.
#include <atomic>
#include <deque>
#include <string>

#include "Clock.h"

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
  void Deliver(TimePoint now);

  // Input on its way down a paced line: handed to the device when it has fully arrived.
  struct Incoming {
    TimePoint at;
    std::string bytes;
  };
  std::deque<Incoming> incoming_;
  Pty& pty_;
  Link& link_;
  Device& device_;
};

}  // namespace zep::sim
