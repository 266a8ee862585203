/*
 * Implements the line handling shared by every SerialPort subclass. Open resets the read-ahead
 * buffer and the line clock before handing the device open to the subclass. Every write goes
 * through WriteCarried, which moves lineFreeAt_ forward by the time the bytes need at the current
 * baud rate. ReadUntil uses that time to stretch its first wait. Reads take bytes one at a time
 * from input_, which NextByte refills in chunks. A set cancel flag makes both paths return
 * nothing, and callers report that as a timeout.
 */
#include "link/SerialPort.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>

#include "link/WireTrace.h"

namespace zep {

namespace {
using Clock = std::chrono::steady_clock;
// One DeviceRead asks for up to this many bytes. NextByte then hands them out one at a time until
// input_ is used up.
constexpr std::size_t kReadChunk = 4096;
// The white space ReadUntil trims from both ends of a reply.
constexpr bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Ten bits a byte on the wire: start, eight data, stop.
Clock::duration LineTime(std::size_t bytes, int baud) {
  // Integer nanoseconds per byte times the count: at 115200 baud, 10'000'000'000 / 115200 = 86805
  // ns, so 100 bytes take about 8.68 ms. baud must be non-zero; lineBaud_ is only ever kBaudLow or
  // kBaudHigh.
  return std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(10'000'000'000LL / baud)) *
         static_cast<Clock::rep>(bytes);
}

// A timeout stretched by `extraMs`, kept within int for any stored timeout.
int Stretched(int timeoutMs, long long extraMs) {
  // The sum is taken in long long so that a timeout near INT_MAX plus the extra cannot overflow;
  // it is clamped instead. For example, 5000 + 9 gives 5009.
  const long long total = static_cast<long long>(timeoutMs) + extraMs;
  return total > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(total);
}
}  // namespace

std::string PortPath(const CommParameters& params) {
  if (!params.portName.empty()) return params.portName;
  // COM numbers start at 1: port 1 gives /dev/ttyS0, and 0 or a negative port also gives
  // /dev/ttyS0.
  return "/dev/ttyS" + std::to_string(params.port > 0 ? params.port - 1 : 0);
}

int SerialPort::Open(const CommParameters& params) {
  // The settings are copied before the device is opened, so they hold even when the open fails.
  timeoutMs_ = params.timeout;
  waitAfterWriteMs_ = params.waitAfterWrite;
  repeatCount_ = params.repeatCount;
  // Reopening closes at once, without the drain and pause that Close adds.
  if (DeviceIsOpen()) DeviceClose();
  path_ = PortPath(params);
  input_.clear();
  inputPos_ = 0;
  lastOpenError_ = 0;
  lineBaud_ = params.highBaudRate ? kBaudHigh : kBaudLow;
  // A new port starts idle and does not inherit the busy time of the previous one.
  lineFreeAt_ = {};
  const int result = DeviceOpen(path_, params.highBaudRate);
  if (WireTrace::Active()) {
    const std::string rate = std::to_string(params.highBaudRate ? kBaudHigh : kBaudLow);
    WireTrace::Event(path_, result == kOpenOk ? "open " + rate + " baud"
                            : result == kOpenHighBaudRefused ? "open refused " + rate + " baud"
                                                               : "open failed");
  }
  return result;
}

void SerialPort::Close() {
  if (!DeviceIsOpen()) return;
  DeviceDrainOutput();
  Pause(kCloseWaitMs);
  DeviceClose();
  WireTrace::Event(path_, "close");
  input_.clear();
  inputPos_ = 0;
}

int SerialPort::Write(std::string_view bytes) {
  int result = kResultOk;
  if (!DeviceIsOpen()) {
    result = kResultTimeout;
  } else {
    long written = WriteCarried(bytes.data(), bytes.size());
    if (written > 0) WireTrace::Record(TraceDirection::Written, path_, bytes.data(), static_cast<std::size_t>(written));
    // A negative count is a system failure. A short count, including the 0 that WriteCarried
    // returns when cancelled, counts as a timeout.
    if (written < 0)
      result = kResultIoFailure;
    else if (static_cast<std::size_t>(written) < bytes.size())
      result = kResultTimeout;
  }
  // The pause is taken on every path, including a failed write or a closed port.
  Pause(waitAfterWriteMs_);
  return result;
}

int SerialPort::PurgeAndWrite(const void* bytes, std::size_t count) {
  if (PurgeInput() != kResultOk || !DeviceDiscardOutput()) return kResultTimeout;
  // The discarded output no longer occupies the line, so the line clock starts again from now.
  lineFreeAt_ = {};
  long written = WriteCarried(bytes, count);
  if (written > 0) WireTrace::Record(TraceDirection::Written, path_, bytes, static_cast<std::size_t>(written));
  if (written < 0) return kResultIoFailure;
  if (static_cast<std::size_t>(written) < count) return kResultTimeout;
  return kResultOk;
}

long SerialPort::WriteCarried(const void* bytes, std::size_t count) {
  // The driver takes bytes only as fast as the line carries its queue away, so the write's
  // timeout starts when the line would be done with them.
  const auto start = Clock::now();
  // Example: the line is busy for 10 more ms and 100 bytes go out at 115200 baud. carried is now +
  // 18.68 ms, extraMs rounds up to 19, and a 5000 ms timeout becomes 5019.
  const auto carried = std::max(start, lineFreeAt_) + LineTime(count, lineBaud_);
  const auto extraMs = std::chrono::ceil<std::chrono::milliseconds>(carried - start).count();
  // When cancelled, the device is not called and 0 bytes count as written.
  const long written = cancelled_ ? 0 : DeviceWrite(bytes, count, Stretched(timeoutMs_, extraMs));
  // The clock advances only by the bytes that actually went out. It counts from the later of now
  // and lineFreeAt_, so idle time before the write is not counted.
  if (written > 0) lineFreeAt_ = std::max(start, lineFreeAt_) + LineTime(static_cast<std::size_t>(written), lineBaud_);
  return written;
}

int SerialPort::LineBusyMs() const {
  // Rounds down, so 0.9 ms left reports 0.
  const auto left = std::chrono::floor<std::chrono::milliseconds>(lineFreeAt_ - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

int SerialPort::PurgeInput() {
  if (!DeviceIsOpen()) return kResultTimeout;
  // The read-ahead buffer is cleared too; otherwise bytes already buffered would outlive the
  // purge.
  input_.clear();
  inputPos_ = 0;
  return DeviceDiscardInput() ? kResultOk : kResultTimeout;
}

int SerialPort::NextByte(unsigned char& byte, int timeoutMs) {
  if (cancelled_) return 0;
  // The device is read only once every buffered byte has been handed out.
  if (inputPos_ >= input_.size()) {
    input_.resize(kReadChunk);
    long got = DeviceRead(input_.data(), input_.size(), timeoutMs);
    if (got <= 0) {
      // The empty buffer makes the next call read from the device again.
      input_.clear();
      inputPos_ = 0;
      return got < 0 ? -1 : 0;
    }
    // The buffer is shrunk to the count received, so inputPos_ runs only over real bytes.
    input_.resize(static_cast<std::size_t>(got));
    inputPos_ = 0;
    WireTrace::Record(TraceDirection::Read, path_, input_.data(), input_.size());
  }
  byte = input_[inputPos_++];
  return 1;
}

int SerialPort::ReadByte(unsigned char& byte, int timeoutMs) {
  if (!DeviceIsOpen()) return kResultTimeout;
  int got = NextByte(byte, timeoutMs);
  if (got < 0) return kResultIoFailure;
  return got == 0 ? kResultTimeout : kResultOk;
}

int SerialPort::ReadUntil(std::string& out, int timeoutMs, std::string_view delimiters, bool keep) {
  // The reply is bounded only by kMaxReplyBytes, with no overall time limit.
  return ReadUntil(out, timeoutMs, delimiters, keep, kMaxReplyBytes, 0);
}

int SerialPort::ReadUntil(std::string& out, int timeoutMs, std::string_view delimiters, bool keep,
                          std::size_t maxBytes, int totalMs) {
  out.clear();
  if (!DeviceIsOpen()) return kResultTimeout;
  // No reply can come before the request has left.
  const int busyMs = LineBusyMs();
  // Only the first byte gets the extra wait. With a 5000 ms timeout and 20 ms still queued, the
  // first wait is 5020 ms.
  int waitMs = Stretched(timeoutMs, busyMs);
  const bool timeBound = totalMs > 0;
  const auto deadline = Clock::now() + std::chrono::milliseconds(Stretched(totalMs, busyMs));
  while (true) {
    if (timeBound) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return kResultTimeout;
      // Near the overall deadline, the per-byte wait shrinks to the time left.
      if (left < waitMs) waitMs = static_cast<int>(left);
    }
    unsigned char byte = 0;
    int got = NextByte(byte, waitMs);
    // Every byte after the first waits the plain timeoutMs.
    waitMs = timeoutMs;
    if (got < 0) return kResultIoFailure;
    if (got == 0) return kResultTimeout;
    char c = static_cast<char>(byte);
    if (delimiters.find(c) != std::string_view::npos) {
      if (keep) out += c;
      break;
    }
    // The size is checked before appending. With maxBytes 3, "abc\n" succeeds, but "abcd" gives -3
    // at the 'd'. The delimiter itself is never counted.
    if (out.size() >= maxBytes || out.size() >= kMaxReplyBytes) return kResultTimeout;
    out += c;
  }
  std::size_t begin = 0;
  std::size_t end = out.size();
  while (begin < end && IsBlank(out[begin])) ++begin;
  while (end > begin && IsBlank(out[end - 1])) --end;
  // The end is erased first, so that begin still indexes the same character.
  out.erase(end);
  out.erase(0, begin);
  return kResultOk;
}

void SerialPort::Pause(int ms) {
  // Zero or negative means no pause.
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace zep
