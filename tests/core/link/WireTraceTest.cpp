#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "core/link/FakeSerialPort.h"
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

}  // namespace
}  // namespace zep
