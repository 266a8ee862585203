#pragma once
// Names of the configuration model's own entries in the string table (resources/strings/config.tsv).
namespace zep::str {

inline constexpr char kUnmappableText[] = "config.UnmappableText";
inline constexpr char kUnmappableTyped[] = "config.UnmappableTyped";

}  // namespace zep::str
