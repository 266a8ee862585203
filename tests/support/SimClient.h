#pragma once
// A bare serial client for the simulator tests: plain termios on the simulator's pseudo-terminal,
// no code of the program's own link layer, so the simulator is checked on its own.
#include <optional>
#include <string>
#include <string_view>

class SimClient {
 public:
  // Per-byte wait for replies; generous so a loaded machine does not fail the tests.
  static constexpr int kReplyTimeoutMs = 10000;

  explicit SimClient(const std::string& path, int baud = 115200);
  ~SimClient();
  SimClient(const SimClient&) = delete;
  SimClient& operator=(const SimClient&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  void Close();
  bool SetBaud(int baud);

  bool Write(std::string_view bytes);
  // Bytes up to the delimiter (not included); nothing when no byte came within timeoutMs.
  std::optional<std::string> ReadUntil(char delimiter, int timeoutMs = kReplyTimeoutMs);
  // Exactly n bytes, or nothing on timeout.
  std::optional<std::string> ReadBytes(std::size_t n, int timeoutMs = kReplyTimeoutMs);
  // True when no byte arrives within ms.
  bool SilentFor(int ms);

  // "KEYWORD[ PARAM];" and, for a query, its reply.
  std::optional<std::string> Query(const std::string& command, int timeoutMs = kReplyTimeoutMs);
  bool Set(const std::string& command) { return Write(command + ";"); }
  // ERROR? as a number (-1 on no or bad reply).
  int Error();

 private:
  // Reads what is there (waiting up to timeoutMs for the first byte) into pending_.
  bool Fill(int timeoutMs);
  int fd_ = -1;
  std::string pending_;
};
