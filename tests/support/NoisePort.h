#pragma once
// A port with another talker on it (a GPS receiver on the same adapter): a pseudo-terminal whose
// far side writes an NMEA line every 70 ms, for ever, and reads whatever it is sent. Its replies
// never end, so anything that waits for one must give up on its own.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

class NoisePort {
 public:
  NoisePort() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) throw std::runtime_error("no pty");
    // Never blocked by a full line: what nobody reads is dropped, as on a real line.
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    const char* name = ::ptsname(master_);
    if (!name) throw std::runtime_error("no pty name");
    path_ = name;
    // Keeps the line up while no client has the port open (a pty master sees a hang-up otherwise).
    keep_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    worker_ = std::thread([this] { Run(); });
  }
  ~NoisePort() {
    stop_ = true;
    worker_.join();
    if (keep_ >= 0) ::close(keep_);
    ::close(master_);
  }
  NoisePort(const NoisePort&) = delete;
  NoisePort& operator=(const NoisePort&) = delete;

  const std::string& portPath() const { return path_; }

 private:
  void Run() {
    static constexpr char kLine[] = "$GPGGA,1*47\r\n";
    auto next = std::chrono::steady_clock::now();
    char sink[4096];
    while (!stop_) {
      if (std::chrono::steady_clock::now() >= next) {
        (void)!::write(master_, kLine, sizeof kLine - 1);
        next += std::chrono::milliseconds(70);
      }
      pollfd pfd{master_, POLLIN, 0};
      if (::poll(&pfd, 1, 10) > 0 && (pfd.revents & POLLIN)) (void)!::read(master_, sink, sizeof sink);
    }
  }

  int master_ = -1;
  int keep_ = -1;
  std::string path_;
  std::atomic<bool> stop_{false};
  std::thread worker_;
};
