/*
 * Tests OpenLoaderPorts, which opens serial ports for the firmware loader through a port factory
 * and returns an empty string on success or an error text. FakePorts hands out a factory whose
 * RecordingPort objects log each DeviceOpen call, with its path and high-baud flag, into one
 * shared vector, and refuse the paths listed in `failing`. With automatic search the stored port
 * is tried first and then the listed ones, and the ports that open are kept in that order. In
 * manual mode only the stored port is opened.
 */
#include "firmware/LoaderPorts.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <set>

#include "support/FakeSerialPort.h"

namespace zep {
namespace {

using test::FakeSerialPort;

// Records every open attempt, also of the ports that are dropped again.
struct RecordingPort : FakeSerialPort {
  // The log is held by reference, so the FakePorts that owns it must outlive every port the
  // factory makes.
  explicit RecordingPort(std::vector<std::pair<std::string, bool>>& log) : log_(log) {}
  int DeviceOpen(const std::string& path, bool highBaudRate) override {
    log_.emplace_back(path, highBaudRate);
    return FakeSerialPort::DeviceOpen(path, highBaudRate);
  }
  std::vector<std::pair<std::string, bool>>& log_;
};

// Makes fake ports on which the `failing` paths cannot be opened.
struct FakePorts {
  std::set<std::string> failing;
  std::vector<std::pair<std::string, bool>> opens;
  // The lambda captures `this`, and each call builds a fresh port that reads `failing` at that
  // moment. A change to `failing` between calls therefore takes effect on the next port made.
  SerialPortFactory Factory() {
    return [this] {
      auto port = std::make_unique<RecordingPort>(opens);
      for (const auto& path : failing) port->SetOpenFailure(path, ENOENT);
      return port;
    };
  }
};

std::vector<std::string> Paths(const std::vector<std::unique_ptr<SerialPort>>& ports) {
  std::vector<std::string> paths;
  for (const auto& port : ports) paths.push_back(port->path());
  return paths;
}

TEST(LoaderPorts, AutomaticSearchOpensTheStoredPortAndEveryListedOne) {
  CommParameters params;
  params.automaticSearch = true;
  params.highBaudRate = true;  // never for the loader
  params.portName = "/dev/ttyUSB0";
  FakePorts fakes;
  fakes.failing = {"/dev/ttyS0"};
  std::vector<std::unique_ptr<SerialPort>> ports;
  EXPECT_EQ(OpenLoaderPorts(params, {"/dev/ttyUSB1", "/dev/ttyUSB0", "/dev/ttyS0"}, fakes.Factory(), ports), "");
  // The stored port comes first, then the list in its own order. The listed duplicate of the
  // stored port is not opened a second time, and the failing /dev/ttyS0 is dropped.
  EXPECT_EQ(Paths(ports), (std::vector<std::string>{"/dev/ttyUSB0", "/dev/ttyUSB1"}));
  // Three attempts, each at low baud although `params.highBaudRate` is set. The failed /dev/ttyS0
  // is still logged, last.
  EXPECT_EQ(fakes.opens, (std::vector<std::pair<std::string, bool>>{
                             {"/dev/ttyUSB0", false}, {"/dev/ttyUSB1", false}, {"/dev/ttyS0", false}}));
}

// `automaticSearch` is left at its default here.
TEST(LoaderPorts, AutomaticSearchWithoutAnyPort) {
  CommParameters params;
  params.portName = "/dev/ttyUSB0";
  FakePorts fakes;
  // With this setting the test expects neither the stored port nor the listed one to open.
  fakes.failing = {"*"};
  std::vector<std::unique_ptr<SerialPort>> ports;
  EXPECT_EQ(OpenLoaderPorts(params, {"/dev/ttyACM0"}, fakes.Factory(), ports), "Unable to find any valid COM port.");
  EXPECT_TRUE(ports.empty());
}

TEST(LoaderPorts, ManualPortOpensOnlyTheStoredOne) {
  CommParameters params;
  params.automaticSearch = false;
  params.portName = "/dev/ttyACM3";
  FakePorts fakes;
  std::vector<std::unique_ptr<SerialPort>> ports;
  EXPECT_EQ(OpenLoaderPorts(params, {"/dev/ttyACM0"}, fakes.Factory(), ports), "");
  EXPECT_EQ(Paths(ports), (std::vector<std::string>{"/dev/ttyACM3"}));

  fakes.failing = {"/dev/ttyACM3"};
  // The failure gives a different text from the automatic search, and it also empties `ports`,
  // which still held the port from the first call.
  EXPECT_EQ(OpenLoaderPorts(params, {"/dev/ttyACM0"}, fakes.Factory(), ports), "Unable to open COM port.");
  EXPECT_TRUE(ports.empty());
}

}  // namespace
}  // namespace zep
