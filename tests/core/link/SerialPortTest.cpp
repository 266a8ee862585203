/*
 * Tests the shared SerialPort logic through FakeSerialPort, which replaces the device calls,
 * records writes, pauses and read timeouts, and can be told to fail, shorten or split them. Open
 * must copy the link values. Write must pause after every write and map short and failed writes to
 * result codes. PurgeAndWrite must drop input and unsent output without pausing. ReadUntil must
 * trim surrounding spaces and line breaks, stop at any listed delimiter, leave later bytes for the
 * next call, and apply its timeout to each byte rather than to the whole reply.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/FakeSerialPort.h"
#include "link/SerialPort.h"

namespace zep {
namespace {

using test::FakeSerialPort;

CommParameters Params(int timeout = 5000, int waitAfterWrite = 5, int repeatCount = 1) {
  CommParameters p;
  p.portName = "/dev/fake0";
  p.timeout = timeout;
  p.waitAfterWrite = waitAfterWrite;
  p.repeatCount = repeatCount;
  return p;
}

TEST(SerialPortTest, OpenCopiesTheLinkValuesAndReportsTheHighRateRefusal) {
  FakeSerialPort port;
  ASSERT_EQ(port.Open(Params(700, 9, 3)), kOpenOk);
  EXPECT_EQ(port.timeoutMs(), 700);
  EXPECT_EQ(port.waitAfterWriteMs(), 9);
  EXPECT_EQ(port.repeatCount(), 3);
  EXPECT_EQ(port.path(), "/dev/fake0");
  port.Close();

  port.SetRefuseHighBaud(true);
  CommParameters high = Params();
  high.highBaudRate = true;
  EXPECT_EQ(port.Open(high), kOpenHighBaudRefused);
  EXPECT_FALSE(port.IsOpen());
}

// Without a name, port number 3 maps to /dev/ttyS2; a set name wins over the number.
TEST(SerialPortTest, PortPathFallsBackToTheNumber) {
  CommParameters p;
  p.port = 3;
  EXPECT_EQ(PortPath(p), "/dev/ttyS2");
  p.portName = "/dev/ttyACM0";
  EXPECT_EQ(PortPath(p), "/dev/ttyACM0");
}

TEST(SerialPortTest, WritePausesAfterEveryWriteAndMapsFailures) {
  FakeSerialPort port;
  // Writing to a closed port returns the timeout code, not an I/O failure, and it still pauses, as
  // the Pauses check below shows.
  EXPECT_EQ(port.Write("X;"), kResultTimeout);  // not open
  ASSERT_EQ(port.Open(Params(5000, 7)), kOpenOk);
  EXPECT_EQ(port.Write("MODE?;"), kResultOk);
  EXPECT_EQ(port.Written(), "MODE?;");
  port.ShortWrites(true);
  // A write that takes fewer bytes than it was given counts as a timeout.
  EXPECT_EQ(port.Write("MODE?;"), kResultTimeout);
  port.ShortWrites(false);
  port.FailWrites(true);
  EXPECT_EQ(port.Write("MODE?;"), kResultIoFailure);
  // The first pause is the default one: the failed write came before any open.
  EXPECT_EQ(port.Pauses(), (std::vector<int>{kDefaultWaitAfterWriteMs, 7, 7, 7}));
}

TEST(SerialPortTest, PurgeAndWriteDropsInputKeepsNothingPendingAndDoesNotPause) {
  FakeSerialPort port;
  const unsigned char block[3] = {0x01, 0x00, 0xFE};
  EXPECT_EQ(port.PurgeAndWrite(block, 3), kResultTimeout);
  ASSERT_EQ(port.Open(Params()), kOpenOk);
  port.Feed("stale");
  EXPECT_EQ(port.PurgeAndWrite(block, 3), kResultOk);
  EXPECT_EQ(port.Written(), std::string("\x01\x00\xFE", 3));
  EXPECT_TRUE(port.Pauses().empty());
  unsigned char byte = 0;
  EXPECT_EQ(port.ReadByte(byte, 100), kResultTimeout);  // "stale" is gone
  EXPECT_EQ(port.PurgeAndWrite(block, 3), kResultOk);
  // stackedWrites counts output still pending in the fake. Zero after two writes shows that each
  // purge dropped the earlier block.
  EXPECT_EQ(port.stackedWrites(), 0);  // unsent output was dropped before each write
  port.FailPurge(true);
  // A failed purge makes the whole call return the timeout code.
  EXPECT_EQ(port.PurgeAndWrite(block, 3), kResultTimeout);
}

// One ReadUntil case: the fed input, the delimiter set, whether the found delimiter is kept, the
// expected result code and, on success, the expected text.
struct ReadCase {
  const char* input;
  const char* delimiters;
  bool keep;
  int result;
  const char* out;
};

class ReadUntilTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadUntilTest, Reads) {
  const ReadCase& c = GetParam();
  FakeSerialPort port;
  ASSERT_EQ(port.Open(Params()), kOpenOk);
  port.Feed(c.input);
  std::string out = "old";
  EXPECT_EQ(port.ReadUntil(out, 100, c.delimiters, c.keep), c.result);
  // On timeout the contents of out are not checked.
  if (c.result == kResultOk) { EXPECT_EQ(out, c.out); }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadUntilTest,
    ::testing::Values(ReadCase{"ON;", ";", false, kResultOk, "ON"},
                      ReadCase{"ON;", ";", true, kResultOk, "ON;"},
                      ReadCase{" \r\n20,noData,\r\n ;rest", ";", false, kResultOk, "20,noData,"},
                      ReadCase{"abc\rdef;", ";\r", false, kResultOk, "abc"},
                      ReadCase{"abc;def\r", "\r;", true, kResultOk, "abc;"},
                      ReadCase{";", ";", false, kResultOk, ""},
                      ReadCase{"half a rep", ";", false, kResultTimeout, ""},
                      ReadCase{"", ";", false, kResultTimeout, ""}));

TEST(SerialPortTest, TheTimeoutAppliesToEachByteNotToTheReply) {
  // A reply cut into one-byte reads completes as long as every byte comes in time; when the
  // device stops mid-reply the read ends with -3 after one timeout.
  FakeSerialPort port;
  ASSERT_EQ(port.Open(Params()), kOpenOk);
  port.SetReadChunk(1);
  port.Feed("12345;");
  std::string out;
  EXPECT_EQ(port.ReadUntil(out, 250, ";", false), kResultOk);
  EXPECT_EQ(out, "12345");
  // readTimeouts counts reads that ran out of time. Every one-byte read was answered, so the count
  // is zero even though the reply spans six reads.
  EXPECT_EQ(port.readTimeouts(), 0);
  port.Feed("123");
  EXPECT_EQ(port.ReadUntil(out, 250, ";", false), kResultTimeout);
  // After "123" the next read waits the full 250 ms once and gives up; time spent on the earlier
  // bytes does not shorten it.
  EXPECT_EQ(port.ReadTimeoutValues(), std::vector<int>{250});
}

TEST(SerialPortTest, LongRepliesAreReadCompletelyAndLeftoversStayForTheNextRead) {
  FakeSerialPort port;
  ASSERT_EQ(port.Open(Params()), kOpenOk);
  std::string big(100000, 'x');
  for (std::size_t i = 0; i < big.size(); i += 7) big[i] = ',';
  port.Feed(big + ";NEXT;");
  std::string out;
  ASSERT_EQ(port.ReadUntil(out, 100, ";", false), kResultOk);
  // The 100000-byte reply is returned in full, and ";NEXT;" stays buffered for the next call.
  EXPECT_EQ(out, big);
  ASSERT_EQ(port.ReadUntil(out, 100, ";", false), kResultOk);
  EXPECT_EQ(out, "NEXT");
}

TEST(SerialPortTest, ReadFailuresAndClosedPorts) {
  FakeSerialPort port;
  std::string out;
  // Reading from a closed port reports a timeout.
  EXPECT_EQ(port.ReadUntil(out, 100, ";", false), kResultTimeout);
  ASSERT_EQ(port.Open(Params()), kOpenOk);
  port.FailReads(true);
  EXPECT_EQ(port.ReadUntil(out, 100, ";", false), kResultIoFailure);
  unsigned char byte = 0;
  EXPECT_EQ(port.ReadByte(byte, 100), kResultIoFailure);
}

TEST(SerialPortTest, CloseWaitsBeforeClosingAndOnlyWhenOpen) {
  FakeSerialPort port;
  port.Close();
  EXPECT_TRUE(port.Pauses().empty());
  ASSERT_EQ(port.Open(Params()), kOpenOk);
  port.Close();
  // Close pauses kCloseWaitMs before closing the device, and only when the port was open.
  EXPECT_EQ(port.Pauses(), std::vector<int>{kCloseWaitMs});
  EXPECT_EQ(port.closeCount(), 1);
  EXPECT_FALSE(port.IsOpen());
}

}  // namespace
}  // namespace zep
