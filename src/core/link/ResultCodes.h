#pragma once
// Result codes of every port primitive and device command. Failures are codes, never exceptions.
#include <string>

namespace zep {

constexpr int kResultOk = 0;
constexpr int kResultIoFailure = -2;   // the system reported a read or write failure
constexpr int kResultTimeout = -3;     // nothing or too little in time, port not open, bad "ERROR?" reply
constexpr int kResultWritten = -4;     // a setting was written and its error status not asked

constexpr int kFirstDeviceError = 401;
constexpr int kLastDeviceError = 421;
constexpr int kErrorTiming = 406;        // repeated by ExecuteWithRepeat
constexpr int kErrorRemoteOff = 412;     // left to the session

// True for the codes the device itself reports (401..421 and any other positive code).
inline bool IsDeviceError(int result) { return result > 0; }

// The message for a device error code; codes without their own text give the internal-error text.
const std::string& DeviceErrorMessage(int code);

}  // namespace zep
