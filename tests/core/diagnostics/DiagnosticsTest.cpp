/*
 * Tests the device diagnostics. ParseDiagnostics combines the device's comma reply with the device
 * identity and a given time to build a 26-entry name/value list with separator rows, plus a
 * suggested file name. DiagnosticsFileText and SaveDiagnosticsFile write that list to text and to
 * disk. The action tests register the diagnostics action on a Session over a simulated port, pump
 * the dispatcher until the session is disconnected, and then inspect the results callback, the
 * recorded prompts and the port's command log.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Dispatcher.h"
#include "app/ValueFormat.h"
#include "support/RecordingPrompts.h"
#include "support/SimPort.h"
#include "diagnostics/Diagnostics.h"
#include "diagnostics/DiagnosticsOperation.h"

namespace zep {
namespace {

using namespace std::chrono_literals;

// Field 0 is not shown; fields 1..19 as the device sends them.
constexpr char kReply[] =
    "DIAG,0000,0A01,0000,1F,OK,512MB,OK,OK,0000,0000,USB,115200,115200,1.2,2.3.4,0040,3.3,41.5,30.1,extra";

DeviceInfo Info() {
  DeviceInfo info;
  // Fields 1, 3, 5 and 6 of this string feed Device Type, Serial Number, Calibration Date and
  // Firmware Version in the list.
  info.ParseDeviceInfo("ZEP,ZEP-1,x2,A-1234,x4,07.03.07,V1.5.7");
  // The ID Number row comes from this call, not from the parsed identity string.
  info.SetDeviceId("987654321");
  return info;
}

DateTimeParts Now() {
  DateTimeParts t;
  t.year = 2026;
  t.month = 12;
  t.day = 3;
  t.hour = 9;
  t.minute = 5;
  t.second = 7;
  return t;
}

TEST(DiagnosticsTest, BuildsTheListAndTheSuggestedName) {
  DiagnosticsList list;
  std::string name;
  ASSERT_TRUE(ParseDiagnostics(kReply, Info(), Now(), list, name));
  // The suggested name is type_serial_DDMMYY_HHMMSS; 3 December 2026 at 09:05:07 gives 120326 and
  // 090507.
  EXPECT_EQ(name, "ZEP-1_A-1234_120326_090507");
  ASSERT_EQ(list.size(), 26u);
  // `at` takes one-based rows, while the IsSeparator checks index the list directly, so `list[5]`
  // is row 6.
  auto at = [&](std::size_t row) { return list[row - 1].name + "=" + list[row - 1].value; };
  EXPECT_EQ(at(1), "Device Type=ZEP-1");
  EXPECT_EQ(at(2), "Serial Number=A-1234");
  EXPECT_EQ(at(3), "ID Number=987654321");
  EXPECT_EQ(at(4), "Firmware Version=ZEP-FW V1.5.7");
  EXPECT_EQ(at(5), "Calibration Date=03/07/2007");
  EXPECT_TRUE(list[5].IsSeparator());
  EXPECT_EQ(at(7), "RSP=OK");
  // Hexadecimal fields are shown with an " (H)" suffix.
  EXPECT_EQ(at(8), "FPGA=0A01 (H)");
  EXPECT_EQ(at(9), "RF / Startup Status=OK / 1F (H)");
  EXPECT_EQ(at(10), "FMD Init=OK");
  EXPECT_EQ(at(14), "Last PowerDown=OK");
  EXPECT_TRUE(list[15].IsSeparator());
  EXPECT_EQ(at(17), "Interface=USB");
  EXPECT_EQ(at(22), "RF Status (current)=0040 (H)");
  EXPECT_EQ(at(23), "RF Voltage (current)=3.3 V");
  // The literal is split because a hex escape runs on through hex digits: "\xB0C" would be read as
  // one escape instead of the degree sign's second byte followed by "C".
  EXPECT_EQ(at(24), "RF Temp. (current)=41.5 \xC2\xB0" "C");
  EXPECT_EQ(at(25), "Device Temp. (current)=30.1 \xC2\xB0" "C");
  EXPECT_TRUE(list[25].IsSeparator());
}

TEST(DiagnosticsTest, NeedsTwentyFields) {
  DiagnosticsList list;
  std::string name;
  // Twenty fields, numbered 0 to 19, are the minimum; dropping the last one makes parsing fail.
  std::string twenty = "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19";
  EXPECT_TRUE(ParseDiagnostics(twenty, Info(), Now(), list, name));
  std::string nineteen = twenty.substr(0, twenty.rfind(','));
  EXPECT_FALSE(ParseDiagnostics(nineteen, Info(), Now(), list, name));
  // Carriage returns separate fields too.
  std::string withCr = twenty;
  // Replacing the comma before 5 with a carriage return keeps the count at twenty, so the parse
  // must still succeed.
  withCr[withCr.find(",5,")] = '\r';
  EXPECT_TRUE(ParseDiagnostics(withCr, Info(), Now(), list, name));
  EXPECT_FALSE(ParseDiagnostics("", Info(), Now(), list, name));
}

TEST(DiagnosticsTest, FileHasOneCrLfLinePerItemWithTheGivenSeparator) {
  DiagnosticsList list;
  std::string name;
  ASSERT_TRUE(ParseDiagnostics(kReply, Info(), Now(), list, name));
  for (const char* sep : {",", ";"}) {
    std::string text = DiagnosticsFileText(list, sep);
    std::vector<std::string> lines;
    std::size_t pos = 0;
    // Every line, including the last, must end in CRLF; a final fragment without it fails the
    // ASSERT_NE.
    while (pos < text.size()) {
      std::size_t end = text.find("\r\n", pos);
      ASSERT_NE(end, std::string::npos);
      lines.push_back(text.substr(pos, end - pos));
      pos = end + 2;
    }
    ASSERT_EQ(lines.size(), 26u);
    EXPECT_EQ(lines[0], std::string("Device Type") + sep + "ZEP-1");
    // Separator entries are written as empty lines.
    EXPECT_EQ(lines[5], "");
    EXPECT_EQ(lines[25], "");
  }
}

class TempDir {
 public:
  TempDir() {
    char pattern[] = "/tmp/zepdiagXXXXXX";
    // mkdtemp fills in the XXXXXX inside `pattern` and returns a pointer into it, so the path is
    // copied into `path_` before `pattern` goes out of scope.
    path_ = mkdtemp(pattern);
  }
  // remove_all also deletes any files the tests wrote inside the directory.
  ~TempDir() { std::filesystem::remove_all(path_); }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string ReadFile(const std::string& path) {
  // Binary mode reads CRLF pairs and single non-ASCII bytes exactly as they are on disk.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(DiagnosticsTest, SavesInWindows1252AndReplacesAtomically) {
  TempDir dir;
  DiagnosticsList list;
  std::string name;
  ASSERT_TRUE(ParseDiagnostics(kReply, Info(), Now(), list, name));
  std::string path = dir.File(name + ".txt");
  { std::ofstream(path) << "previous"; }
  ASSERT_TRUE(SaveDiagnosticsFile(path, list, ";"));
  std::string bytes = ReadFile(path);
  // On disk the degree sign is the single byte B0 of Windows-1252, not the two-byte UTF-8 form the
  // list holds.
  EXPECT_NE(bytes.find("RF Temp. (current);41.5 \xB0" "C\r\n"), std::string::npos);
  // Only the target file is left in the directory, so any temporary file used for the replacement
  // is gone.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.File("")), {}), 1);  // no temporary left

  // Saving into a directory that does not exist fails instead of creating it.
  EXPECT_FALSE(SaveDiagnosticsFile(dir.File("missing/dir/diag.txt"), list, ","));
  // The message embeds the path as shortened by ShortFileName to 30 characters.
  EXPECT_EQ(SaveFailedMessage("/a/b/diag.txt"), "Unable to write file \"" + ShortFileName("/a/b/diag.txt", 30) + "\".");
}

class DiagnosticsActionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The session is pointed straight at the simulated port, with no automatic search and no
    // dialog.
    session.hooks().loadParameters = [this](CommParameters& p) {
      p.automaticSearch = false;
      p.alwaysShowDialog = false;
      p.portName = port.path;
    };
    // The callback copies the list and name and counts its calls, so tests can check that it ran
    // exactly once or not at all.
    RegisterDiagnosticsAction(session, [this](const DiagnosticsList& l, const std::string& n) {
      list = l;
      name = n;
      ++results;
    });
    ASSERT_TRUE(session.Start());
  }
  void TearDown() override { session.Stop(); }
  void Run() {
    ASSERT_TRUE(session.RequestAction(action::kDiagnostics));
    // The application timer drives the connect sequence; the action ends with the disconnect.
    dispatcher.RunUntil([&] { return session.state() == ConnectionState::Disconnected; }, 60s);
    ASSERT_EQ(session.state(), ConnectionState::Disconnected);
  }
  test::SimPort port;
  QueueDispatcher dispatcher;
  // Every prompt is answered with kYes, and the message texts are recorded for checking.
  test::RecordingPrompts prompts{id::kYes};
  Session session{port, dispatcher, prompts};
  DiagnosticsList list;
  std::string name;
  int results = 0;
};

TEST_F(DiagnosticsActionTest, ReadsOneCountedQueryAndDisconnects) {
  Run();
  EXPECT_EQ(results, 1);
  EXPECT_EQ(list.size(), 26u);
  EXPECT_EQ(list[1].value, "A-1234");
  EXPECT_TRUE(prompts.messages.empty());
  auto log = port.Log();
  // The diagnostics query is sent exactly once, and ";BAUD LOW" is the last command on the port.
  EXPECT_EQ(std::count(log.begin(), log.end(), "DEV_DIAG?"), 1);
  EXPECT_EQ(log.back(), ";BAUD LOW");
}

TEST_F(DiagnosticsActionTest, OlderFirmwareIsRefused) {
  // Firmware 1.4.9 is below the 1.5.0 named in the message, so the action stops before sending any
  // query.
  port.scenario.identity.firmware = "V1.4.9";
  Run();
  EXPECT_EQ(results, 0);
  EXPECT_EQ(prompts.messages, std::vector<std::string>{"The device diagnostics are only available if the ZEP\n"
                                                       "has a firmware with version 1.5.0 or higher."});
  auto log = port.Log();
  EXPECT_EQ(std::count(log.begin(), log.end(), "DEV_DIAG?"), 0);
}

TEST_F(DiagnosticsActionTest, AShortReplyGivesMessage29) {
  // A three-field reply is short of the twenty required, so parsing fails and the error message is
  // shown instead of calling the callback.
  port.GarbledReply("DEV_DIAG?", "0,1,2");
  Run();
  EXPECT_EQ(results, 0);
  EXPECT_EQ(prompts.messages, std::vector<std::string>{"Unable to parse diagnostics data."});
}

}  // namespace
}  // namespace zep
