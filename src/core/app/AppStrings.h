/*
 * Shared string-table ids passed to LoadString. Each value is a key into the table, so changing
 * one changes which text every caller gets.
 */
#pragma once
// Numbers of the string-table entries that several subsystems share (resources/strings/app.tsv).
namespace zep::str {

inline constexpr int kInternalError = 6;
inline constexpr int kCannotOpenFile = 17;
inline constexpr int kAppName = 136;
// ModeTitleStringId answers this and kConfigurationTitle as the mode titles.
inline constexpr int kReadOutTitle = 140;
inline constexpr int kFileNotFound = 194;
inline constexpr int kFileWithoutData = 195;
inline constexpr int kWriteFailed = 335;
inline constexpr int kUnitNames = 501;
inline constexpr int kQuantityNames = 502;
inline constexpr int kConfigurationTitle = 674;
inline constexpr int kDatePattern = 725;
inline constexpr int kTimePattern = 726;
inline constexpr int kDefaultDateFormat = 727;
inline constexpr int kDefaultTimeFormat = 728;

}  // namespace zep::str
