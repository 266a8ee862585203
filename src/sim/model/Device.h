#pragma once
// What sits behind the line: the remote-control interface, the boot loader or a decoy.
#include <optional>
#include <string_view>

#include "Clock.h"

namespace zep::sim {

class Device {
 public:
  virtual ~Device() = default;
  virtual void OnBytes(std::string_view bytes, TimePoint now) = 0;
  // Called when the time NextTimer named has come.
  virtual void OnTimer(TimePoint /*now*/) {}
  virtual std::optional<TimePoint> NextTimer() const { return std::nullopt; }
};

}  // namespace zep::sim
