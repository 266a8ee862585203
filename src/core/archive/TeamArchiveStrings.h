/*
 * Keys for the team archive's messages, each prefixed "team.", looked up in the string table named
 * above; the message texts live only in that table, so renaming one of these keys means renaming
 * its entry there too.
 */
#pragma once
// Names of the team archive's entries in the string table (resources/strings/team_archive.tsv).
namespace zep::text {

inline constexpr char kPgPassword[] = "team.PgPassword";
inline constexpr char kPgBadLocation[] = "team.PgBadLocation";
inline constexpr char kPgUnreachable[] = "team.PgUnreachable";
inline constexpr char kPgReadOnlyUser[] = "team.PgReadOnlyUser";
inline constexpr char kPgFailed[] = "team.PgFailed";
inline constexpr char kPgForeign[] = "team.PgForeign";
inline constexpr char kNoTeamArchive[] = "team.NoTeamArchive";
inline constexpr char kSyncProgress[] = "team.SyncProgress";
inline constexpr char kPushed[] = "team.Pushed";
inline constexpr char kPulled[] = "team.Pulled";
inline constexpr char kSyncStopped[] = "team.SyncStopped";
inline constexpr char kReadoutsHeader[] = "team.ReadoutsHeader";
inline constexpr char kTagged[] = "team.Tagged";

}  // namespace zep::text
