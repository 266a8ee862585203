#pragma once
// Names of the help's entries in the string table (resources/strings/help.tsv).
namespace zep::help::text {

inline constexpr char kUsage[] = "help.Usage";
inline constexpr char kTitle[] = "help.Title";
inline constexpr char kContents[] = "help.Contents";
inline constexpr char kSearch[] = "help.Search";
inline constexpr char kSearchPlaceholder[] = "help.SearchPlaceholder";
inline constexpr char kBack[] = "help.Back";
inline constexpr char kForward[] = "help.Forward";
inline constexpr char kNoMatch[] = "help.NoMatch";
inline constexpr char kMatches[] = "help.Matches";

}  // namespace zep::help::text
