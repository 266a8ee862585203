#pragma once
// The remote-control interface on the line: commands in, replies out, with the line-speed rule of a
// real UART (bytes sent at another baud rate than the device's are noise).
#include <vector>

#include "CommandDispatcher.h"
#include "CommandParser.h"
#include "Device.h"

namespace zep::sim {

class Line;
class CommandLog;

class RemoteDevice : public Device {
 public:
  RemoteDevice(const Scenario& scenario, QueryErrorReply queryErrors, Line& line, CommandLog& log,
               bool checkLineSpeed)
      : dispatcher_(scenario, log, queryErrors), line_(line), log_(log), checkLineSpeed_(checkLineSpeed) {}

  void OnBytes(std::string_view bytes, TimePoint now) override;

  CommandDispatcher& dispatcher() { return dispatcher_; }

 private:
  CommandDispatcher dispatcher_;
  Line& line_;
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
  GarbageDevice(Line& line, CommandLog& log) : line_(line), log_(log) {}
  void OnBytes(std::string_view bytes, TimePoint now) override;

 private:
  Line& line_;
  CommandLog& log_;
  unsigned counter_ = 0;
};

}  // namespace zep::sim
