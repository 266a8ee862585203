#pragma once
// What the transfer worker tells the front end, in order. The wizard's transfer page and the CLI
// only show these; they never look at the port.
#include <cstdint>

namespace zep {

enum class FirmwareNotification : int {
  kCountdown = 0,         // value: seconds left to switch the device on
  kNoDevice = 1,          // no loader answered (str::kNoLoaderAnswer shown): close the ports, pick the file again
  kDeviceFound = 2,       // the loader answered: the transfer starts
  kEstimate = 3,          // value: minutes * 65536 + seconds (EstimateMinutes/EstimateSeconds)
  kTransferProgress = 4,  // value: percent of the file sent
  kTransferDone = 5,      // the loader has the whole file: programming starts
  kProgramProgress = 6,   // value: programming percent
  kSuccess = 7,           // the device is programmed
  kFailure = 8,           // a message was shown; the update ended
};

// True for the notifications after which the worker has ended.
constexpr bool IsFinalNotification(FirmwareNotification n) {
  return n == FirmwareNotification::kNoDevice || n == FirmwareNotification::kSuccess ||
         n == FirmwareNotification::kFailure;
}

}  // namespace zep
