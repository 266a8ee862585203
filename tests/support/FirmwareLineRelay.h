#pragma once
// A simulated cable between two endpoints (pseudo-terminals, sockets): a thread copies bytes both
// ways, optionally no faster than a serial line of the given baud rate (ten bits a byte, each
// direction on its own), and notes when side A first sent and was last answered. Used to put
// the transfer and another XMODEM program on one line, in the tests and the benchmark.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

class FirmwareLineRelay {
 public:
  using Clock = std::chrono::steady_clock;

  // A pseudo-terminal whose far end (`path`) a program opens as its serial port. The relay holds
  // the far end open too, so that the near end never sees a hang-up between the program's opens.
  struct Pty {
    int near = -1;
    int heldFar = -1;
    std::string path;
  };
  static Pty MakePty() {
    Pty pty;
    pty.near = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (pty.near < 0 || ::grantpt(pty.near) != 0 || ::unlockpt(pty.near) != 0) throw std::runtime_error("no pty");
    pty.path = ::ptsname(pty.near);
    pty.heldFar = ::open(pty.path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (pty.heldFar < 0) throw std::runtime_error("no pty far end");
    termios tio{};
    ::tcgetattr(pty.heldFar, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(pty.heldFar, TCSANOW, &tio);
    return pty;
  }

  // Joins fdA and fdB (both taken over); `held` are closed with the relay.
  FirmwareLineRelay(int fdA, int fdB, int baud = 0, std::vector<int> held = {})
      : fdA_(fdA), fdB_(fdB), baud_(baud), held_(std::move(held)) {
    for (int fd : {fdA_, fdB_}) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    thread_ = std::thread([this] { Loop(); });
  }
  ~FirmwareLineRelay() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    for (int fd : held_) ::close(fd);
    ::close(fdA_);
    ::close(fdB_);
  }
  FirmwareLineRelay(const FirmwareLineRelay&) = delete;
  FirmwareLineRelay& operator=(const FirmwareLineRelay&) = delete;

  // Bytes per second each way; 0 when not paced.
  double byteRate() const { return baud_ > 0 ? baud_ / 10.0 : 0.0; }
  // Puts bytes on the line towards B as if A had sent them.
  void InjectTowardsB(const std::string& bytes) {
    std::lock_guard lock(injectMutex_);
    inject_ += bytes;
  }
  // From the first byte A sent to the first byte A was given after its last one: for a sender on
  // A, from its first packet to the acknowledgement of its EOT.
  std::chrono::nanoseconds SpanOfA() {
    std::lock_guard lock(injectMutex_);
    return answerToA_ > firstFromA_ ? answerToA_ - firstFromA_ : std::chrono::nanoseconds(0);
  }

 private:
  // One direction of the line. While bytes are queued the line is busy: byte k of a busy stretch
  // arrives at its start + (k + 1) byte times however late the relay wakes, as a UART keeps
  // sending while its driver's reader sleeps.
  struct Direction {
    int from = -1;
    int to = -1;
    std::deque<char> queue;
    Clock::time_point headDoneAt{};  // when the first queued byte has crossed
  };

  void Loop() {
    Direction ab{fdA_, fdB_, {}, {}};
    Direction ba{fdB_, fdA_, {}, {}};
    const auto byteTime =
        baud_ > 0 ? std::chrono::nanoseconds(10'000'000'000LL / baud_) : std::chrono::nanoseconds(0);
    while (!stop_) {
      std::string injected;
      {
        std::lock_guard lock(injectMutex_);
        injected.swap(inject_);
      }
      if (!injected.empty()) Queue(ab, injected.data(), injected.size(), byteTime);
      const auto now = Clock::now();
      Flush(ab, now, byteTime, false);
      Flush(ba, now, byteTime, true);
      int timeoutMs = 10;
      for (Direction* d : {&ab, &ba})
        if (!d->queue.empty()) {
          const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(d->headDoneAt - now).count();
          timeoutMs = std::min<int>(timeoutMs, static_cast<int>(std::max<long long>(0, wait)));
        }
      pollfd fds[2] = {{fdA_, POLLIN, 0}, {fdB_, POLLIN, 0}};
      ::poll(fds, 2, timeoutMs);  // 0: under a millisecond to go, spin rather than oversleep
      if (Fill(ab, byteTime)) {
        std::lock_guard lock(injectMutex_);
        if (firstFromA_ == Clock::time_point{}) firstFromA_ = Clock::now();
        answered_ = false;
      }
      Fill(ba, byteTime);
    }
  }

  static void Queue(Direction& d, const char* bytes, std::size_t count, std::chrono::nanoseconds byteTime) {
    const auto now = Clock::now();
    if (d.queue.empty()) d.headDoneAt = std::max(d.headDoneAt - byteTime, now) + byteTime;
    d.queue.insert(d.queue.end(), bytes, bytes + count);
  }

  // A socket whose reader has ended must not kill the process with SIGPIPE.
  static ssize_t Write(int fd, const char* bytes, std::size_t count) {
    const ssize_t n = ::send(fd, bytes, count, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n >= 0 || errno != ENOTSOCK) return n;
    return ::write(fd, bytes, count);
  }

  static bool Fill(Direction& d, std::chrono::nanoseconds byteTime) {
    bool any = false;
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(d.from, buffer, sizeof buffer);
      if (n <= 0) return any;
      any = true;
      Queue(d, buffer, static_cast<std::size_t>(n), byteTime);
    }
  }

  void Flush(Direction& d, Clock::time_point now, std::chrono::nanoseconds byteTime, bool towardsA) {
    while (!d.queue.empty()) {
      std::size_t count = d.queue.size();
      if (byteTime.count() > 0) {
        if (now < d.headDoneAt) return;
        count = std::min<std::size_t>(count, static_cast<std::size_t>((now - d.headDoneAt) / byteTime) + 1);
      }
      char buffer[4096];
      count = std::min(count, sizeof buffer);
      std::copy_n(d.queue.begin(), count, buffer);
      const ssize_t n = Write(d.to, buffer, count);
      if (n <= 0) return;  // the other side is full (later) or gone
      d.queue.erase(d.queue.begin(), d.queue.begin() + n);
      d.headDoneAt += byteTime * static_cast<int>(n);
      if (towardsA) {
        std::lock_guard lock(injectMutex_);
        if (!answered_) answerToA_ = Clock::now();
        answered_ = true;
      }
    }
  }

  int fdA_;
  int fdB_;
  int baud_;
  std::vector<int> held_;
  std::atomic<bool> stop_{false};
  std::mutex injectMutex_;
  std::string inject_;
  Clock::time_point firstFromA_{};
  Clock::time_point answerToA_{};
  bool answered_ = true;  // nothing from A yet to answer
  std::thread thread_;
};
