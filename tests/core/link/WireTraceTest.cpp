#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>
#include <regex>
#include <string>

#include "support/FakeSerialPort.h"
#include "link/WireTrace.h"
#include "support/TempDir.h"

namespace zep {
namespace {

using test::FakeSerialPort;

// The trace is process-wide: each test ends it again.
class WireTraceTest : public ::testing::Test {
 protected:
  void TearDown() override { WireTrace::Stop(); }
  test::TempDir dir{"zep-trace"};
};

TEST_F(WireTraceTest, RecordsEveryByteWithTimePortAndDirection) {
  const std::string path = dir.File("t.log");
  ASSERT_TRUE(WireTrace::Start(path));
  EXPECT_EQ(WireTrace::Path(), path);

  FakeSerialPort port;
  port.SetDevice([](const std::string&, const std::string& command) {
    return command == "DEV_ID?" ? std::string("0\r12\xB5\r") : std::string("0\r");
  });
  CommParameters params;
  params.portName = "/dev/fake0";
  params.waitAfterWrite = 0;
  ASSERT_EQ(port.Open(params), kOpenOk);
  ASSERT_EQ(port.Write("DEV_ID?;"), kResultOk);
  std::string reply;
  ASSERT_EQ(port.ReadUntil(reply, 100, "\r", false), kResultOk);
  ASSERT_EQ(port.ReadUntil(reply, 100, "\r", false), kResultOk);
  port.Close();
  WireTrace::Stop();
  port.Write("after;");  // not open, and not traced

  const std::string text = test::ReadWholeFile(path);
  const std::string stamp = R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{6} )";
  EXPECT_TRUE(std::regex_search(text, std::regex("^" + stamp + R"(/dev/fake0 \* open 115200 baud\n)"))) << text;
  EXPECT_TRUE(std::regex_search(text, std::regex(stamp + R"(/dev/fake0 > DEV_ID\?;\n)"))) << text;
  // Bytes outside printable ASCII are escaped, so the file stays one readable line per piece.
  EXPECT_NE(text.find("/dev/fake0 < 0\\r12\\xB5\\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("/dev/fake0 * close\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("after"), std::string::npos);
}

TEST_F(WireTraceTest, OffByDefaultAndRefusesAFileItCannotCreate) {
  EXPECT_FALSE(WireTrace::Active());
  EXPECT_FALSE(WireTrace::Start(dir.File("missing/t.log")));
  EXPECT_FALSE(WireTrace::Active());
  EXPECT_EQ(WireTrace::Escape("a\\b\t\n\x01\x7F", 7), "a\\\\b\\t\\n\\x01\\x7F");
}

// A link at the path is not followed, a FIFO without a reader does not block the command, and
// neither is written: only a regular file (new, or emptied) takes the trace.
TEST_F(WireTraceTest, OnlyARegularFileIsWritten) {
  const std::string victim = dir.File("victim"), link = dir.File("link.log"), fifo = dir.File("fifo.log");
  { std::ofstream(victim) << "precious"; }
  ASSERT_EQ(::symlink(victim.c_str(), link.c_str()), 0);
  EXPECT_FALSE(WireTrace::Start(link));
  EXPECT_EQ(test::ReadWholeFile(victim), "precious");

  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto started = std::async(std::launch::async, [&fifo] { return WireTrace::Start(fifo); });
  if (started.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // lets the blocked open go on
    started.wait();
    ::close(reader);
    FAIL() << "opening a FIFO blocked";
  }
  EXPECT_FALSE(started.get());
  EXPECT_FALSE(WireTrace::Active());

  ASSERT_TRUE(WireTrace::Start(victim));
  WireTrace::Stop();
  EXPECT_EQ(test::ReadWholeFile(victim), "");
}

}  // namespace
}  // namespace zep
