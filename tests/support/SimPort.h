#pragma once
// The simulator's device model behind the fake port, in process: every command written on `path`
// goes into the same remote interface zep-sim serves, and its replies come back as the port's
// input. Other paths stay silent. FakeSerialPort's byte-level faults (open failures, a refused
// rate, failed writes) stay available; device faults are set in `scenario.faults`.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "support/BufferedLine.h"
#include "support/FakeSerialPort.h"
#include "sim/model/Clock.h"
#include "sim/model/CommandLog.h"
#include "sim/model/RemoteDevice.h"
#include "sim/model/Scenario.h"

namespace zep::test {

// The device the link tests know: firmware V2.0.0, remote off, spectrum mode, measuring, service
// table 3 ("Mobile") selected, nothing else stored.
inline sim::Scenario TestDevice() {
  sim::Scenario s;
  s.identity.deviceType = "ZEP-1";
  s.identity.serialNumber = "A-1234";
  s.identity.calibrationDate = "07.03.07";
  s.identity.firmware = "V2.0.0";
  s.identity.deviceId = "987654321";
  s.tables[sim::kServiceTables].push_back({3, "Mob,Mobile,1\r9.25e+008,9.6e+008,GSM 900 DL"});
  s.selected[sim::kServiceTables] = 3;
  return s;
}

class SimPort : public FakeSerialPort {
 public:
  std::string path = "/dev/zep";
  // What the device holds when it is built: before its first command, and again after Reset.
  sim::Scenario scenario = TestDevice();
  sim::QueryErrorReply queryErrors = sim::QueryErrorReply::Empty;

  SimPort() {
    SetDevice([this](const std::string& p, const std::string& command) { return Answer(p, command); });
  }

  // Device faults for the next build, as zep-sim's --no-answer and --error give them; a garbled
  // reply replaces what the device answers to `keyword`.
  void NoAnswer(const std::string& keyword) { AddFault({sim::CommandFault::Kind::NoAnswer, keyword}); }
  void Error(const std::string& keyword, int code) { AddFault({sim::CommandFault::Kind::Error, keyword, code}); }
  void GarbledReply(const std::string& keyword, std::string reply) {
    sim::CommandFault fault{sim::CommandFault::Kind::Reply, keyword};
    fault.reply = std::move(reply);
    AddFault(std::move(fault));
  }

  // Switches the device off and on: the next command meets a device built from `scenario`.
  void Reset() {
    std::lock_guard lock(modelMutex_);
    device_.reset();
  }
  // The device's state (mode, remote, identity ...), to check or to change between commands.
  sim::RemoteState& state() {
    std::lock_guard lock(modelMutex_);
    return Device().dispatcher().state();
  }
  // The commands the device received, as written (";REMOTE ON"), the error queries included.
  std::vector<std::string> Log() {
    std::lock_guard lock(modelMutex_);
    return log_;
  }
  std::vector<std::string> TakeLog() {
    std::lock_guard lock(modelMutex_);
    std::vector<std::string> out;
    out.swap(log_);
    return out;
  }

 private:
  void AddFault(sim::CommandFault fault) {
    fault.keyword = sim::NormaliseKeyword(fault.keyword);
    scenario.faults.commandFaults.push_back(std::move(fault));
  }
  std::string Answer(const std::string& p, const std::string& command) {
    std::lock_guard lock(modelMutex_);
    if (p != path) return {};
    log_.push_back(command);
    Device().OnBytes(command + ";", sim::Clock::now());
    return output_.Take();
  }
  sim::RemoteDevice& Device() {
    if (!device_) device_ = std::make_unique<sim::RemoteDevice>(scenario, queryErrors, output_, commandLog_, false);
    return *device_;
  }

  std::mutex modelMutex_;
  sim::CommandLog commandLog_;  // never opened: the tests read Log()
  BufferedLine output_;
  std::unique_ptr<sim::RemoteDevice> device_;
  std::vector<std::string> log_;
};

}  // namespace zep::test
