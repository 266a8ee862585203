// The termios port against a real pseudo-terminal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "link/PortList.h"
#include "link/PortLock.h"
#include "link/PosixSerialPort.h"

namespace zep {
namespace {

// Opens a pseudo-terminal pair: the port under test opens the slave path, while the test plays the
// device through the master descriptor. If openpty fails, path stays empty, which the first test
// asserts against.
class Pty {
 public:
  Pty() {
    char name[256] = {};
    if (openpty(&master_, &slave_, name, nullptr, nullptr) == 0) path_ = name;
  }
  ~Pty() {
    CloseMaster();
    if (slave_ >= 0) close(slave_);
  }
  void CloseSlaveHandle() {
    // The test keeps no slave handle of its own, so that a hang-up reaches the port.
    if (slave_ >= 0) close(slave_);
    slave_ = -1;
  }
  void CloseMaster() {
    if (master_ >= 0) close(master_);
    master_ = -1;
  }
  const std::string& path() const { return path_; }
  void Send(const std::string& bytes) { ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
  // Collects at least count bytes, or stops when nothing arrives for 10 s or the master reports
  // end or error, so a short result shows up as a failed comparison instead of a hang.
  std::string Receive(std::size_t count) {
    std::string out;
    while (out.size() < count) {
      pollfd pfd{master_, POLLIN, 0};
      if (poll(&pfd, 1, 10000) <= 0) break;
      char buf[256];
      ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) break;
      out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
  }
  int master() const { return master_; }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string path_;
};

// waitAfterWrite 0 keeps the tests from pausing after each write.
CommParameters ParamsFor(const std::string& path, bool high = false) {
  CommParameters p;
  p.portName = path;
  p.highBaudRate = high;
  p.timeout = 2000;
  p.waitAfterWrite = 0;
  return p;
}

TEST(PosixSerialPortTest, OpensRawAtTheRequestedRateAndExchangesBytes) {
  Pty pty;
  ASSERT_FALSE(pty.path().empty());
  PosixSerialPort port;
  ASSERT_EQ(port.Open(ParamsFor(pty.path(), true)), kOpenOk);

  // The slave's settings are read back through the master because both ends share one terminal.
  // The test expects 8 data bits, no parity, one stop bit, no hardware or software flow control,
  // no echo or line editing, and no CR-to-NL mapping.
  termios tio{};
  ASSERT_EQ(tcgetattr(pty.master(), &tio), 0);
  EXPECT_EQ(cfgetospeed(&tio), B230400);
  EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
  EXPECT_EQ(tio.c_lflag & (ICANON | ECHO), 0u);
  EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | ICRNL), 0u);

  EXPECT_EQ(port.Write("DEV_INFO?;"), kResultOk);
  EXPECT_EQ(pty.Receive(10), "DEV_INFO?;");
  // Carriage returns and binary bytes pass unchanged.
  pty.Send(std::string("a\r\nb\0c;", 7));
  std::string reply;
  ASSERT_EQ(port.ReadUntil(reply, 2000, ";", false), kResultOk);
  // The delimiter is dropped from the reply, and the embedded NUL survives because the expected
  // string is built with an explicit length.
  EXPECT_EQ(reply, std::string("a\r\nb\0c", 6));
  port.Close();
  EXPECT_FALSE(port.IsOpen());
}

TEST(PosixSerialPortTest, SecondOpenOfAPortSaysItIsInUseAndByWhom) {
  Pty pty;
  PosixSerialPort first, second;
  ASSERT_EQ(first.Open(ParamsFor(pty.path())), kOpenOk);
  // The second open fails while the first holds the port. lastOpenError keeps a code that
  // OpenFailureMessage turns into text naming the holding process, which here is this test process
  // itself.
  ASSERT_EQ(second.Open(ParamsFor(pty.path())), kOpenFailed);
  const std::string message = OpenFailureMessage(pty.path(), second.lastOpenError());
  EXPECT_EQ(message, "Unable to open COM port.\n" + pty.path() + " is in use by another program (process " +
                         std::to_string(::getpid()) + ").");
  first.Close();
  // Closing the first port releases it for the second.
  EXPECT_EQ(second.Open(ParamsFor(pty.path())), kOpenOk);
}

// Lines follow the kernel lock table format, and the device field is major:minor in hex, so
// 00:19:7 is device (0, 0x19), inode 7.
TEST(PosixSerialPortTest, LockHolderFromTheLockTable) {
  const std::string table =
      "1: POSIX  ADVISORY  WRITE 700 fe:00:42 0 EOF\n"
      "2: FLOCK  ADVISORY  WRITE 812 00:19:7 0 EOF\n"
      "2: -> FLOCK  ADVISORY  WRITE 813 00:19:7 0 EOF\n"
      "3: FLOCK  ADVISORY  WRITE 900 fe:00:42 0 EOF\n";
  // The "->" line is a waiter blocked on the same lock, so the holder 812 is reported, not 813.
  EXPECT_EQ(FlockHolderIn(table, makedev(0, 0x19), 7), 812);
  EXPECT_EQ(FlockHolderIn(table, makedev(0xfe, 0), 42), 900);  // the POSIX lock is not the port's
  EXPECT_EQ(FlockHolderIn(table, makedev(0xfe, 0), 43), 0);
  // A holder pid of 0 gives the same 0 as no match.
  EXPECT_EQ(FlockHolderIn("1: FLOCK  ADVISORY  WRITE 0 00:19:7 0 EOF\n", makedev(0, 0x19), 7), 0);
}

TEST(PosixSerialPortTest, PurgeDropsUnreadInputButNotPendingOutput) {
  Pty pty;
  PosixSerialPort port;
  ASSERT_EQ(port.Open(ParamsFor(pty.path())), kOpenOk);
  // This write may still be queued toward the master when the stale input arrives, and the purge
  // must leave it alone, as the Receive below checks.
  EXPECT_EQ(port.Write(";REMOTE OFF;"), kResultOk);
  pty.Send("stale;");
  // Let the stale reply reach the port's input queue before the purge.
  pollfd pfd{pty.master(), 0, 0};
  poll(&pfd, 1, 50);
  EXPECT_EQ(port.PurgeInput(), kResultOk);
  EXPECT_EQ(pty.Receive(12), ";REMOTE OFF;");
  pty.Send("fresh;");
  std::string reply;
  ASSERT_EQ(port.ReadUntil(reply, 2000, ";", false), kResultOk);
  EXPECT_EQ(reply, "fresh");
}

TEST(PosixSerialPortTest, PurgeAndWriteDropsOutputTheLineHasNotSent) {
  Pty pty;
  PosixSerialPort port;
  ASSERT_EQ(port.Open(ParamsFor(pty.path())), kOpenOk);
  termios raw{};
  ASSERT_EQ(tcgetattr(pty.master(), &raw), 0);
  // The master is put in raw mode and is not read until after the purge, so the 8000 bytes back up
  // in the terminal queue.
  cfmakeraw(&raw);
  ASSERT_EQ(tcsetattr(pty.master(), TCSANOW, &raw), 0);
  // A receiver that does not read: the bytes wait in the queue.
  const std::string queued(8000, 'x');
  ASSERT_EQ(port.Write(queued), kResultOk);
  const unsigned char code = 'd';
  // PurgeAndWrite drops what the line still holds and then sends the one byte, so 'd' must arrive
  // last.
  ASSERT_EQ(port.PurgeAndWrite(&code, 1), kResultOk);
  std::string received;
  for (;;) {
    pollfd pfd{pty.master(), POLLIN, 0};
    if (poll(&pfd, 1, 200) <= 0) break;
    char buf[4096];
    const ssize_t n = read(pty.master(), buf, sizeof buf);
    if (n <= 0) break;
    received.append(buf, static_cast<std::size_t>(n));
  }
  ASSERT_FALSE(received.empty());
  EXPECT_EQ(received.back(), 'd');
  // What the terminal had already passed on stays; the rest of the queue is gone.
  EXPECT_LT(received.size(), 6000u);
}

TEST(PosixSerialPortTest, ShortReadTimeoutsReallyWait) {
  // The loader wait polls with 1 ms reads between its writes; a read that returns at once would
  // make it write faster than the line carries.
  Pty pty;
  PosixSerialPort port;
  ASSERT_EQ(port.Open(ParamsFor(pty.path())), kOpenOk);
  const auto started = std::chrono::steady_clock::now();
  unsigned char byte = 0;
  // Twenty 1 ms timeouts on a silent line must take at least 20 ms in total.
  for (int i = 0; i < 20; ++i) ASSERT_EQ(port.ReadByte(byte, 1), kResultTimeout);
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(20));
}

TEST(PosixSerialPortTest, SilentDeviceTimesOutAndAHangUpIsAFailure) {
  Pty pty;
  PosixSerialPort port;
  ASSERT_EQ(port.Open(ParamsFor(pty.path())), kOpenOk);
  std::string reply;
  EXPECT_EQ(port.ReadUntil(reply, 50, ";", false), kResultTimeout);
  // With both the test's slave descriptor and the master closed, the port sees a hang-up, which
  // must come back as an I/O failure rather than a timeout.
  pty.CloseSlaveHandle();
  pty.CloseMaster();
  EXPECT_EQ(port.ReadUntil(reply, 2000, ";", false), kResultIoFailure);
}

TEST(PosixSerialPortTest, MissingPortsFailWithTheirErrorAndASecondOpenIsRefused) {
  PosixSerialPort port;
  // A missing device node fails the open and leaves a nonzero error code for the message.
  EXPECT_EQ(port.Open(ParamsFor("/nonexistent/ttyUSB9")), kOpenFailed);
  EXPECT_NE(port.lastOpenError(), 0);

  Pty pty;
  PosixSerialPort first, second;
  ASSERT_EQ(first.Open(ParamsFor(pty.path())), kOpenOk);
  EXPECT_EQ(second.Open(ParamsFor(pty.path())), kOpenFailed);
}

}  // namespace
}  // namespace zep
