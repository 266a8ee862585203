// The sender against an independent XMODEM receiver (lrzsz's rx) over a pair of pseudo-terminals.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/FirmwareLineRelay.h"
#include "firmware/XmodemPacket.h"
#include "firmware/XmodemSender.h"
#include "link/CommParameters.h"
#include "link/PosixSerialPort.h"
#include "link/ResultCodes.h"

namespace zep {
namespace {

bool HaveRx() { return std::system("command -v rx >/dev/null 2>&1") == 0; }

// rx in a scratch directory, its standard input and output on `line`; killed if the test ends
// before it does. rx flushes its terminal when it ends, which on a pseudo-terminal can swallow the
// last ACK before the other side has read it; a socket has nothing to flush.
class RxProcess {
 public:
  RxProcess(int line, const std::string& dir, bool crc) {
    pid_ = ::fork();
    if (pid_ != 0) return;
    const int fd = line;
    const int null = ::open("/dev/null", O_WRONLY);
    if (null < 0 || ::chdir(dir.c_str()) != 0) ::_exit(127);
    ::dup2(fd, 0);
    ::dup2(fd, 1);
    ::dup2(null, 2);
    if (crc)
      ::execlp("rx", "rx", "--xmodem", "--binary", "--with-crc", "--quiet", "image.out", static_cast<char*>(nullptr));
    else
      ::execlp("rx", "rx", "--xmodem", "--binary", "--quiet", "image.out", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ~RxProcess() {
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  // Exit status, or -1 when it did not end within the time.
  int Wait(std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        reaped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
};

class FirmwareRx : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (!HaveRx()) GTEST_SKIP() << "lrzsz (rx) is not installed";
    char pattern[] = "/tmp/zep_rx_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  std::string dir_;
};

TEST_P(FirmwareRx, ReceivedImageIsTheFilePlusPadding) {
  const bool crc = GetParam();
  // Two large blocks and a small one with 52 bytes of data.
  std::string image(2100, '\0');
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<char>((i * 31 + 7) & 0xFF);

  const auto pty = FirmwareLineRelay::MakePty();
  int sockets[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets), 0);
  FirmwareLineRelay relay(pty.near, sockets[0], 0, {pty.heldFar});
  RxProcess rx(sockets[1], dir_, crc);
  ::close(sockets[1]);
  PosixSerialPort port;
  CommParameters params;
  params.portName = pty.path;
  ASSERT_EQ(port.Open(params), kOpenOk);

  // The receiver asks with "C" for CRC-16, with NAK for checksums.
  std::string request;
  const std::string answers{static_cast<char>(xmodem::kNak), static_cast<char>(xmodem::kCrcRequest)};
  ASSERT_EQ(port.ReadUntil(request, 15000, answers, true), kResultOk);
  ASSERT_EQ(request, std::string(1, static_cast<char>(crc ? xmodem::kCrcRequest : xmodem::kNak)));

  std::atomic<bool> abort{false};
  XmodemSender sender(port, crc, abort);
  std::size_t pos = 0;
  const auto outcome = sender.SendImage(
      [&](std::uint8_t* buffer, std::size_t max) {
        const std::size_t n = std::min(max, image.size() - pos);
        std::memcpy(buffer, image.data() + pos, n);
        pos += n;
        return static_cast<long>(n);
      },
      nullptr);
  EXPECT_EQ(outcome, XmodemSender::Outcome::kAcked);
  EXPECT_EQ(rx.Wait(std::chrono::seconds(30)), 0);
  port.Close();

  std::ifstream in(dir_ + "/image.out", std::ios::binary);
  std::ostringstream received;
  received << in.rdbuf();
  EXPECT_EQ(received.str(), image + std::string(128 - 52, static_cast<char>(xmodem::kPadByte)));
}

INSTANTIATE_TEST_SUITE_P(Modes, FirmwareRx, ::testing::Values(true, false),
                         [](const auto& test) { return test.param ? "Crc16" : "Checksum"; });

}  // namespace
}  // namespace zep
