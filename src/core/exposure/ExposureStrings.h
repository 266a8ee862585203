#pragma once
// Names of the exposure evaluation's entries in the string table (resources/strings/exposure.tsv).
namespace zep::str {

inline constexpr const char* kExposureNotFieldUnit = "exposure.NotFieldUnit";
inline constexpr const char* kExposureNoLimits = "exposure.NoLimits";
inline constexpr const char* kExposureBelowRange = "exposure.BelowRange";
inline constexpr const char* kExposureNoStandard = "exposure.NoStandard";
inline constexpr const char* kExposureUnknownType = "exposure.UnknownType";
inline constexpr const char* kExposureBadLibrary = "exposure.BadLibrary";
inline constexpr const char* kExposureBuiltIn = "exposure.BuiltIn";

}  // namespace zep::str
