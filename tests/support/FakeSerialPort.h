#pragma once
// An in-process stand-in for a serial port and the device behind it, for unit tests of everything
// that talks over a SerialPort. Header-only so that other test programs can include it.
//
// Bytes written are recorded; a `Device` callback sees each complete command ("NAME PARAM", the
// leading ";" of names such as ";REMOTE" kept) and returns the bytes the device answers. Bytes can
// also be fed directly. Reads without input end at once with a timeout (no real waiting) unless
// blocking reads are switched on. Pauses are recorded, not slept.
#include <algorithm>
#include <condition_variable>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "link/SerialPort.h"

namespace zep::test {

class FakeSerialPort : public SerialPort {
 public:
  using Device = std::function<std::string(const std::string& path, const std::string& command)>;

  ~FakeSerialPort() override = default;

  // Called when the open port is closed, before it lets go of anything (the code under test may
  // free the object soon after).
  std::function<void()> onClose;

  void SetDevice(Device device) {
    std::lock_guard lock(mutex_);
    device_ = std::move(device);
  }
  void Feed(const std::string& bytes) {
    {
      std::lock_guard lock(mutex_);
      input_ += bytes;
    }
    wake_.notify_all();
  }
  std::string Written() {
    std::lock_guard lock(mutex_);
    return written_;
  }
  std::string TakeWritten() {
    std::lock_guard lock(mutex_);
    std::string out;
    out.swap(written_);
    return out;
  }
  std::vector<std::string> Commands() {
    std::lock_guard lock(mutex_);
    return commands_;
  }
  std::vector<std::string> TakeCommands() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.swap(commands_);
    return out;
  }

  // Faults.
  void SetOpenFailure(std::string path, int error) {
    std::lock_guard lock(mutex_);
    failingPaths_.emplace_back(std::move(path), error);
  }
  void SetRefuseHighBaud(bool refuse) {
    std::lock_guard lock(mutex_);
    refuseHighBaud_ = refuse;
  }
  void FailWrites(bool fail) {
    std::lock_guard lock(mutex_);
    failWrites_ = fail;
  }
  void ShortWrites(bool shortWrites) {
    std::lock_guard lock(mutex_);
    shortWrites_ = shortWrites;
  }
  void FailReads(bool fail) {
    std::lock_guard lock(mutex_);
    failReads_ = fail;
  }
  void FailPurge(bool fail) {
    std::lock_guard lock(mutex_);
    failPurge_ = fail;
  }
  // Reads without input wait (really) for Feed() up to their timeout, for tests with threads.
  void SetBlockingReads(bool blocking) {
    std::lock_guard lock(mutex_);
    blockingReads_ = blocking;
  }
  // At most this many bytes per read call, to cut replies into pieces.
  void SetReadChunk(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    readChunk_ = bytes;
  }

  // What happened.
  struct OpenRecord {
    std::string path;
    bool highBaudRate;
  };
  std::vector<OpenRecord> Opens() {
    std::lock_guard lock(mutex_);
    return opens_;
  }
  int closeCount() {
    std::lock_guard lock(mutex_);
    return closes_;
  }
  std::vector<int> Pauses() {
    std::lock_guard lock(mutex_);
    return pauses_;
  }
  int readTimeouts() {
    std::lock_guard lock(mutex_);
    return readTimeouts_;
  }
  std::vector<int> ReadTimeoutValues() {
    std::lock_guard lock(mutex_);
    return readTimeoutValues_;
  }
  bool highBaudRate() {
    std::lock_guard lock(mutex_);
    return high_;
  }
  // Writes made while an earlier write might still wait in the output queue: no output discard
  // came in between. The fake's line never drains, as with a receiver that is not reading.
  int stackedWrites() {
    std::lock_guard lock(mutex_);
    return stackedWrites_;
  }
  std::string openPath() {
    std::lock_guard lock(mutex_);
    return open_ ? openPath_ : std::string();
  }

 protected:
  int DeviceOpen(const std::string& path, bool highBaudRate) override {
    std::lock_guard lock(mutex_);
    opens_.push_back({path, highBaudRate});
    for (auto& [failing, error] : failingPaths_) {
      if (failing == path || failing == "*") {
        lastOpenError_ = error;
        return kOpenFailed;
      }
    }
    if (highBaudRate && refuseHighBaud_) return kOpenHighBaudRefused;
    open_ = true;
    openPath_ = path;
    high_ = highBaudRate;
    pending_.clear();
    return kOpenOk;
  }
  void DeviceClose() override {
    if (DeviceIsOpen() && onClose) onClose();
    std::lock_guard lock(mutex_);
    if (open_) ++closes_;
    open_ = false;
    input_.clear();
    pending_.clear();
  }
  bool DeviceIsOpen() const override {
    std::lock_guard lock(mutex_);
    return open_;
  }
  long DeviceWrite(const void* bytes, std::size_t count, int) override {
    std::string text(static_cast<const char*>(bytes), count);
    {
      std::lock_guard lock(mutex_);
      if (failWrites_) return -1;
      if (shortWrites_ && count > 0) text.pop_back();
      if (outputQueued_) ++stackedWrites_;
      outputQueued_ = !text.empty();
      written_ += text;
      for (char c : text) {
        if (c == ';' && !pending_.empty()) {
          commands_.push_back(pending_);
          if (device_) input_ += device_(openPath_, pending_);
          pending_.clear();
        } else {
          pending_ += c;
        }
      }
    }
    wake_.notify_all();
    return static_cast<long>(text.size());
  }
  long DeviceRead(void* buffer, std::size_t size, int timeoutMs) override {
    std::unique_lock lock(mutex_);
    if (failReads_) return -1;
    if (input_.empty() && blockingReads_)
      wake_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return !input_.empty() || failReads_; });
    if (failReads_) return -1;
    if (input_.empty()) {
      ++readTimeouts_;
      readTimeoutValues_.push_back(timeoutMs);
      return 0;
    }
    std::size_t n = std::min({size, input_.size(), readChunk_});
    input_.copy(static_cast<char*>(buffer), n);
    input_.erase(0, n);
    return static_cast<long>(n);
  }
  bool DeviceDiscardInput() override {
    std::lock_guard lock(mutex_);
    if (failPurge_) return false;
    input_.clear();
    return true;
  }
  bool DeviceDiscardOutput() override {
    std::lock_guard lock(mutex_);
    if (failPurge_) return false;
    outputQueued_ = false;
    return true;
  }
  void Pause(int ms) override {
    std::lock_guard lock(mutex_);
    pauses_.push_back(ms);
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  Device device_;
  std::string input_;
  std::string written_;
  std::string pending_;
  std::vector<std::string> commands_;
  std::vector<std::pair<std::string, int>> failingPaths_;
  std::vector<OpenRecord> opens_;
  std::vector<int> pauses_;
  std::vector<int> readTimeoutValues_;
  std::string openPath_;
  bool open_ = false;
  bool high_ = false;
  bool refuseHighBaud_ = false;
  bool failWrites_ = false;
  bool shortWrites_ = false;
  bool failReads_ = false;
  bool failPurge_ = false;
  bool blockingReads_ = false;
  std::size_t readChunk_ = static_cast<std::size_t>(-1);
  int closes_ = 0;
  int readTimeouts_ = 0;
  bool outputQueued_ = false;
  int stackedWrites_ = 0;
};

}  // namespace zep::test
