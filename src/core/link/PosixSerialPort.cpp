#include "link/PosixSerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace zep {

namespace {

constexpr int kDrainLimitMs = 2000;
constexpr int kDrainPollMs = 10;

// Milliseconds left until `deadline`, at least 0. Rounded up: a short timeout rounded down to 0
// would make a wait loop spin, writing far faster than the line can carry.
int MsLeft(std::chrono::steady_clock::time_point deadline) {
  auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

bool SetSpeed(int fd, speed_t speed) {
  termios tio{};
  if (tcgetattr(fd, &tio) != 0) return false;
  if (cfsetispeed(&tio, speed) != 0 || cfsetospeed(&tio, speed) != 0) return false;
  if (tcsetattr(fd, TCSANOW, &tio) != 0) return false;
  // Some drivers accept the call but keep their old rate: read it back.
  termios check{};
  return tcgetattr(fd, &check) == 0 && cfgetospeed(&check) == speed;
}

}  // namespace

PosixSerialPort::~PosixSerialPort() { DeviceClose(); }

int PosixSerialPort::DeviceOpen(const std::string& path, bool highBaudRate) {
  fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) {
    lastOpenError_ = errno;
    return kOpenFailed;
  }
  // Not shared: a second program (or a second instance) must not talk to the device meanwhile.
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    lastOpenError_ = errno;
    DeviceClose();
    return kOpenFailed;
  }
  termios tio{};
  if (tcgetattr(fd_, &tio) != 0) {
    lastOpenError_ = errno;
    DeviceClose();
    return kOpenFailed;
  }
  // 8N1, raw bytes, no software or hardware flow control on output, receiver on, modem lines
  // ignored for the open. Reads are non-blocking with poll; VMIN 1 keeps "no data" (EAGAIN) apart
  // from a hang-up (end of file), which VMIN 0 would both report as 0 bytes.
  cfmakeraw(&tio);
  tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
  tio.c_cflag |= CS8 | CREAD | CLOCAL | HUPCL;
  tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK | ISTRIP | IGNBRK | BRKINT | PARMRK);
  tio.c_cc[VMIN] = 1;
  tio.c_cc[VTIME] = 0;
  if (cfsetispeed(&tio, B115200) != 0 || cfsetospeed(&tio, B115200) != 0 ||
      tcsetattr(fd_, TCSANOW, &tio) != 0) {
    lastOpenError_ = errno;
    DeviceClose();
    return kOpenFailed;
  }
  // DTR and RTS up, as the handshake lines of a terminal; drivers without modem lines refuse
  // this, which is harmless.
  int lines = TIOCM_DTR | TIOCM_RTS;
  (void)::ioctl(fd_, TIOCMBIS, &lines);
  if (highBaudRate && !SetSpeed(fd_, B230400)) {
    DeviceClose();
    return kOpenHighBaudRefused;
  }
  return kOpenOk;
}

void PosixSerialPort::DeviceClose() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
}

long PosixSerialPort::DeviceWrite(const void* bytes, std::size_t count, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  const auto* data = static_cast<const unsigned char*>(bytes);
  std::size_t done = 0;
  while (done < count) {
    ssize_t n = ::write(fd_, data + done, count - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return -1;
    pollfd pfd{fd_, POLLOUT, 0};
    int left = MsLeft(deadline);
    if (left == 0 || CancelRequested()) break;
    int ready = ::poll(&pfd, 1, left < kCancelCheckMs ? left : kCancelCheckMs);
    if (ready < 0 && errno != EINTR) return -1;
    if (ready > 0 && (pfd.revents & (POLLERR | POLLNVAL))) return -1;
  }
  return static_cast<long>(done);
}

long PosixSerialPort::DeviceRead(void* buffer, std::size_t size, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (true) {
    ssize_t n = ::read(fd_, buffer, size);
    if (n > 0) return static_cast<long>(n);
    // Without data a non-blocking tty says EAGAIN; end of file (0) means the line hung up,
    // as a pty does when its other side is gone.
    if (n == 0) return -1;
    if (errno == EINTR) continue;
    if (errno != EAGAIN) return -1;
    pollfd pfd{fd_, POLLIN, 0};
    int left = MsLeft(deadline);
    if (left == 0 || CancelRequested()) return 0;
    int ready = ::poll(&pfd, 1, left < kCancelCheckMs ? left : kCancelCheckMs);
    if (ready < 0 && errno != EINTR) return -1;
    if (ready > 0 && (pfd.revents & POLLNVAL)) return -1;
    // POLLHUP and POLLERR: the next read() delivers the last bytes or reports the failure.
  }
}

bool PosixSerialPort::DeviceDiscardInput() { return tcflush(fd_, TCIFLUSH) == 0; }

bool PosixSerialPort::DeviceDiscardOutput() { return tcflush(fd_, TCOFLUSH) == 0; }

void PosixSerialPort::DeviceDrainOutput() {
  // tcdrain could block for good on a stalled USB device; watch the output queue for a while instead.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDrainLimitMs);
  int queued = 0;
  while (::ioctl(fd_, TIOCOUTQ, &queued) == 0 && queued > 0 && MsLeft(deadline) > 0) {
    pollfd pfd{fd_, 0, 0};
    (void)::poll(&pfd, 1, kDrainPollMs);
  }
}

}  // namespace zep
