/*
 * Names the keys under which the archive's user messages are looked up in the string table. Each
 * constant's value is the lookup key, not the text shown. Callers pass it to LoadString and fill
 * in the placeholders with Substitute. In ConfigHistory.cpp, kArchiveForeignFile and
 * kArchiveReadOnly get the archive's path, kHistoryNoEntry gets the entry id, and
 * kHistoryKeepFailed gets the reason a keep failed.
 */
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
inline constexpr char kHistoryNotKept[] = "archive.HistoryNotKept";
inline constexpr char kArchiveNoHome[] = "archive.NoHome";
inline constexpr char kArchiveNotWritable[] = "archive.NotWritable";
inline constexpr char kArchiveReadoutNotKept[] = "archive.ReadoutNotKept";
inline constexpr char kArchiveDamaged[] = "archive.Damaged";
inline constexpr char kArchiveReadFailed[] = "archive.ReadFailed";
inline constexpr char kArchiveDeleteFailed[] = "archive.DeleteFailed";
inline constexpr char kArchiveOutputIsArchive[] = "archive.OutputIsArchive";
inline constexpr char kArchiveImportIsArchive[] = "archive.ImportIsArchive";
inline constexpr char kArchiveImportFailed[] = "archive.ImportFailed";
inline constexpr char kArchiveTooLarge[] = "archive.TooLarge";
inline constexpr char kArchiveStoreFailed[] = "archive.StoreFailed";
// Used instead of kArchiveForeign when a configuration history entry cannot be kept in a foreign
// file, so that the message speaks only of the file.
inline constexpr char kArchiveForeignFile[] = "archive.ForeignFile";

}  // namespace zep::text
