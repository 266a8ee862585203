#pragma once
// The simulator's boot loader behind the fake port, in process: the bytes written go into the same
// loader model zep-sim serves with --bootloader, and its answers and programming lines come back
// as the port's input at the times the model gives them. The unit is switched on when the port is
// opened. FakeLoaderPort stays for the handshakes the model does not play (scripted noise, a
// single lost answer, a programming text cut off).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "support/BufferedLine.h"
#include "support/FakeSerialPort.h"
#include "firmware/XmodemPacket.h"
#include "sim/model/Bootloader.h"
#include "sim/model/Clock.h"
#include "sim/model/CommandLog.h"
#include "support/TempDir.h"

namespace zep::test {

class SimLoaderPort : public FakeSerialPort {
 public:
  // How the loader behaves; read at the first byte written after the port was opened.
  sim::BootloaderOptions options;
  sim::FaultSchedule faults;

  SimLoaderPort() {
    SetBlockingReads(true);
    options.programLineMs = 1;
    options.imagePath = dir_.File("image.bin");
  }

  // The image the loader saved after EOT, its padding removed; empty before.
  std::string Image() const { return ReadWholeFile(options.imagePath); }

  // What the loader was sent, taken apart: file-type codes, packets, EOT, runs of CAN.
  int codeBytes() { return Parse().codeBytes; }
  char lastCode() { return Parse().lastCode; }
  std::vector<std::vector<std::uint8_t>> Packets() { return Parse().packets; }
  bool eotSeen() { return Parse().eot; }
  std::size_t cancelRun() { return Parse().longestCanRun; }

 protected:
  int DeviceOpen(const std::string& path, bool highBaudRate) override {
    const int result = FakeSerialPort::DeviceOpen(path, highBaudRate);
    if (result == kOpenOk) {
      std::lock_guard lock(modelMutex_);
      loader_.reset();
      switchedOnAt_ = sim::Clock::now();
    }
    return result;
  }
  long DeviceWrite(const void* bytes, std::size_t count, int timeoutMs) override {
    const long written = FakeSerialPort::DeviceWrite(bytes, count, timeoutMs);
    if (written > 0) {
      std::string answer;
      {
        std::lock_guard lock(modelMutex_);
        Loader().OnBytes(std::string_view(static_cast<const char*>(bytes), static_cast<std::size_t>(written)),
                         sim::Clock::now());
        answer = line_.Take();
      }
      if (!answer.empty()) Feed(answer);
    }
    return written;
  }
  // Waits no longer than the loader's next timer, so that late answers and programming lines come
  // when the model says.
  long DeviceRead(void* buffer, std::size_t size, int timeoutMs) override {
    const auto deadline = sim::Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      const std::optional<sim::TimePoint> next = RunTimers();
      const auto now = sim::Clock::now();
      const auto until = next ? std::min(*next, deadline) : deadline;
      const auto waitMs = std::chrono::ceil<std::chrono::milliseconds>(std::max(until - now, sim::Clock::duration{}));
      const long n = FakeSerialPort::DeviceRead(buffer, size, static_cast<int>(waitMs.count()));
      if (n != 0 || sim::Clock::now() >= deadline) return n;
    }
  }

 private:
  sim::Bootloader& Loader() {
    if (!loader_) loader_ = std::make_unique<sim::Bootloader>(line_, log_, options, faults, switchedOnAt_);
    return *loader_;
  }
  std::optional<sim::TimePoint> RunTimers() {
    std::string answer;
    std::optional<sim::TimePoint> next;
    {
      std::lock_guard lock(modelMutex_);
      if (!loader_) return std::nullopt;
      const auto now = sim::Clock::now();
      if (auto due = loader_->NextTimer(); due && *due <= now) loader_->OnTimer(now);
      answer = line_.Take();
      next = loader_->NextTimer();
    }
    if (!answer.empty()) Feed(answer);
    return next;
  }

  struct Received {
    int codeBytes = 0;
    char lastCode = 0;
    std::vector<std::vector<std::uint8_t>> packets;
    bool eot = false;
    std::size_t longestCanRun = 0;
  };
  Received Parse() {
    const std::string bytes = Written();
    Received r;
    std::size_t run = 0;
    for (char c : bytes) {
      run = static_cast<std::uint8_t>(c) == xmodem::kCan ? run + 1 : 0;
      r.longestCanRun = std::max(r.longestCanRun, run);
    }
    const std::size_t checkBytes = options.checksumMode ? 1 : 2;
    for (std::size_t i = 0; i < bytes.size();) {
      const auto byte = static_cast<std::uint8_t>(bytes[i]);
      if (r.packets.empty() && (byte == 'd' || byte == 'b')) {
        ++r.codeBytes;
        r.lastCode = static_cast<char>(byte);
      } else if (byte == xmodem::kEot) {
        r.eot = true;
      } else if (byte == xmodem::kSoh || byte == xmodem::kStx) {
        const std::size_t size = 3 + (byte == xmodem::kSoh ? 128 : 1024) + checkBytes;
        if (i + size > bytes.size()) break;
        r.packets.emplace_back(bytes.begin() + static_cast<long>(i), bytes.begin() + static_cast<long>(i + size));
        i += size;
        continue;
      }
      ++i;
    }
    return r;
  }

  TempDir dir_{"zep_loader"};
  std::mutex modelMutex_;
  sim::CommandLog log_;  // never opened: the tests look at what was written and what came back
  BufferedLine line_;
  std::unique_ptr<sim::Bootloader> loader_;
  sim::TimePoint switchedOnAt_{};
};

}  // namespace zep::test
