#pragma once
// The remote-control interface on the line: commands in, replies out, with the line-speed rule of a
// real UART (bytes sent at another baud rate than the device's are noise).
#include <vector>

#include "CommandDispatcher.h"
#include "CommandParser.h"
#include "Device.h"

namespace zep::sim {

class Link;
class Pty;
class CommandLog;

class RemoteDevice : public Device {
 public:
  RemoteDevice(CommandDispatcher& dispatcher, Link& link, Pty& pty, CommandLog& log, bool checkLineSpeed)
      : dispatcher_(dispatcher), link_(link), pty_(pty), log_(log), checkLineSpeed_(checkLineSpeed) {}

  void OnBytes(std::string_view bytes, TimePoint now) override;

 private:
  CommandDispatcher& dispatcher_;
  Link& link_;
  Pty& pty_;
  CommandLog& log_;
  bool checkLineSpeed_;
  CommandParser parser_;
  std::vector<Command> commands_;
};

// Decoys for the port search: a port where nothing answers, and one that answers noise.
class SilentDevice : public Device {
 public:
  explicit SilentDevice(CommandLog& log) : log_(log) {}
  void OnBytes(std::string_view bytes, TimePoint now) override;

 private:
  CommandLog& log_;
};

class GarbageDevice : public Device {
 public:
  GarbageDevice(Link& link, CommandLog& log) : link_(link), log_(log) {}
  void OnBytes(std::string_view bytes, TimePoint now) override;

 private:
  Link& link_;
  CommandLog& log_;
  unsigned counter_ = 0;
};

}  // namespace zep::sim
