#pragma once
// A small in-process device model behind FakeSerialPort, enough for the session and the
// operations built on it: remote control, modes, identity, measuring state, "ERROR?", faults.
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "app/Prompts.h"
#include "core/link/FakeSerialPort.h"

namespace zep::test {

class FakeZep {
 public:
  std::string path = "/dev/zep";
  std::string firmware = "V2.0.0";
  std::string deviceType = "ZEP-1";
  std::string serialNumber = "A-1234";
  std::string calibrationDate = "07.03.07";
  std::string deviceId = "987654321";
  std::string mode = "SPECTRUM";
  std::string serviceTableSelection = "3,Mobile,";
  bool remote = false;
  bool measuring = true;
  // Turns remote control off after this many "REMOTE?" queries answered "ON" (-1: never).
  int remoteOffAfterQueries = -1;
  std::map<std::string, std::string> extraReplies;  // e.g. "DEV_DIAG?" -> reply
  std::map<std::string, int> errors;                // keyword -> error code reported by "ERROR?"
  std::set<std::string> silent;                     // keywords never answered
  std::map<std::string, int> modeErrors;            // "MODE X" -> code (mode still changes)

  // Installs the model on `port`; other paths stay silent.
  void Attach(FakeSerialPort& port) {
    port.SetDevice([this](const std::string& p, const std::string& command) { return Answer(p, command); });
  }

  std::vector<std::string> Log() {
    std::lock_guard lock(mutex_);
    return log_;
  }
  std::vector<std::string> TakeLog() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.swap(log_);
    return out;
  }
  std::string DevInfoReply() const {
    return "ZEP," + deviceType + ",x2," + serialNumber + ",x4," + calibrationDate + "," + firmware;
  }

 private:
  std::string Answer(const std::string& p, const std::string& command) {
    std::lock_guard lock(mutex_);
    if (p != path) return {};
    log_.push_back(command);
    std::string name = command.substr(0, command.find(' '));
    std::string parameter = command.find(' ') == std::string::npos ? "" : command.substr(command.find(' ') + 1);
    if (silent.count(name)) return {};
    if (name == "ERROR?") {
      int code = lastError_;
      lastError_ = 0;
      return std::to_string(code) + ";";
    }
    if (auto it = errors.find(name); it != errors.end()) {
      lastError_ = it->second;
      return {};
    }
    if (name == ";REMOTE") remote = parameter == "ON";
    if (name == "MODE") {
      mode = parameter;
      if (auto it = modeErrors.find(command); it != modeErrors.end()) lastError_ = it->second;
    }
    if (name == "MEAS_RUN") measuring = parameter == "START";
    if (name.back() != '?') return {};
    if (name == "REMOTE?") {
      if (remote && remoteOffAfterQueries >= 0 && remoteQueries_++ >= remoteOffAfterQueries) remote = false;
      return remote ? "ON;" : "OFF;";
    }
    if (name == "MODE?") return mode + ";";
    if (name == "CT_SRV_SEL?") return serviceTableSelection + ";";
    if (name == "DEV_INFO?") return DevInfoReply() + ";";
    if (name == "DEV_ID?") return deviceId + ";";
    if (name == "MEAS_RUN?") return std::string(measuring ? "START" : "STOP") + ";";
    if (auto it = extraReplies.find(name); it != extraReplies.end()) return it->second + ";";
    return {};
  }

  std::mutex mutex_;
  std::vector<std::string> log_;
  int lastError_ = 0;
  int remoteQueries_ = 0;
};

// Records every message instead of showing it.
class RecordingPrompts : public Prompts {
 public:
  int ShowMessage(const std::string& text, unsigned typeWord) override {
    messages.push_back(text);
    types.push_back(typeWord);
    return id::kOk;
  }
  int AskReplaceFile(const std::string&) override { return id::kYes; }
  std::vector<std::string> messages;
  std::vector<unsigned> types;
};

}  // namespace zep::test
