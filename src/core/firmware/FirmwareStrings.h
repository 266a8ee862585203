#pragma once
// Numbers of the firmware update's entries in the string table (resources/strings/firmware.tsv).
namespace zep::str {

inline constexpr int kFirmwareUpdated = 5;
inline constexpr int kUnreadableFirmwareFile = 7;
inline constexpr int kOnlyBinaryFiles = 8;
inline constexpr int kNoDeviceResponse = 184;
inline constexpr int kSendFailed = 199;
inline constexpr int kNoLoaderAnswer = 679;

}  // namespace zep::str
