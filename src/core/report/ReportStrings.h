#pragma once
// Numbers of the reports' entries in the string table (resources/strings/report.tsv).
namespace zep::str {

inline constexpr int kProgramVersionLabel = 611;
inline constexpr int kReadoutReportTitle = 622;
inline constexpr int kReadoutGeneralCaption = 623;
inline constexpr int kReadoutDatasetsCaption = 624;

}  // namespace zep::str
