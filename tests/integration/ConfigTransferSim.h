#pragma once
// The configuration transfer of the core run against zep-sim over its pseudo-terminal, through a
// real connection session (connect sequence, keep-alive, disconnect), and the simulator's scenario
// files and command log for the transfer tests.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/SimTestUtil.h"
#include "app/Dispatcher.h"
#include "app/Prompts.h"
#include "config/ConfigDoc.h"
#include "config/transfer/ConfigTransfer.h"
#include "config/transfer/TransferActions.h"
#include "link/PosixSerialPort.h"
#include "link/Session.h"
#include "support/RecordingTransferPrompts.h"

namespace transfer_test {

using zep::ConfigTransferOperation;
using zep::SetupAction;
using zep::SetupCheckDialogModel;

using Prompts = zep::test::RecordingTransferPrompts;

// Counts the commands the session starts, so that a test can act in the middle of a run.
class StatusWatch : public zep::SessionObserver {
 public:
  std::function<void(const std::string&)> onCommand;
  void ShowStatusMessage(const std::string& text) override {
    if (onCommand) onCommand(text);
  }
};

// A session on the simulator's terminal; the settings are never read or written.
class SimDevice {
 public:
  explicit SimDevice(const std::string& portPath)
      : session(port, dispatcher, prompts) {
    session.hooks().loadParameters = [portPath](zep::CommParameters& p) {
      p.automaticSearch = false;
      p.alwaysShowDialog = false;
      p.portName = portPath;
    };
    session.hooks().saveParameters = [](const zep::CommParameters&) {};
    session.AddObserver(&watch);
  }
  ~SimDevice() {
    session.Stop();
    session.RemoveObserver(&watch);
  }

  // Connects for the action, runs the transfer of `doc` that the document starts, and waits until
  // the connection has ended.
  std::shared_ptr<ConfigTransferOperation> Run(int action, zep::CAbstractConfigDoc& doc) {
    std::shared_ptr<ConfigTransferOperation> run;
    bool begun = false;
    zep::RegisterConfigTransferActions(session, doc, prompts, [&](std::shared_ptr<ConfigTransferOperation> started) {
      begun = true;
      run = std::move(started);
    });
    EXPECT_TRUE(session.Start());
    EXPECT_TRUE(session.RequestAction(action));
    const bool ended = dispatcher.RunUntil(
        [&] {
          return begun && session.state() == zep::ConnectionState::Disconnected && !session.IsOperationRunning();
        },
        std::chrono::seconds(120));
    EXPECT_TRUE(ended) << "the transfer did not end";
    EXPECT_TRUE(begun) << "the connection was not made";
    return run;
  }

  std::shared_ptr<ConfigTransferOperation> Read(zep::CAbstractConfigDoc& doc) {
    return Run(zep::action::kConfigFromDevice, doc);
  }
  std::shared_ptr<ConfigTransferOperation> Write(zep::CAbstractConfigDoc& doc) {
    return Run(zep::action::kConfigToDevice, doc);
  }

  zep::PosixSerialPort port;
  zep::QueueDispatcher dispatcher;
  Prompts prompts;
  StatusWatch watch;
  zep::Session session;
};

inline std::string JsonText(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\r') out += "\\r";
    else if (c == '"') out += "\\\"";
    else if (c == '\\') out += "\\\\";
    else out += c;
  }
  return out + "\"";
}

struct SlotText {
  int slot;
  std::string record;
};

inline std::string JsonSlots(const std::vector<SlotText>& slots) {
  std::string out = "[";
  for (size_t i = 0; i < slots.size(); ++i) {
    if (i) out += ",";
    out += "{\"slot\":" + std::to_string(slots[i].slot) + ",\"record\":" + JsonText(slots[i].record) + "}";
  }
  return out + "]";
}

// The commands the simulator received from the first one named `from` on, as sent (";" dropped),
// without the session's own commands (error queries, keep-alive, disconnect).
inline std::vector<std::string> TransferCommands(const std::string& logPath, const std::string& from) {
  std::vector<std::string> out;
  std::ifstream in(logPath);
  std::string line;
  bool started = false;
  while (std::getline(in, line)) {
    if (line.rfind("> ", 0) != 0) continue;
    std::string command = line.substr(2);
    if (!command.empty() && command.back() == ';') command.pop_back();
    // The log writes a carriage return as the two characters \r, a backslash doubled.
    std::string text;
    for (size_t i = 0; i < command.size(); ++i) {
      if (command[i] == '\\' && i + 1 < command.size() && (command[i + 1] == 'r' || command[i + 1] == '\\')) {
        text += command[i + 1] == 'r' ? '\r' : '\\';
        ++i;
      } else {
        text += command[i];
      }
    }
    const std::string name = text.substr(0, text.find(' '));
    if (!started && name != from) continue;
    started = true;
    // (The log shows ";REMOTE" and ";BAUD" without their ";".)
    if (name == "ERROR?" || name == "REMOTE?" || name == "REMOTE" || name == "MEAS_RUN" || name == "BAUD") continue;
    out.push_back(text);
  }
  return out;
}

}  // namespace transfer_test
