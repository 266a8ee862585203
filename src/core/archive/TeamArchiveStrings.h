#pragma once
// Names of the team archive's entries in the string table (resources/strings/team_archive.tsv).
namespace zep::text {

inline constexpr char kPgPassword[] = "archive.PgPassword";
inline constexpr char kPgBadLocation[] = "archive.PgBadLocation";
inline constexpr char kPgUnreachable[] = "archive.PgUnreachable";
inline constexpr char kPgReadOnlyUser[] = "archive.PgReadOnlyUser";
inline constexpr char kPgFailed[] = "archive.PgFailed";
inline constexpr char kPgForeign[] = "archive.PgForeign";
inline constexpr char kNoTeamArchive[] = "archive.NoTeamArchive";
inline constexpr char kSyncProgress[] = "archive.SyncProgress";
inline constexpr char kPushed[] = "archive.Pushed";
inline constexpr char kPulled[] = "archive.Pulled";
inline constexpr char kSyncStopped[] = "archive.SyncStopped";
inline constexpr char kReadoutsHeader[] = "archive.ReadoutsHeader";
inline constexpr char kTagged[] = "archive.Tagged";

}  // namespace zep::text
