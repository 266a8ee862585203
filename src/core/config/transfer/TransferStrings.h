#pragma once
// Names of the configuration transfer's entries in the string table (resources/strings/transfer.tsv).
namespace zep::text {

inline constexpr char kOverwriteWarning[] = "transfer.OverwriteWarning";
inline constexpr char kBackupStep[] = "transfer.BackupStep";
inline constexpr char kBackupFailed[] = "transfer.BackupFailed";
inline constexpr char kBackupNotKept[] = "transfer.BackupNotKept";
inline constexpr char kSentNotKept[] = "transfer.SentNotKept";
inline constexpr char kBackupKept[] = "transfer.BackupKept";
inline constexpr char kPartialSend[] = "transfer.PartialSend";

}  // namespace zep::text
