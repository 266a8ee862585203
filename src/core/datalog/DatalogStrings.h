#pragma once
// Numbers of the measurement data's entries in the string table (resources/strings/datalog.tsv).
namespace zep::str {

inline constexpr int kSelectionFirstColumn = 166;  // "Index"; the other column titles follow
inline constexpr int kColumnSub = 167;
inline constexpr int kColumnType = 168;
inline constexpr int kColumnStore = 169;
inline constexpr int kColumnDateTime = 170;
inline constexpr int kColumnComment = 171;
inline constexpr int kNoDatasetsOnDevice = 187;
inline constexpr int kReplaceLoadedDatasets = 463;

}  // namespace zep::str
