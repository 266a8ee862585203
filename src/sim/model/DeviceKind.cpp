#include "DeviceKind.h"

#include "RemoteDevice.h"

namespace zep::sim {

std::unique_ptr<Device> MakeDevice(const Scenario& scenario, const DeviceOptions& options, Line& line,
                                   CommandLog& log, TimePoint start) {
  switch (options.kind) {
    case DeviceOptions::Kind::Silent: return std::make_unique<SilentDevice>(log);
    case DeviceOptions::Kind::Garbage: return std::make_unique<GarbageDevice>(line, log);
    case DeviceOptions::Kind::Bootloader:
      return std::make_unique<Bootloader>(line, log, options.bootloader, scenario.faults, start);
    case DeviceOptions::Kind::Remote: break;
  }
  // A unit that refuses the high rate shows it on the line too: bytes at 230400 baud are noise.
  return std::make_unique<RemoteDevice>(scenario, options.queryErrors, line, log,
                                        options.strictBaud || scenario.faults.refuseHighBaud);
}

}  // namespace zep::sim
