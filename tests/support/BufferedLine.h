#pragma once
// The device's end of an in-process line: what the simulator's model sends waits here until the
// fake port hands it out as its input.
#include <string>
#include <string_view>

#include "sim/model/Line.h"

namespace zep::test {

class BufferedLine : public sim::Line {
 public:
  void Send(std::string_view bytes) override { bytes_ += bytes; }
  int baud() const override { return baud_; }
  void SetBaud(int baud) override { baud_ = baud; }
  int ClientBaud() const override { return 0; }
  std::string Take() {
    std::string out;
    out.swap(bytes_);
    return out;
  }

 private:
  std::string bytes_;
  int baud_ = 115200;
};

}  // namespace zep::test
