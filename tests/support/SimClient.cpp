/*
 * Talks to the simulator over a raw termios port: read bytes gather in pending_, and ReadUntil and
 * ReadBytes take from there, calling Fill only when it lacks what they need. Query sends a command
 * with its ';' and reads the reply up to the next ';'.
 */
#include "support/SimClient.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

SimClient::SimClient(const std::string& path, int baud) {
  fd_ = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0) return;
  // A port whose speed can't be set is closed, so isOpen turns false; an open port is flushed so
  // stale bytes don't precede the first reply.
  if (!SetBaud(baud)) Close();
  if (fd_ >= 0) tcflush(fd_, TCIOFLUSH);
}

SimClient::~SimClient() { Close(); }

void SimClient::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  pending_.clear();
}

bool SimClient::SetBaud(int baud) {
  termios tio{};
  if (tcgetattr(fd_, &tio) != 0) return false;
  cfmakeraw(&tio);
  // Any rate other than 230400 gets 115200.
  speed_t speed = baud == 230400 ? B230400 : B115200;
  cfsetispeed(&tio, speed);
  cfsetospeed(&tio, speed);
  return tcsetattr(fd_, TCSANOW, &tio) == 0;
}

bool SimClient::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool SimClient::Fill(int timeoutMs) {
  while (true) {
    pollfd p{fd_, POLLIN, 0};
    int r = poll(&p, 1, timeoutMs);
    if (r < 0 && errno == EINTR) continue;
    // A timeout or error returns false; otherwise one read takes whatever is there, up to 64 KiB.
    if (r <= 0 || !(p.revents & POLLIN)) return false;
    char buffer[65536];
    ssize_t got = read(fd_, buffer, sizeof buffer);
    if (got <= 0) return false;
    pending_.append(buffer, static_cast<std::size_t>(got));
    return true;
  }
}

std::optional<std::string> SimClient::ReadUntil(char delimiter, int timeoutMs) {
  std::size_t scanned = 0;
  while (true) {
    std::size_t at = pending_.find(delimiter, scanned);
    if (at != std::string::npos) {
      std::string out = pending_.substr(0, at);
      pending_.erase(0, at + 1);
      return out;
    }
    // The next search starts past the bytes already checked.
    scanned = pending_.size();
    if (!Fill(timeoutMs)) return std::nullopt;
  }
}

std::optional<std::string> SimClient::ReadBytes(std::size_t n, int timeoutMs) {
  while (pending_.size() < n)
    if (!Fill(timeoutMs)) return std::nullopt;
  std::string out = pending_.substr(0, n);
  pending_.erase(0, n);
  return out;
}

bool SimClient::SilentFor(int ms) {
  // Bytes already buffered count as not silent.
  if (!pending_.empty()) return false;
  pollfd p{fd_, POLLIN, 0};
  return poll(&p, 1, ms) == 0;
}

std::optional<std::string> SimClient::Query(const std::string& command, int timeoutMs) {
  if (!Write(command + ";")) return std::nullopt;
  return ReadUntil(';', timeoutMs);
}

int SimClient::Error() {
  auto reply = Query("ERROR?");
  if (!reply) return -1;
  int value = -1;
  auto [end, ec] = std::from_chars(reply->data(), reply->data() + reply->size(), value);
  // Only a reply that is a number throughout counts: "12" gives 12, "12x" gives -1.
  return (ec == std::errc() && end == reply->data() + reply->size()) ? value : -1;
}
