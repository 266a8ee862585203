#pragma once
// Command keywords of the link and the session. Each keyword exists once in the program; the
// subsystems that send other commands keep theirs beside their code.
namespace zep::kw {

inline constexpr char kRemote[] = ";REMOTE";        // ON / OFF
inline constexpr char kRemoteQuery[] = "REMOTE?";
inline constexpr char kMode[] = "MODE";
inline constexpr char kModeQuery[] = "MODE?";
inline constexpr char kServiceTableSelection[] = "CT_SRV_SEL?";
inline constexpr char kDeviceInfo[] = "DEV_INFO?";
inline constexpr char kDeviceId[] = "DEV_ID?";
inline constexpr char kMeasRunQuery[] = "MEAS_RUN?";
inline constexpr char kMeasRun[] = "MEAS_RUN";      // START / STOP
inline constexpr char kBaud[] = ";BAUD";            // LOW / HIGH
inline constexpr char kErrorQuery[] = "ERROR?";
inline constexpr char kDeviceDiagnostics[] = "DEV_DIAG?";

// Parameters and replies.
inline constexpr char kOn[] = "ON";
inline constexpr char kOff[] = "OFF";
inline constexpr char kStart[] = "START";
inline constexpr char kStop[] = "STOP";
inline constexpr char kLow[] = "LOW";
inline constexpr char kHigh[] = "HIGH";
inline constexpr char kModeSafety[] = "SAFETY";
inline constexpr char kModeTime[] = "TIME";
inline constexpr char kModeSpectrum[] = "SPECTRUM";
inline constexpr char kNoServiceTableSelected[] = "20,noData,";

}  // namespace zep::kw
