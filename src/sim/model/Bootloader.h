#pragma once
// The instrument's boot loader as it appears on the line after switch-on: it waits for a file-type
// code ("d" firmware, "b" boot loader), answers "C" (CRC-16) or NAK (8-bit sum), receives XMODEM
// blocks of 128 and 1024 bytes, and after EOT reports the programming of its flash in text lines.
#include <cstdint>
#include <deque>
#include <string>

#include "Device.h"
#include "Faults.h"

namespace zep::sim {

class Line;
class CommandLog;

struct BootloaderOptions {
  int powerOnAfterMs = 0;    // the unit is switched on this long after start
  bool checksumMode = false; // ask for the 8-bit sum instead of CRC-16
  std::string imagePath;     // where the received image is written
  int programLineMs = 20;    // pause between two programming lines
};

class Bootloader : public Device {
 public:
  Bootloader(Line& line, CommandLog& log, BootloaderOptions options, FaultSchedule faults, TimePoint start);

  void OnBytes(std::string_view bytes, TimePoint now) override;
  void OnTimer(TimePoint now) override;
  std::optional<TimePoint> NextTimer() const override;

  // CRC-16/XMODEM: polynomial 0x1021, start 0, no reflection.
  static std::uint16_t Crc16(const unsigned char* data, std::size_t size);

 private:
  enum class Phase { Off, WaitingForCode, Receiving, Programming };
  void HandleReceived(TimePoint now);
  // Sends an answer byte, late when the schedule says so.
  void Answer(char byte, TimePoint now, const char* what);
  void FinishTransfer(TimePoint now);
  void Restart();
  bool SaveImage();

  Line& line_;
  CommandLog& log_;
  BootloaderOptions options_;
  FaultSchedule faults_;
  Phase phase_ = Phase::Off;
  TimePoint powerOnAt_;
  char fileType_ = 0;
  bool crcMode_ = true;
  TimePoint lastCodeAnswer_{};
  std::string buffer_;       // bytes of the packet being received
  TimePoint packetStarted_{};
  std::uint8_t expectedBlock_ = 1;
  int blocksReceived_ = 0;
  int naksLeft_ = 0;
  std::string image_;
  struct Pending {
    TimePoint at;
    std::string bytes;
  };
  std::deque<Pending> pending_;  // answers and programming lines waiting for their time
};

}  // namespace zep::sim
