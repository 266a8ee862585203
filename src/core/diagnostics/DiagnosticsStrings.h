#pragma once
// Numbers of the diagnostics' entries in the string table (resources/strings/link.tsv).
namespace zep::str {

inline constexpr int kDiagnosticsParseFailed = 29;
inline constexpr int kDiagnosticsNeedFirmware = 797;

}  // namespace zep::str
