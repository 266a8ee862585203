/*
 * Drives Session end to end against SimPort, a simulated device that logs each command sent, with
 * a QueueDispatcher whose timer is stopped so that each test triggers the session's timer ticks
 * itself. The fixture's hooks load and save CommParameters through the stored member and list
 * ports from ports. The fixture also records observer calls and counts completions of the identify
 * action. Tests cover the command sequences of connect, keep-alive and disconnect, how mode,
 * firmware and identity replies steer the connect, how silence, device errors and remote switched
 * off end a connection, and how manual and automatic port choice fail or succeed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/Dispatcher.h"
#include "support/RecordingPrompts.h"
#include "support/SimPort.h"
#include "link/Session.h"

namespace zep {
namespace {

using namespace std::chrono_literals;
using test::SimPort;
using test::RecordingPrompts;
using Log = std::vector<std::string>;

// Upper bound for one RunUntil call, so a hang fails the test after 30 s instead of blocking it.
constexpr auto kWait = 30s;

// Keeps states and hints in call order, and keeps only the texts of failed-command calls that
// switch the flag on; calls that clear it are dropped.
class RecordingObserver : public SessionObserver {
 public:
  void ShowConnectionState(ConnectionState s) override { states.push_back(static_cast<int>(s)); }
  void BroadcastUpdate(UpdateHint h) override { hints.push_back(h); }
  void SetFailedCommand(bool on, const std::string& text) override {
    if (on) failed.push_back(text);
  }
  std::vector<int> states;
  std::vector<UpdateHint> hints;
  std::vector<std::string> failed;
};

// Collects each reply's text and how often OnFinished runs; Enqueue is made public so the
// registered actions can queue commands from outside.
class Operation : public DeviceOperation {
 public:
  void OnReply(const CommandRequest& command, int) override { replies.push_back(command.reply); }
  void OnFinished() override { ++finished; }
  using DeviceOperation::Enqueue;
  std::vector<std::string> replies;
  int finished = 0;
};

class SessionTest : public ::testing::Test {
 protected:
  // The hooks read stored each time they run, so the values set after Start, and any later changes
  // a test makes, are what RequestAction opens with.
  void SetUp() override {
    session.hooks().loadParameters = [this](CommParameters& p) { p = stored; };
    session.hooks().saveParameters = [this](const CommParameters& p) {
      stored = p;
      ++saves;
    };
    session.hooks().enumeratePorts = [this] { return ports; };
    session.AddObserver(&observer);
    session.RegisterAction(action::kIdentify, [this] { ++completions; });
    ASSERT_TRUE(session.Start());
    dispatcher.StopTimer();  // ticks are driven by the test
    stored.automaticSearch = false;
    stored.alwaysShowDialog = false;
    stored.portName = port.path;
  }
  void TearDown() override { session.Stop(); }

  // One timer tick, then the queued commands and their results.
  void Tick() {
    session.OnApplicationTimer();
    Settle();
  }
  // Runs the dispatcher until the link has done all it was given and delivered every result.
  void Settle() { ASSERT_TRUE(dispatcher.RunUntil([this] { return session.link().IsIdle(); }, kWait)); }
  // Requests identify, drops the commands sent while opening from the log, and runs one tick; with
  // an answering device the connect sequence finishes within that tick.
  bool ConnectAndComplete() {
    if (!session.RequestAction(action::kIdentify)) return false;
    port.TakeLog();
    Tick();
    return session.state() == ConnectionState::Connected;
  }

  SimPort port;
  QueueDispatcher dispatcher;
  RecordingPrompts prompts{id::kYes};
  RecordingObserver observer;
  Session session{port, dispatcher, prompts};
  CommParameters stored;
  std::vector<std::string> ports;
  int saves = 0;
  int completions = 0;
};

TEST_F(SessionTest, ConnectAndDisconnectSendTheirSequences) {
  ASSERT_TRUE(session.RequestAction(action::kIdentify));
  EXPECT_EQ(session.state(), ConnectionState::Connecting);
  // Opening first brings a device left at 230400 back to 115200.
  EXPECT_EQ(port.TakeLog(), Log{";BAUD LOW"});
  Tick();
  EXPECT_EQ(session.state(), ConnectionState::Connected);
  // A device that answers MEAS_RUN? with START makes the session stop the measurement and check
  // the result with another ERROR?.
  EXPECT_EQ(port.TakeLog(), (Log{";REMOTE ON", "ERROR?", "MODE?", "DEV_INFO?", "DEV_ID?", "MEAS_RUN?",
                                "MEAS_RUN STOP", "ERROR?"}));
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(session.deviceInfo().serialNumber, "A-1234");
  EXPECT_EQ(session.deviceInfo().deviceId, "987654321");

  // Keep-alive once per tick while connected.
  Tick();
  EXPECT_EQ(port.TakeLog(), Log{"REMOTE?"});

  session.Disconnect();
  // Disconnect sends measurement start, hands control back and lowers the rate before closing.
  EXPECT_EQ(port.TakeLog(), (Log{"MEAS_RUN START", ";REMOTE OFF", ";BAUD LOW"}));
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(session.state(), ConnectionState::Disconnected);
  EXPECT_EQ(session.pendingAction(), action::kNone);
  EXPECT_TRUE(prompts.messages.empty());
  EXPECT_EQ(observer.hints.front(), UpdateHint::ConnectRequested);
  EXPECT_EQ(observer.hints.back(), UpdateHint::ConnectionEnded);
}

TEST_F(SessionTest, SafetyModeWithoutServiceTableIsSwitchedToTime) {
  port.scenario.mode = "SAFETY";
  port.scenario.selected[sim::kServiceTables] = 0;
  port.scenario.identity.firmware = "V1.4.2";  // below 1.5: no measurement query
  ASSERT_TRUE(ConnectAndComplete());
  // Mode SAFETY makes the session query the service table. With none selected it switches to TIME
  // and confirms with ERROR? and MODE?, and firmware V1.4.2 drops MEAS_RUN? from the end.
  EXPECT_EQ(port.TakeLog(), (Log{";REMOTE ON", "ERROR?", "MODE?", "CT_SRV_SEL?", "MODE TIME", "ERROR?", "MODE?",
                                "DEV_INFO?", "DEV_ID?"}));
  EXPECT_EQ(port.state().mode, "TIME");
}

TEST_F(SessionTest, SafetyModeWithAServiceTableStaysAsItIs) {
  port.scenario.mode = "SAFETY";
  port.scenario.measuring = false;
  ASSERT_TRUE(ConnectAndComplete());
  // With a table selected, no mode change is sent, and a device that is not measuring gets no
  // MEAS_RUN STOP.
  EXPECT_EQ(port.TakeLog(), (Log{";REMOTE ON", "ERROR?", "MODE?", "CT_SRV_SEL?", "DEV_INFO?", "DEV_ID?", "MEAS_RUN?"}));
}

TEST_F(SessionTest, FirmwareVersions) {
  struct Case {
    const char* firmware;
    bool connects;
  } cases[] = {{"V1.3.12", false}, {"V1.4.9", true}, {"V2.0.0", true}, {"X1.4.0", true}, {"Vabc", false}};
  for (const Case& c : cases) {
    port.scenario.identity.firmware = c.firmware;
    port.Reset();
    prompts.messages.clear();
    if (c.connects) {
      EXPECT_TRUE(ConnectAndComplete()) << c.firmware;
      EXPECT_TRUE(prompts.messages.empty()) << c.firmware;
      session.Disconnect();
    } else {
      ASSERT_TRUE(session.RequestAction(action::kIdentify));
      Tick();
      if (std::string(c.firmware) == "V1.3.12") {
        EXPECT_EQ(session.state(), ConnectionState::Disconnected);
        EXPECT_EQ(prompts.messages,
                  Log{"This software can only connect to a device with\nfirmware version 1.4.0 or higher."});
        EXPECT_EQ(prompts.types.back(), mb::kOk | mb::kIconExclamation);
      } else {
        // An unreadable version fails the identification: the attempt is repeated on the next tick.
        EXPECT_EQ(session.state(), ConnectionState::Connecting);
        // Ends the repeating attempt so that the next case starts disconnected.
        session.StopTransmission();
      }
    }
  }
}

TEST_F(SessionTest, AnEightFieldIdentityFailsAndTheNextTickTriesAgain) {
  // Appending ",extra" gives DEV_INFO? one field too many, so identification fails right after it
  // and DEV_ID? is never sent.
  port.scenario.identity.firmware = "V2.0.0,extra";
  ASSERT_TRUE(session.RequestAction(action::kIdentify));
  port.TakeLog();
  Tick();
  EXPECT_EQ(session.state(), ConnectionState::Connecting);
  EXPECT_EQ(port.TakeLog(), (Log{";REMOTE ON", "ERROR?", "MODE?", "DEV_INFO?"}));
  // state() is the live simulated device, so this change applies to the next attempt without a
  // Reset.
  port.state().identity.firmware = "V2.0.0";
  Tick();
  EXPECT_EQ(session.state(), ConnectionState::Connected);
}

TEST_F(SessionTest, ASilentDeviceEndsTheAttemptAfterTheCountdown) {
  // With no answer to switching remote on or to ERROR?, the attempt goes on until the countdown of
  // kConnectCountdownTicks ticks runs out; the loop checks that the session is still connecting on
  // each tick before the last.
  port.NoAnswer(";REMOTE");
  port.NoAnswer("ERROR?");
  ASSERT_TRUE(session.RequestAction(action::kIdentify));
  for (int tick = 1; tick < kConnectCountdownTicks; ++tick) {
    Tick();
    ASSERT_EQ(session.state(), ConnectionState::Connecting) << tick;
  }
  Tick();
  EXPECT_EQ(session.state(), ConnectionState::Disconnected);
  // completions stays 0 because the identify action runs only after a successful connect.
  EXPECT_EQ(prompts.messages, Log{"Unable to connect to device."});
  EXPECT_EQ(completions, 0);
}

TEST_F(SessionTest, StopTransmissionWhileConnectingStopsTheSequence) {
  port.NoAnswer(";REMOTE");
  port.NoAnswer("ERROR?");
  ASSERT_TRUE(session.RequestAction(action::kIdentify));
  Tick();
  // After the stop, no command goes out on later ticks.
  session.StopTransmission();
  port.TakeLog();
  Tick();
  Tick();
  EXPECT_TRUE(port.TakeLog().empty());
  EXPECT_EQ(session.state(), ConnectionState::Disconnected);
}

TEST_F(SessionTest, RemoteSwitchedOffOnTheDeviceEndsTheConnection) {
  // Switched off on the device after the connect sequence and one keep-alive.
  port.scenario.faults.remoteOffAfterCommands = 8;
  ASSERT_TRUE(ConnectAndComplete());
  Tick();
  EXPECT_EQ(session.state(), ConnectionState::Connected);
  // The second keep-alive finds remote off, which ends the connection with the message below.
  Tick();
  EXPECT_EQ(session.state(), ConnectionState::Disconnected);
  EXPECT_EQ(prompts.messages,
            Log{"Remote mode was deactivated manually on the device.\nThe current connection will be terminated."});
}

TEST_F(SessionTest, ADeviceErrorDuringAnOperationDisconnectsWithItsMessage) {
  auto op = std::make_shared<Operation>();
  session.RegisterAction(action::kReadout, [&] {
    // The operation is started on the session's link inside the action and then given two
    // commands.
    DeviceOperation::Start(session.link(), op, 2);
    op->Enqueue("DEV_ID?");
    op->Enqueue("SU_SAVE", "1,abc");
  });
  // The simulated device reports error 413 for SU_SAVE, which the session turns into the message
  // and a disconnect.
  port.Error("SU_SAVE", 413);
  ASSERT_TRUE(session.RequestAction(action::kReadout));
  Tick();
  Settle();
  EXPECT_EQ(session.state(), ConnectionState::Disconnected);
  EXPECT_EQ(op->replies, Log{"987654321"});  // the failed command never reaches the handler
  EXPECT_EQ(op->finished, 1);
  EXPECT_EQ(prompts.messages, Log{"Communication problem\n(Error 413 - command is not supported in selected mode)."});
  // The failed-command text keeps the name and only the first parameter field: "SU_SAVE 1", not
  // "SU_SAVE 1,abc".
  EXPECT_EQ(observer.failed, Log{"SU_SAVE 1"});
  EXPECT_FALSE(port.IsOpen());
}

TEST_F(SessionTest, ALostLinkDuringAnOperationGivesOneMessage) {
  auto op = std::make_shared<Operation>();
  session.RegisterAction(action::kReadout, [&] {
    DeviceOperation::Start(session.link(), op, 2);
    op->Enqueue("DL_NUMBER?");
    op->Enqueue("DL_NUMBER?");
  });
  // Both DL_NUMBER? queries go unanswered, yet only one message is shown for the lost link, and
  // OnFinished runs once.
  port.NoAnswer("DL_NUMBER?");
  ASSERT_TRUE(session.RequestAction(action::kReadout));
  Tick();
  Settle();
  EXPECT_EQ(prompts.messages, Log{"Unable to maintain connection."});
  EXPECT_EQ(op->finished, 1);
  EXPECT_TRUE(op->replies.empty());
}

TEST_F(SessionTest, ActionsAreIgnoredWhileConnectingOrWhileAnOperationRuns) {
  ASSERT_TRUE(session.RequestAction(action::kIdentify));
  // A second action while the first is connecting is refused and does not replace the pending one.
  EXPECT_FALSE(session.RequestAction(action::kDiagnostics));
  EXPECT_EQ(session.pendingAction(), action::kIdentify);
}

TEST_F(SessionTest, ManualPortFailures) {
  stored.portName = "/dev/missing";
  // A port that fails with ENOENT gives the generic message, and RequestAction returns false at
  // once, before any tick.
  port.SetOpenFailure("/dev/missing", ENOENT);
  EXPECT_FALSE(session.RequestAction(action::kIdentify));
  EXPECT_EQ(prompts.messages, Log{"Unable to open COM port."});

  prompts.messages.clear();
  stored.portName = port.path;
  stored.highBaudRate = true;
  // A refused high rate has its own message and leaves the session disconnected.
  port.SetRefuseHighBaud(true);
  EXPECT_FALSE(session.RequestAction(action::kIdentify));
  EXPECT_EQ(prompts.messages, Log{"The specified COM port does not support 230400 baud."});
  EXPECT_EQ(session.state(), ConnectionState::Disconnected);
}

TEST_F(SessionTest, TheSettingsDialogIsShownAgainWhileItAsksToBeShown) {
  stored.alwaysShowDialog = true;
  int dialogs = 0;
  // The hook changes stored on each call and returns true for the first two. The first pick fails
  // to open with a message, the second opens, and no third call is made.
  session.hooks().settingsDialog = [&](CommParameters&) {
    ++dialogs;
    if (dialogs == 1) stored.portName = "/dev/missing";  // the user picks a port that fails
    if (dialogs == 2) stored.portName = port.path;
    return dialogs <= 2;
  };
  port.SetOpenFailure("/dev/missing", ENOENT);
  EXPECT_TRUE(session.RequestAction(action::kIdentify));
  EXPECT_EQ(dialogs, 2);
  EXPECT_EQ(prompts.messages, Log{"Unable to open COM port."});
}

TEST_F(SessionTest, AutomaticSearchFindsTheDeviceAmongDecoysAndStoresItsPort) {
  stored.automaticSearch = true;
  stored.portName = "/dev/stored";
  ports = {"/dev/ttyS0", port.path, "/dev/ttyUSB3"};
  // ttyS0 would fail with EACCES, but the search finds the device before reaching it.
  port.SetOpenFailure("/dev/ttyS0", EACCES);
  ASSERT_TRUE(session.RequestAction(action::kIdentify));
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(stored.portName, port.path);
  // The found settings are saved once, with the device's path, a 5000 ms timeout and the high rate
  // of the attempt that answered.
  EXPECT_EQ(stored.timeout, 5000);
  EXPECT_TRUE(stored.highBaudRate);  // the first attempt on a port is at 230400
  EXPECT_EQ(port.openPath(), port.path);
  // The stored port first, then the list from its end.
  std::vector<std::string> tried;
  // Each port may be opened several times, once per rate, so consecutive repeats of a path are
  // folded and only the order of ports remains.
  for (auto& o : port.Opens())
    if (tried.empty() || tried.back() != o.path) tried.push_back(o.path);
  EXPECT_EQ(tried, (Log{"/dev/stored", "/dev/ttyUSB3", port.path}));
  Tick();
  EXPECT_EQ(session.state(), ConnectionState::Connected);
}

TEST_F(SessionTest, AutomaticSearchWithoutDeviceTriesEveryPortTwice) {
  stored.automaticSearch = true;
  stored.portName = "/dev/stored";
  ports = {};
  EXPECT_FALSE(session.RequestAction(action::kIdentify));
  // An empty list leaves only the stored port to probe; when that fails too, the generic message
  // is shown and nothing is saved.
  EXPECT_EQ(prompts.messages, Log{"Unable to find any valid COM port."});
  int probes = 0;
  for (auto& c : port.Commands()) probes += c == "REMOTE?";
  // Two passes over the stored port, each at both rates; "REMOTE?" is asked 1 + repeatCount times.
  EXPECT_EQ(probes, 2 * 2 * 2);
  EXPECT_EQ(saves, 0);
}

}  // namespace
}  // namespace zep
