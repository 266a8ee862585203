/*
 * Tests CommandLink, which runs queued commands on a worker thread over a serial port and reports
 * results and status through LinkNotifications handled on a QueueDispatcher. In the fake device
 * "REMOTE?" gets no answer until the test calls Feed, which holds the worker on that command while
 * more commands are queued. The fixture records results as "name/code" and the other notifications
 * as event texts. A DeviceOperation groups counted commands: its commands go ahead of waiting
 * session commands, drive the busy text and progress, and get their replies only while they belong
 * to the running operation.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/Dispatcher.h"
#include "support/FakeSerialPort.h"
#include "link/CommandLink.h"
#include "support/WaitUntil.h"

namespace zep {
namespace {

using namespace std::chrono_literals;
using test::FakeSerialPort;

constexpr auto kWait = 30s;  // generous: only reached when something is broken

class RecordingOperation : public DeviceOperation {
 public:
  void OnReply(const CommandRequest& command, int result) override {
    // Records as "name=reply/result", so a test can check which reply reached the operation.
    replies.push_back(command.name + "=" + command.reply + "/" + std::to_string(result));
  }
  void OnFinished() override { ++finished; }
  using DeviceOperation::Enqueue;
  std::vector<std::string> replies;
  int finished = 0;
};

class CommandLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CommParameters p;
    p.portName = "/dev/fake";
    // A long timeout, so a command held by the test until Feed does not time out in between.
    p.timeout = 20000;
    ASSERT_EQ(port.Open(p), kOpenOk);
    port.SetBlockingReads(true);
    // "REMOTE?" is answered by the test itself (Feed), everything else at once.
    port.SetDevice([](const std::string&, const std::string& command) -> std::string {
      if (command == "REMOTE?") return {};
      if (command == "ERROR?") return "0;";
      if (command.find('?') == std::string::npos) return {};  // settings have no reply
      return "R-" + command + ";";
    });
    LinkNotifications n;
    n.result = [this](const CommandRequest& c, int r) {
      results.push_back(c.name + "/" + std::to_string(r));
      // The operation hears a reply only on success and only while it is still the link's running
      // operation. An ended or replaced operation gets nothing.
      if (c.operation && r == kResultOk && c.operation == link.runningOperation()) c.operation->OnReply(c, r);
    };
    n.busyText = [this](const std::string& text) { events.push_back("busy " + text); };
    n.idle = [this] { events.push_back("idle"); };
    n.progress = [this](int percent) { events.push_back("progress " + std::to_string(percent)); };
    n.operationStarted = [this] { events.push_back("started"); };
    n.operationEnded = [this] { events.push_back("ended"); };
    n.flushed = [this] { events.push_back("flushed"); };
    link.SetNotifications(std::move(n));
    ASSERT_TRUE(link.Start());
  }

  // Stop happens before the fixture's members are destroyed, because the notifications capture
  // `this`.
  void TearDown() override { link.Stop(); }  // its last notifications still reach this fixture

  // Runs the dispatcher until `count` results have arrived.
  bool RunUntilResults(std::size_t count) {
    // Returns false if `count` results have not arrived within kWait, which fails the calling
    // ASSERT.
    return dispatcher.RunUntil([&] { return results.size() >= count; }, kWait);
  }
  // Waits until the worker has sent `command` (it then waits for its reply).
  bool WaitForCommand(const std::string& command) {
    // The port posts nothing to the dispatcher, so look in short slices.
    const auto deadline = std::chrono::steady_clock::now() + kWait;
    while (std::chrono::steady_clock::now() < deadline) {
      for (auto& c : port.Commands())
        if (c == command) return true;
      // Pumps the dispatcher for 5 ms, so posted notifications keep being handled while polling.
      dispatcher.RunUntil([] { return false; }, 5ms);
    }
    return false;
  }

  FakeSerialPort port;
  QueueDispatcher dispatcher;
  CommandLink link{port, dispatcher};
  std::vector<std::string> results;
  std::vector<std::string> events;
};

TEST_F(CommandLinkTest, CountedCommandsGoAheadOfWaitingBackgroundCommandsInTheirOwnOrder) {
  link.Enqueue(CommandRequest::Session("REMOTE?"));
  ASSERT_TRUE(WaitForCommand("REMOTE?"));
  link.Enqueue(CommandRequest::Session("MODE?"));
  link.Enqueue(CommandRequest::Session("DEV_ID?"));
  auto op = std::make_shared<RecordingOperation>();
  // The count of 2 announces how many commands the operation will queue, which the progress below
  // is based on.
  DeviceOperation::Start(link, op, 2);
  op->Enqueue("DL_NUMBER?");
  op->Enqueue("DL_INFO?", "1");
  port.Feed("ON;");
  ASSERT_TRUE(RunUntilResults(5));
  // The operation's two commands run before MODE? and DEV_ID?, although those were queued first.
  // Each group keeps its own order, and the parameter follows the name after a blank.
  EXPECT_EQ(port.Commands(),
            (std::vector<std::string>{"REMOTE?", "DL_NUMBER?", "DL_INFO? 1", "MODE?", "DEV_ID?"}));
  EXPECT_EQ(results, (std::vector<std::string>{"REMOTE?/0", "DL_NUMBER?/0", "DL_INFO?/0", "MODE?/0", "DEV_ID?/0"}));
  EXPECT_EQ(op->replies, (std::vector<std::string>{"DL_NUMBER?=R-DL_NUMBER?/0", "DL_INFO?=R-DL_INFO? 1/0"}));
}

TEST_F(CommandLinkTest, CountedCommandsReportTextAndProgress) {
  auto op = std::make_shared<RecordingOperation>();
  DeviceOperation::Start(link, op, 2);
  // The last argument sets how many parameter fields the busy text shows: 1 gives "CT_ANT_DS 3"
  // and 2 gives "CT_ANT_DS 4,A2".
  op->Enqueue("CT_ANT_DS", "3,A1,Loop", true, 1);
  op->Enqueue("CT_ANT_DS", "4,A2,Horn", true, 2);
  ASSERT_TRUE(RunUntilResults(2));
  dispatcher.RunPending();
  // Progress is 50 after one of two commands and 100 after both, then idle and a reset to 0.
  EXPECT_EQ(events, (std::vector<std::string>{"started", "busy CT_ANT_DS 3", "progress 50", "busy CT_ANT_DS 4,A2",
                                              "progress 100", "idle", "progress 0"}));
  EXPECT_EQ(results, (std::vector<std::string>{"CT_ANT_DS/0", "CT_ANT_DS/0"}));
}

TEST_F(CommandLinkTest, ASingleCountedCommandShowsNoProgressButEndsIdle) {
  auto op = std::make_shared<RecordingOperation>();
  DeviceOperation::Start(link, op, 1);
  op->Enqueue("DEV_DIAG?");
  ASSERT_TRUE(RunUntilResults(1));
  dispatcher.RunPending();
  // With a count of 1 there are no progress events, only the busy text and idle.
  EXPECT_EQ(events, (std::vector<std::string>{"started", "busy DEV_DIAG?", "idle"}));
}

TEST_F(CommandLinkTest, FlushWhileACommandRunsDropsTheQueueAndEndsTheOperation) {
  auto op = std::make_shared<RecordingOperation>();
  DeviceOperation::Start(link, op, 3);
  link.Enqueue(CommandRequest::Session("REMOTE?"));
  ASSERT_TRUE(WaitForCommand("REMOTE?"));
  link.Enqueue(CommandRequest::Session("MODE?"));
  op->Enqueue("DL_NUMBER?");
  // The running "REMOTE?" is answered from another thread while Flush waits for the worker.
  std::atomic<bool> flushed{false};
  // Flush waits for the worker, which is still waiting for REMOTE?. This thread supplies the reply
  // once the port reports a cancel or Flush has returned, so the worker cannot hang.
  std::thread answer([&] {
    test::WaitUntil([&] { return port.cancelled() || flushed.load(); });
    port.Feed("ON;");
  });
  link.Flush();
  flushed = true;
  answer.join();
  EXPECT_EQ(op->finished, 1);
  EXPECT_FALSE(link.IsOperationRunning());
  EXPECT_FALSE(op->IsRunning());
  dispatcher.RunUntil([] { return false; }, 100ms);
  // Nothing queued was sent, and the result of the command cut off by the flush is not delivered.
  EXPECT_EQ(port.Commands(), std::vector<std::string>{"REMOTE?"});
  EXPECT_TRUE(results.empty());
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events[0], "started");
  EXPECT_NE(std::find(events.begin(), events.end(), "flushed"), events.end());
  EXPECT_NE(std::find(events.begin(), events.end(), "ended"), events.end());

  // The link goes on working afterwards.
  port.SetDevice([](const std::string&, const std::string& c) { return c == "MODE?" ? "TIME;" : ""; });
  link.Enqueue(CommandRequest::Session("MODE?"));
  ASSERT_TRUE(RunUntilResults(1));
  EXPECT_EQ(results, std::vector<std::string>{"MODE?/0"});
}

TEST_F(CommandLinkTest, EndCallsOnFinishedOnceAndOnlyForTheRunningOperation) {
  auto first = std::make_shared<RecordingOperation>();
  DeviceOperation::Start(link, first, 1);
  auto second = std::make_shared<RecordingOperation>();
  DeviceOperation::Start(link, second, 1);
  // Starting `second` made it the running operation, so ending `first` calls no OnFinished.
  first->End();  // no longer the running one
  EXPECT_EQ(first->finished, 0);
  EXPECT_TRUE(second->IsRunning());
  second->End();
  // A repeated End has no further effect.
  second->End();
  EXPECT_EQ(second->finished, 1);
  EXPECT_FALSE(link.IsOperationRunning());
}

TEST_F(CommandLinkTest, FailuresArriveAsResultCodes) {
  // Non-blocking reads let the unanswered DEV_INFO? fail without waiting out the long timeout.
  port.SetBlockingReads(false);
  port.SetDevice([](const std::string&, const std::string& command) -> std::string {
    if (command == "ERROR?") return "413;";
    return {};
  });
  link.Enqueue(CommandRequest::Session("MEAS_RUN", "STOP"));
  link.Enqueue(CommandRequest::Session("DEV_INFO?"));
  ASSERT_TRUE(RunUntilResults(2));
  // The setting takes its result from ERROR?, here 413, while the unanswered query yields -3.
  EXPECT_EQ(results, (std::vector<std::string>{"MEAS_RUN/413", "DEV_INFO?/-3"}));
}

TEST_F(CommandLinkTest, StopEndsTheWorker) {
  link.Stop();
  EXPECT_FALSE(link.IsStarted());
}

}  // namespace
}  // namespace zep
