#pragma once
// A configuration transfer against an in-process device: the command link on the simulator's model
// (remote on), or on a scripted device for the tests that script the device's setup-check replies,
// and the front end's prompts recorded.
#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "app/Dispatcher.h"
#include "app/Prompts.h"
#include "config/ConfigDoc.h"
#include "config/transfer/ConfigTransfer.h"
#include "config/transfer/SetupCheck.h"
#include "support/SimPort.h"
#include "support/RecordingTransferPrompts.h"
#include "link/CommandLink.h"

namespace zep::test {

// A scripted device: the setup-check and re-read replies come from `replies`, whatever was
// stored; "noData" for everything else; settings always succeed.
class ScriptedConfigDevice {
 public:
  std::map<std::string, std::string> replies;  // "CT_ANT_DS? 1" -> record, "SU_CHECK? 2" -> reply
  std::string mode = "SPECTRUM";

  std::string Answer(const std::string& command) {
    std::lock_guard lock(mutex_);
    if (command == "ERROR?") return "0;";
    log_.push_back(command);
    const std::string name = command.substr(0, command.find(' '));
    if (name.back() != '?') {
      if (name == "MODE" && command.size() > 5) mode = command.substr(5);
      Store(name, command.size() > name.size() ? command.substr(name.size() + 1) : std::string());
      return {};
    }
    if (name == "MODE?") return mode + ";";
    auto reply = replies.find(command);
    if (reply != replies.end()) return reply->second + ";";
    if (auto kept = stored_.find(command); kept != stored_.end()) return kept->second + ";";
    if (name == "SU_CHECK?") return "noReply;";  // not 27 tokens: ignored
    return "noData;";
  }

  std::vector<std::string> Log() {
    std::lock_guard lock(mutex_);
    return log_;
  }

 private:
  // What the settings leave on the device, as the queries that read it ("CT_CBL_DS? 3" -> record),
  // so that a read-back after a write finds what was written.
  void Store(const std::string& name, const std::string& parameter) {
    const std::string slot = parameter.substr(0, parameter.find(','));
    auto query = [](const std::string& table) { return table == "SU" ? std::string("SU_LOAD? ") : table + "_DS? "; };
    const std::string table = name.substr(0, name.rfind('_'));
    if (name == "SU_SAVE" || (name.size() > 3 && name.compare(name.size() - 3, 3, "_DS") == 0)) {
      stored_[query(name == "SU_SAVE" ? "SU" : table) + slot] = parameter.substr(parameter.find(',') + 1);
    } else if (name.size() > 8 && name.compare(name.size() - 8, 8, "_CLR_ALL") == 0) {
      const std::string prefix = query(name.substr(0, name.size() - 8));
      for (auto it = stored_.begin(); it != stored_.end();)
        it = it->first.rfind(prefix, 0) == 0 ? stored_.erase(it) : std::next(it);
    } else if (name.size() > 4 && name.compare(name.size() - 4, 4, "_CLR") == 0) {
      stored_.erase(query(table) + slot);
    }
  }

  std::mutex mutex_;
  std::vector<std::string> log_;
  std::map<std::string, std::string> stored_;
};

// The link with the central result handling of a connection session: successful results go to
// the running operation, a failure ends everything.
class TransferHarness {
 public:
  SimPort port;
  ScriptedConfigDevice script;
  QueueDispatcher dispatcher;
  CommandLink link{port, dispatcher};
  RecordingTransferPrompts prompts;
  std::vector<int> progress;
  int failures = 0;

  TransferHarness() {
    port.scenario = sim::Scenario{};
    port.scenario.remote = true;
    CommParameters params;
    params.portName = port.path;
    params.waitAfterWrite = 0;
    port.Open(params);
    LinkNotifications n;
    n.result = [this](const CommandRequest& command, int result) {
      if (result == kResultOk && command.operation && command.operation == link.runningOperation()) {
        auto handler = command.operation;
        handler->OnReply(command, result);
      } else if (result != kResultOk && command.operation) {
        ++failures;
        link.Flush();
      }
    };
    n.progress = [this](int percent) { progress.push_back(percent); };
    // The session disconnects when an operation ends: nothing queued is sent any more.
    n.operationEnded = [this] {
      if (ending_) return;
      ending_ = true;
      link.Flush();
      ending_ = false;
    };
    link.SetNotifications(std::move(n));
    link.Start();
  }
  ~TransferHarness() { link.Stop(); }

  // The scripted device answers from now on, instead of the model.
  void UseScript() {
    scripted_ = true;
    port.SetDevice([this](const std::string&, const std::string& command) { return script.Answer(command); });
  }

  // Runs the front end's loop until the operation has ended.
  bool RunToEnd() {
    return dispatcher.RunUntil([this] { return !link.IsOperationRunning(); }, std::chrono::seconds(60));
  }
  // The commands of the run (without the error queries).
  std::vector<std::string> Commands() {
    if (scripted_) return script.Log();
    std::vector<std::string> out;
    for (auto& c : port.Log())
      if (c != "ERROR?") out.push_back(c);
    return out;
  }

 private:
  bool ending_ = false;
  bool scripted_ = false;
};

}  // namespace zep::test
