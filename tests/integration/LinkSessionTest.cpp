// The core session in this process on the termios port, against the simulator.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/SimProcess.h"
#include "support/SimTestUtil.h"
#include "app/Dispatcher.h"
#include "app/Prompts.h"
#include "link/PosixSerialPort.h"
#include "link/Session.h"

namespace {

using namespace std::chrono_literals;
using namespace zep;

// Counts replies and finished calls. Enqueue is made public so the test can queue commands after
// DeviceOperation::Start.
class SettingsOperation : public DeviceOperation {
 public:
  void OnReply(const CommandRequest&, int) override { ++replies; }
  void OnFinished() override { ++finished; }
  using DeviceOperation::Enqueue;
  int replies = 0;
  int finished = 0;
};

// The Session runs in this process on a real termios port. Its hooks are replaced so parameters
// come from the test and saved ones land in `saved`. Queued work runs through dispatcher.RunUntil.
class LinkSession : public ::testing::Test {
 protected:
  void Configure(CommParameters params) {
    session.hooks().loadParameters = [params](CommParameters& p) { p = params; };
    session.hooks().saveParameters = [this](const CommParameters& p) { saved = p; };
    ASSERT_TRUE(session.Start());
  }
  CommParameters Manual(const std::string& path) {
    CommParameters p;
    p.automaticSearch = false;
    p.alwaysShowDialog = false;
    p.portName = path;
    return p;
  }
  void TearDown() override { session.Stop(); }

  QueueDispatcher dispatcher;
  RecordedMessages prompts;
  PosixSerialPort port;
  // Declared after port, dispatcher and prompts, which it is given, so it is built after them and
  // destroyed before them.
  Session session{port, dispatcher, prompts};
  CommParameters saved;
};

TEST_F(LinkSession, RemoteSwitchedOffOnTheDeviceIsNoticedByTheKeepAlive) {
  // The simulator switches remote mode off on its own side. The keep-alive has to notice that,
  // disconnect, and leave exactly one prompt.
  SimProcess sim({"--remote-off-after", "12"});
  Configure(Manual(sim.portPath()));
  ASSERT_TRUE(session.RequestAction(action::kIdentify));  // nobody owns it: the session stays connected
  ASSERT_TRUE(dispatcher.RunUntil([&] { return session.state() == ConnectionState::Connected; }, 60s));
  ASSERT_TRUE(dispatcher.RunUntil([&] { return session.state() == ConnectionState::Disconnected; }, 60s));
  EXPECT_EQ(prompts.texts, std::vector<std::string>{"Remote mode was deactivated manually on the device.\n"
                                                    "The current connection will be terminated."});
}

TEST_F(LinkSession, ADeviceErrorEndsTheOperationWithItsMessage) {
  // The simulator answers MEAS_RUN with error 413 while measuring is off. Of the two queued
  // commands only DEV_ID? gets a reply. The error finishes the operation, drops the connection and
  // shows the code with its text.
  SimProcess sim({"--measuring", "off", "--error", "MEAS_RUN:413"});
  Configure(Manual(sim.portPath()));
  auto op = std::make_shared<SettingsOperation>();
  session.RegisterAction(action::kReadout, [&] {
    DeviceOperation::Start(session.link(), op, 2);
    op->Enqueue("DEV_ID?");
    op->Enqueue("MEAS_RUN", "STOP");
  });
  ASSERT_TRUE(session.RequestAction(action::kReadout));
  ASSERT_TRUE(dispatcher.RunUntil([&] { return op->finished > 0; }, 60s));
  EXPECT_EQ(op->replies, 1);
  EXPECT_EQ(session.state(), ConnectionState::Disconnected);
  EXPECT_EQ(prompts.texts,
            std::vector<std::string>{"Communication problem\n(Error 413 - command is not supported in selected mode)."});
}

TEST_F(LinkSession, AutomaticSearchFallsBackTo115200WhenTheDeviceRefuses230400) {
  SimProcess sim({"--refuse-high-baud"});
  CommParameters p;
  p.automaticSearch = true;
  p.portName = sim.portPath();
  Configure(p);
  // No ports are enumerated, so the search can only try the port already in the parameters.
  session.hooks().enumeratePorts = [] { return std::vector<std::string>{}; };
  ASSERT_TRUE(session.RequestAction(action::kIdentify));
  // `saved` is checked right after RequestAction returns, before the dispatcher runs. So the
  // search and the saving of its result happen inside that call, with 115200 baud and a 5000
  // timeout.
  EXPECT_EQ(saved.portName, sim.portPath());
  EXPECT_FALSE(saved.highBaudRate);
  EXPECT_EQ(saved.timeout, 5000);
  ASSERT_TRUE(dispatcher.RunUntil([&] { return session.state() == ConnectionState::Connected; }, 60s));
}

}  // namespace
