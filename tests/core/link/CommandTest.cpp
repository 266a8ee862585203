/*
 * Tests the command layer: CommandBytes, IsQuery and DisplayText, and also Execute for one attempt
 * and ExecuteWithRepeat, which retries up to the port's repeatCount. A query stores its reply,
 * trimmed and without the ';'. A setting with checkError is followed by "ERROR?", whose number
 * becomes the result, while one without the check is only written. TableDevice answers each
 * command from its own queue and "ERROR?" from a queue of codes.
 */
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "support/FakeSerialPort.h"
#include "link/Command.h"

namespace zep {
namespace {

using test::FakeSerialPort;

// The error check is on by default.
CommandRequest Make(std::string name, std::string parameter = {}, bool checkError = true) {
  CommandRequest c;
  c.name = std::move(name);
  c.parameter = std::move(parameter);
  c.checkError = checkError;
  return c;
}

// A device answering from a table; a command without an entry gets no answer at all. "ERROR?"
// answers the queued codes (then "0").
struct TableDevice {
  std::map<std::string, std::deque<std::string>> replies;
  std::deque<std::string> errors;
  std::string operator()(const std::string&, const std::string& command) {
    if (command == "ERROR?") {
      if (errors.empty()) return "0;";
      std::string code = errors.front();
      errors.pop_front();
      return code + ";";
    }
    auto it = replies.find(command);
    if (it == replies.end() || it->second.empty()) return {};
    std::string reply = it->second.front();
    // The last queued reply is never removed, so it answers every later request.
    if (it->second.size() > 1) it->second.pop_front();
    return reply + ";";
  }
};

class CommandTest : public ::testing::Test {
 protected:
  void Open(int repeatCount = 1) {
    CommParameters p;
    p.portName = "/dev/fake";
    p.repeatCount = repeatCount;
    ASSERT_EQ(port.Open(p), kOpenOk);
    // The device is reached through the fixture member, so tests can change its tables after Open.
    port.SetDevice([this](const std::string& path, const std::string& command) { return device(path, command); });
  }
  FakeSerialPort port;
  TableDevice device;
};

TEST(CommandBytesTest, Format) {
  struct Case {
    const char* name;
    const char* parameter;
    const char* bytes;
  } cases[] = {
      {"MEAS_RUN", "STOP", "MEAS_RUN STOP;"},
      {";BAUD", "LOW", ";BAUD LOW;"},
      {" dev_info? ", "", "DEV_INFO?;"},
      {"CT_ANT_DS", "3,A1,Loop ", "CT_ANT_DS 3,A1,Loop ;"},
      {"CT_ANT_DS", "1,\xC2\xB5V", "CT_ANT_DS 1,\xB5V;"},  // UTF-8 inside, Windows-1252 on the wire
  };
  // The bytes end in ';'. The name is trimmed and uppercased, while the parameter keeps its
  // trailing blank. A leading ';' stays, and UTF-8 "µ" (C2 B5) becomes the single byte B5.
  for (const Case& c : cases) EXPECT_EQ(CommandBytes(Make(c.name, c.parameter)), c.bytes) << c.name;
}

TEST(CommandBytesTest, QueryOrSettingByTheFirstQuestionMarkOrBlank) {
  EXPECT_TRUE(IsQuery("DEV_INFO?"));
  EXPECT_TRUE(IsQuery("DL_DATA? 1,2"));
  EXPECT_TRUE(IsQuery("ODD?NAME X"));
  EXPECT_FALSE(IsQuery("MODE"));
  EXPECT_FALSE(IsQuery(";REMOTE"));
  EXPECT_FALSE(IsQuery("SET X?"));  // the blank comes first
}

TEST(CommandBytesTest, DisplayTextShowsTheFirstFields) {
  CommandRequest c = Make("CT_ANT_DS", "3,A1,Loop");
  // By default only the first field is shown, and asking for more fields than exist shows them
  // all.
  EXPECT_EQ(DisplayText(c), "CT_ANT_DS 3");
  c.shownFields = 2;
  EXPECT_EQ(DisplayText(c), "CT_ANT_DS 3,A1");
  c.shownFields = 5;
  EXPECT_EQ(DisplayText(c), "CT_ANT_DS 3,A1,Loop");
  EXPECT_EQ(DisplayText(Make("DL_NUMBER?")), "DL_NUMBER?");
}

TEST_F(CommandTest, QueryStoresTheTrimmedReply) {
  Open();
  device.replies["DEV_ID?"] = {" 12345\r\n"};
  CommandRequest c = Make("DEV_ID?");
  EXPECT_EQ(Execute(port, c), kResultOk);
  // The blank, CR LF and the ';' are gone from the stored reply.
  EXPECT_EQ(c.reply, "12345");
  EXPECT_EQ(port.Written(), "DEV_ID?;");
}

TEST_F(CommandTest, SettingAsksForTheErrorStatus) {
  struct Case {
    const char* errorReply;
    int result;
  } cases[] = {{"0", kResultOk}, {"413", 413}, {"abc", kResultTimeout}, {"-2", kResultTimeout}, {"", kResultTimeout}};
  // A repeatCount of 0 gives each case exactly one attempt.
  Open(0);
  for (const Case& c : cases) {
    device.errors = {c.errorReply};
    // Clears the written bytes so each case checks only its own.
    port.TakeWritten();
    CommandRequest command = Make("MEAS_RUN", "STOP");
    EXPECT_EQ(Execute(port, command), c.result) << c.errorReply;
    EXPECT_EQ(port.Written(), "MEAS_RUN STOP;ERROR?;");
  }
}

TEST_F(CommandTest, SettingWithoutErrorCheckIsOnlyWritten) {
  Open();
  CommandRequest c = Make(";REMOTE", "OFF", false);
  // Without the error check the result is kResultWritten, and no "ERROR?" follows.
  EXPECT_EQ(ExecuteWithRepeat(port, c), kResultWritten);
  EXPECT_EQ(port.Written(), ";REMOTE OFF;");
}

TEST_F(CommandTest, NothingIsSentOnAClosedPort) {
  CommandRequest c = Make("DEV_INFO?");
  // The port was never opened, so nothing is written and the result is a timeout.
  EXPECT_EQ(ExecuteWithRepeat(port, c), kResultTimeout);
  EXPECT_EQ(port.Written(), "");
}

TEST_F(CommandTest, ASilentDeviceIsAskedOncePlusRepeatCountTimes) {
  for (int repeatCount : {0, 1, 3}) {
    FakeSerialPort silent;
    CommParameters p;
    p.portName = "/dev/silent";
    p.repeatCount = repeatCount;
    p.timeout = 1234;
    ASSERT_EQ(silent.Open(p), kOpenOk);
    CommandRequest c = Make("DEV_INFO?");
    EXPECT_EQ(ExecuteWithRepeat(silent, c), kResultTimeout);
    // Each attempt ends after one timeout without a byte; no "ERROR?" after a read timeout.
    EXPECT_EQ(silent.Commands(), std::vector<std::string>(1 + repeatCount, "DEV_INFO?"));
    // Each wait is the timeout, plus the line time of the commands the fake's line never carries
    // away (10 bytes, under 1 ms at 115200 baud, per attempt).
    const std::vector<int> waits = silent.ReadTimeoutValues();
    ASSERT_EQ(waits.size(), static_cast<std::size_t>(1 + repeatCount));
    for (std::size_t i = 0; i < waits.size(); ++i) {
      EXPECT_GE(waits[i], 1234);
      EXPECT_LE(waits[i], 1234 + static_cast<int>(i));
    }
  }
}

TEST_F(CommandTest, TimingErrorsAreRepeatedOtherDeviceErrorsAreNot) {
  Open(2);
  // 406 is retried: with a repeatCount of 2 there are up to three attempts, and the third gets
  // "0".
  device.errors = {"406", "406", "0"};
  CommandRequest c = Make("SU_SAVE", "1");
  EXPECT_EQ(ExecuteWithRepeat(port, c), kResultOk);
  // 3 attempts × (setting + "ERROR?") = 6 commands.
  EXPECT_EQ(port.Commands().size(), 6u);  // three attempts, each with its "ERROR?"

  port.TakeCommands();
  device.errors = {"413"};
  CommandRequest d = Make("SU_SAVE", "1");
  // 413 ends after the first attempt.
  EXPECT_EQ(ExecuteWithRepeat(port, d), 413);
  EXPECT_EQ(port.TakeCommands(), (std::vector<std::string>{"SU_SAVE 1", "ERROR?"}));

  device.errors = {"406", "406", "406"};
  CommandRequest e = Make("SU_SAVE", "1");
  EXPECT_EQ(ExecuteWithRepeat(port, e), 406);
  // When every attempt gets 406, the last 406 is returned.
  EXPECT_EQ(port.TakeCommands().size(), 6u);
}

TEST_F(CommandTest, ModeSettingSucceedsWhenTheDeviceReportsTheMode) {
  Open(1);
  device.errors = {"406"};
  device.replies["MODE?"] = {"SPECTRUM"};
  CommandRequest c = Make("MODE", "SPECTRUM");
  // The 406 is overruled because "MODE?" reports the requested mode, so there is no second
  // attempt.
  EXPECT_EQ(ExecuteWithRepeat(port, c), kResultOk);
  EXPECT_EQ(port.TakeCommands(), (std::vector<std::string>{"MODE SPECTRUM", "ERROR?", "MODE?"}));

  // Another mode reported: the setting is sent again and its own result counts.
  device.replies["MODE?"] = {"TIME"};
  // Here "MODE?" follows even though the first "ERROR?" gave 0. The reported "TIME" triggers a
  // second send, whose 402 is returned without another "MODE?".
  device.errors = {"0", "402"};
  CommandRequest d = Make("MODE", "SPECTRUM");
  EXPECT_EQ(ExecuteWithRepeat(port, d), 402);
  EXPECT_EQ(port.TakeCommands(),
            (std::vector<std::string>{"MODE SPECTRUM", "ERROR?", "MODE?", "MODE SPECTRUM", "ERROR?"}));
}

TEST_F(CommandTest, StaleInputIsDiscardedBeforeACommand) {
  Open();
  // This old reply is in the input before the command. The result below shows it was discarded
  // rather than read as the reply.
  port.Feed("LATE;");
  device.replies["REMOTE?"] = {"ON"};
  CommandRequest c = Make("REMOTE?");
  EXPECT_EQ(Execute(port, c), kResultOk);
  EXPECT_EQ(c.reply, "ON");
}

}  // namespace
}  // namespace zep
