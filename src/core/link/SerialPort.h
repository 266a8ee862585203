#pragma once
// The byte-level link to the device. The line handling every port shares (pause after a write,
// per-byte read timeout, delimiters, trimming) lives here; a subclass supplies the device itself:
// PosixSerialPort for real ports and pseudo-terminals, a fake in the unit tests.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "link/CommParameters.h"
#include "link/ResultCodes.h"

namespace zep {

constexpr int kBaudLow = 115200;
constexpr int kBaudHigh = 230400;
constexpr int kCloseWaitMs = 500;          // lets the last command leave before the port is closed
constexpr int kDefaultTimeoutMs = 5000;
constexpr int kDefaultWaitAfterWriteMs = 5;
constexpr int kDefaultRepeatCount = 1;
// A reply longer than this is treated as a broken link rather than read without bound.
constexpr std::size_t kMaxReplyBytes = std::size_t{256} << 20;
// Longest stretch a read or write waits before it looks at a cancel request again.
constexpr int kCancelCheckMs = 50;

// Results of SerialPort::Open and OpenWithBaudSwitch.
constexpr int kOpenOk = 0;
constexpr int kOpenFailed = 1;
constexpr int kOpenHighBaudRefused = 2;

// The device path of a parameter set: "Port Name" when set, else COM<n> as /dev/ttyS<n-1>.
std::string PortPath(const CommParameters& params);

class SerialPort {
 public:
  virtual ~SerialPort() = default;

  // Copies timeout, waitAfterWrite and repeatCount, opens PortPath(params) at 115200 8N1 raw, then
  // switches to 230400 when highBaudRate is set. kOpenOk, kOpenFailed, or kOpenHighBaudRefused
  // (the port is closed again then).
  int Open(const CommParameters& params);
  // Waits kCloseWaitMs, then closes; nothing when not open.
  void Close();
  bool IsOpen() const { return DeviceIsOpen(); }

  // Writes all bytes, then pauses waitAfterWrite ms (also after a failure). 0, -2, or -3 when
  // fewer bytes went out or the port is not open. The write may take timeoutMs longer than the
  // line needs to carry the bytes still queued and these.
  int Write(std::string_view bytes);
  // Binary data: discards unread input and output the line has not sent yet, then writes without
  // the pause, so repeated writes never pile up behind a receiver that is not reading. -3 when
  // not open.
  int PurgeAndWrite(const void* bytes, std::size_t count);
  // Reads until one of `delimiters`; each byte must arrive within timeoutMs (-3 otherwise, -2 on
  // a system failure), the first one within timeoutMs after the bytes written so far have left at
  // the line's rate. The delimiter is kept only with `keep`; white space at both ends is removed.
  int ReadUntil(std::string& out, int timeoutMs, std::string_view delimiters, bool keep);
  // The same with the whole reply bounded: more than maxBytes before the delimiter, or no delimiter
  // within totalMs (counted from the call; 0: no bound), gives -3.
  int ReadUntil(std::string& out, int timeoutMs, std::string_view delimiters, bool keep, std::size_t maxBytes,
                int totalMs);
  // One byte within timeoutMs: 0, -2 or -3.
  int ReadByte(unsigned char& byte, int timeoutMs);
  // Drops unread input; written bytes are left to drain (never discarded: a lost ";REMOTE OFF"
  // would leave the device under remote control). 0, or -3 when not open or the driver refuses.
  int PurgeInput();
  // Whole milliseconds until the bytes written so far have left the port at the line's rate (8N1,
  // counted from the writes: a driver's queue length misses an adapter's own buffer); 0 when idle.
  int LineBusyMs() const;

  // Any thread: makes the read or write in progress, and every later one, give up (-3) within
  // kCancelCheckMs, until Resume. Lets a disconnect take the port from a worker stuck on a line
  // that never ends its reply.
  void Cancel() { cancelled_ = true; }
  void Resume() { cancelled_ = false; }
  bool cancelled() const { return cancelled_.load(); }

  const std::string& path() const { return path_; }
  int timeoutMs() const { return timeoutMs_; }
  void setTimeoutMs(int ms) { timeoutMs_ = ms; }
  int waitAfterWriteMs() const { return waitAfterWriteMs_; }
  int repeatCount() const { return repeatCount_; }
  // errno of the last failed open (EACCES tells the user how to get access), 0 after success.
  int lastOpenError() const { return lastOpenError_; }

 protected:
  // Opens and configures the device; kOpenOk, kOpenFailed (closed, errno in lastOpenError_) or
  // kOpenHighBaudRefused (closed).
  virtual int DeviceOpen(const std::string& path, bool highBaudRate) = 0;
  virtual void DeviceClose() = 0;
  virtual bool DeviceIsOpen() const = 0;
  // Writes as much as possible within timeoutMs; the count written, or -1 on a system failure.
  virtual long DeviceWrite(const void* bytes, std::size_t count, int timeoutMs) = 0;
  // Waits up to timeoutMs for input; the count read (> 0), 0 on timeout, -1 on a system failure.
  virtual long DeviceRead(void* buffer, std::size_t size, int timeoutMs) = 0;
  virtual bool DeviceDiscardInput() = 0;
  // Drops written bytes that have not left yet; true when there was nothing to drop.
  virtual bool DeviceDiscardOutput() { return true; }
  // Blocks until written bytes have left (best effort).
  virtual void DeviceDrainOutput() {}
  // Waits of DeviceRead and DeviceWrite longer than kCancelCheckMs look at this between slices
  // and end early (as a timeout) when it is set.
  bool CancelRequested() const { return cancelled_.load(); }
  // All pauses of the link go through here, so that a fake port can count them instead.
  virtual void Pause(int ms);

  int lastOpenError_ = 0;

 private:
  // Next input byte: 1, 0 on timeout, -1 on failure.
  int NextByte(unsigned char& byte, int timeoutMs);
  // Writes with the timeout stretched by the line time of what is queued and `count`; bytes
  // written, or -1.
  long WriteCarried(const void* bytes, std::size_t count);

  std::string path_;
  int timeoutMs_ = kDefaultTimeoutMs;
  int waitAfterWriteMs_ = kDefaultWaitAfterWriteMs;
  int repeatCount_ = kDefaultRepeatCount;
  int lineBaud_ = kBaudLow;
  std::chrono::steady_clock::time_point lineFreeAt_{};  // the written bytes have left by then
  std::vector<unsigned char> input_;  // read ahead from the device, consumed from inputPos_
  std::size_t inputPos_ = 0;
  std::atomic<bool> cancelled_{false};
};

}  // namespace zep
