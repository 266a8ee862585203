#pragma once
// Identity of the connected device, filled by the connect sequence and kept after the disconnect.
#include <cstddef>
#include <string>
#include <string_view>

#include "base/OleDate.h"

namespace zep {

// Device texts longer than this are cut: no field of a real device comes near it.
constexpr std::size_t kMaxDeviceTextBytes = 256;
// A text field of a device reply as kept and shown: trimmed, cut to kMaxDeviceTextBytes, control
// characters escaped.
std::string DeviceText(std::string_view text);

struct DeviceInfo {
  std::string info0;
  std::string deviceType;
  std::string info2;
  std::string serialNumber;
  std::string info4;
  OleDate calibrationDate;          // null when the field could not be read as DD.MM.YY
  std::string calibrationDateText;  // FormatDate of it, or the raw field
  std::string firmwareVersion;      // "V1.5.7": a letter, then major.minor.build
  std::string deviceId;             // the "DEV_ID?" reply

  // Reads a "DEV_INFO?" reply (fields split at "," and CR, each trimmed; at most 7). Fails, and
  // keeps the record unchanged, when field 6 is missing or is no readable version.
  bool ParseDeviceInfo(std::string_view reply);
  void SetDeviceId(std::string_view reply);

  // Major, minor and build of the firmware version, its first character skipped.
  bool GetVersionNumbers(int& major, int& minor, int& build) const;
  // True when the version cannot be read or is below 1.4.0.
  bool IsFirmwareTooOld() const;
  bool HasFirmwareAtLeast(int major, int minor) const;
};

}  // namespace zep
