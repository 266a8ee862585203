#pragma once
// The device's end of the serial line as the device logic sees it: where its bytes go and at which
// rate. zep-sim puts a paced pseudo-terminal behind it, the unit tests an in-process port.
#include <string_view>

namespace zep::sim {

class Line {
 public:
  virtual ~Line() = default;
  virtual void Send(std::string_view bytes) = 0;
  // The device's own rate, switched by ";BAUD".
  virtual int baud() const = 0;
  virtual void SetBaud(int baud) = 0;
  // The rate the client set on its end of the line; 0 when unknown.
  virtual int ClientBaud() const = 0;
};

}  // namespace zep::sim
