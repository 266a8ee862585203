/*
 * Gives the link's messages their string-table entries: most are looked up by number, and the two
 * port-in-use messages by text key.
 */
#pragma once
// Numbers and names of the device link's entries in the string table (resources/strings/link.tsv).
namespace zep::str {

inline constexpr int kConnecting = 143;
inline constexpr int kConnected = 148;
inline constexpr int kDisconnected = 149;
inline constexpr int kSearching = 792;
inline constexpr int kDeviceType = 234;
inline constexpr int kSerialNumber = 235;
inline constexpr int kFirmwareVersion = 236;
inline constexpr int kCalibrationDate = 237;
inline constexpr int kIdNumber = 475;
inline constexpr int kPortOpenFailed = 265;
inline constexpr int kLinkLost = 266;
inline constexpr int kFirmwareTooOld = 267;
inline constexpr int kRemoteSwitchedOff = 268;
inline constexpr int kConnectFailed = 678;
inline constexpr int kHighBaudRefused = 682;
inline constexpr int kNoPortFound = 791;
// Both keys are filled by OpenFailureMessage: kPortInUse with the port path, and kPortInUseBy also
// with the holding process number.
inline constexpr char kPortInUse[] = "link.PortInUse";
inline constexpr char kPortInUseBy[] = "link.PortInUseBy";

}  // namespace zep::str
