// Timeouts of writes and replies count from when the written bytes have left at the line's rate.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "link/SerialPort.h"

namespace zep {
namespace {

// A line that takes every byte at once and answers only what a test feeds; records the timeouts.
class RecordingPort : public SerialPort {
 public:
  std::vector<int> writeTimeouts;
  std::vector<int> readTimeouts;
  std::string input;

 protected:
  int DeviceOpen(const std::string&, bool) override {
    open_ = true;
    return kOpenOk;
  }
  void DeviceClose() override { open_ = false; }
  bool DeviceIsOpen() const override { return open_; }
  long DeviceWrite(const void*, std::size_t count, int timeoutMs) override {
    writeTimeouts.push_back(timeoutMs);
    return static_cast<long>(count);
  }
  long DeviceRead(void* buffer, std::size_t size, int timeoutMs) override {
    readTimeouts.push_back(timeoutMs);
    if (input.empty()) return 0;
    const std::size_t n = std::min<std::size_t>(size, 1);
    input.copy(static_cast<char*>(buffer), n);
    input.erase(0, n);
    return static_cast<long>(n);
  }
  bool DeviceDiscardInput() override { return true; }
  void Pause(int) override {}

 private:
  bool open_ = false;
};

TEST(LineTimeTest, WritesAndTheFirstReplyByteWaitForTheLine) {
  for (bool high : {false, true}) {
    SCOPED_TRACE(high ? "230400" : "115200");
    RecordingPort port;
    CommParameters params;
    params.portName = "/dev/recording";
    params.timeout = 100;
    params.highBaudRate = high;
    ASSERT_EQ(port.Open(params), kOpenOk);
    // 4000 bytes: 348 ms of line time at 115200 baud, 174 ms at 230400 (rounded up).
    const int lineMs = high ? 174 : 348;
    ASSERT_EQ(port.Write(std::string(4000, 'x')), kResultOk);
    ASSERT_EQ(port.writeTimeouts.size(), 1u);
    EXPECT_EQ(port.writeTimeouts[0], 100 + lineMs);
    // A second write waits behind the first.
    ASSERT_EQ(port.Write("ERROR?;"), kResultOk);
    EXPECT_GE(port.writeTimeouts[1], 100 + lineMs - 5);
    EXPECT_LE(port.writeTimeouts[1], 100 + lineMs + 2);
    // Only the first reply byte gets the line time on top.
    port.input = "0;";
    std::string reply;
    ASSERT_EQ(port.ReadUntil(reply, 100, ";", false), kResultOk);
    EXPECT_EQ(reply, "0");
    ASSERT_EQ(port.readTimeouts.size(), 2u);
    EXPECT_GE(port.readTimeouts[0], 100 + lineMs - 5);
    EXPECT_EQ(port.readTimeouts[1], 100);
    // Output discarded before a binary write: the line is free again at once.
    const unsigned char code = 'd';
    ASSERT_EQ(port.PurgeAndWrite(&code, 1), kResultOk);
    EXPECT_EQ(port.writeTimeouts.back(), 101);
    EXPECT_EQ(port.LineBusyMs(), 0);
  }
}

TEST(LineTimeTest, TheLongestStoredTimeoutIsNotOverrun) {
  RecordingPort port;
  CommParameters params;
  params.portName = "/dev/recording";
  params.timeout = std::numeric_limits<int>::max();
  ASSERT_EQ(port.Open(params), kOpenOk);
  ASSERT_EQ(port.Write(std::string(4000, 'x')), kResultOk);
  EXPECT_EQ(port.writeTimeouts[0], std::numeric_limits<int>::max());
  port.input = ";";
  std::string reply;
  ASSERT_EQ(port.ReadUntil(reply, std::numeric_limits<int>::max(), ";", false), kResultOk);
  EXPECT_EQ(port.readTimeouts[0], std::numeric_limits<int>::max());
}

}  // namespace
}  // namespace zep
