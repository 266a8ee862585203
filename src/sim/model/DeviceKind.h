#pragma once
// Which device answers on the line, and how it is built from a scenario.
#include <memory>

#include "Bootloader.h"
#include "CommandDispatcher.h"
#include "Device.h"
#include "Scenario.h"

namespace zep::sim {

class Line;
class CommandLog;

struct DeviceOptions {
  enum class Kind { Remote, Bootloader, Silent, Garbage };
  Kind kind = Kind::Remote;
  QueryErrorReply queryErrors = QueryErrorReply::Empty;
  bool strictBaud = false;  // bytes the client sends at another baud rate are noise
  BootloaderOptions bootloader;
};

std::unique_ptr<Device> MakeDevice(const Scenario& scenario, const DeviceOptions& options, Line& line,
                                   CommandLog& log, TimePoint start);

}  // namespace zep::sim
