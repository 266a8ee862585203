#pragma once
// Names of the measurement archive's entries in the string table (resources/strings/archive.tsv).
namespace zep::text {

inline constexpr char kArchiveForeign[] = "archive.Foreign";
inline constexpr char kArchiveNewer[] = "archive.Newer";
inline constexpr char kArchiveOpenFailed[] = "archive.OpenFailed";
inline constexpr char kArchiveNoFile[] = "archive.NoFile";
inline constexpr char kArchiveWriteFailed[] = "archive.WriteFailed";
inline constexpr char kArchiveDiskFull[] = "archive.DiskFull";
inline constexpr char kArchiveReadOnly[] = "archive.ReadOnly";
inline constexpr char kArchiveUnparsable[] = "archive.Unparsable";
inline constexpr char kHistoryNoEntry[] = "archive.HistoryNoEntry";
inline constexpr char kHistoryKeepFailed[] = "archive.HistoryKeepFailed";

}  // namespace zep::text
