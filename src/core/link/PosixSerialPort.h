/*
 * Supplies SerialPort's device hooks over a single POSIX file descriptor. The base class drives
 * opening, timed reads and writes, discards and the drain before closing, and this class keeps
 * only the descriptor. Copying is deleted, so no two objects hold one descriptor.
 */
#pragma once
// A serial port or pseudo-terminal through termios and poll.
#include "link/SerialPort.h"

namespace zep {

class PosixSerialPort : public SerialPort {
 public:
  PosixSerialPort() = default;
  ~PosixSerialPort() override;
  PosixSerialPort(const PosixSerialPort&) = delete;
  PosixSerialPort& operator=(const PosixSerialPort&) = delete;

 protected:
  int DeviceOpen(const std::string& path, bool highBaudRate) override;
  void DeviceClose() override;
  bool DeviceIsOpen() const override { return fd_ >= 0; }
  long DeviceWrite(const void* bytes, std::size_t count, int timeoutMs) override;
  long DeviceRead(void* buffer, std::size_t size, int timeoutMs) override;
  bool DeviceDiscardInput() override;
  bool DeviceDiscardOutput() override;
  void DeviceDrainOutput() override;

 private:
  // -1 while closed; DeviceIsOpen counts any non-negative value as open.
  int fd_ = -1;
};

}  // namespace zep
