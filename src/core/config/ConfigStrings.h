/*
 * Holds the string-table keys that the configuration model uses for its own messages. Each
 * constant is only the key of an entry, written as "config." plus the constant's name without the
 * k. The shown text comes from the string table at load time, so renaming a key here needs the
 * same change in that table. The group that follows holds the keys used when two configurations
 * are compared. Each key is a constexpr char array, so it can be passed wherever a string_view
 * name is taken without building a string.
 */
#pragma once
// Names of the configuration model's own entries in the string table (resources/strings/config.tsv).
namespace zep::str {

inline constexpr char kUnmappableText[] = "config.UnmappableText";
inline constexpr char kUnmappableTyped[] = "config.UnmappableTyped";

// The comparison of two configurations.
inline constexpr char kDiffItemAntenna[] = "config.DiffItemAntenna";
inline constexpr char kDiffItemCable[] = "config.DiffItemCable";
inline constexpr char kDiffItemStandard[] = "config.DiffItemStandard";
inline constexpr char kDiffItemServiceTable[] = "config.DiffItemServiceTable";
inline constexpr char kDiffItemCellNameTable[] = "config.DiffItemCellNameTable";
inline constexpr char kDiffItemSetup[] = "config.DiffItemSetup";
// Keys from here on are only looked up by name, so a key missing from the table does not fail when
// compiled, only when the text is looked up.
inline constexpr char kDiffAdded[] = "config.DiffAdded";
inline constexpr char kDiffRemoved[] = "config.DiffRemoved";
inline constexpr char kDiffRenamed[] = "config.DiffRenamed";
inline constexpr char kDiffMoved[] = "config.DiffMoved";
inline constexpr char kDiffChanged[] = "config.DiffChanged";
inline constexpr char kDiffProperty[] = "config.DiffProperty";
inline constexpr char kDiffSetupText[] = "config.DiffSetupText";
inline constexpr char kDiffRowChanged[] = "config.DiffRowChanged";
inline constexpr char kDiffRowAdded[] = "config.DiffRowAdded";
inline constexpr char kDiffRowRemoved[] = "config.DiffRowRemoved";
inline constexpr char kDiffRowTableAdded[] = "config.DiffRowTableAdded";
inline constexpr char kDiffRowTableRemoved[] = "config.DiffRowTableRemoved";
inline constexpr char kDiffRowCalibrationPoint[] = "config.DiffRowCalibrationPoint";
inline constexpr char kDiffRowEField[] = "config.DiffRowEField";
inline constexpr char kDiffRowHField[] = "config.DiffRowHField";
inline constexpr char kDiffRowService[] = "config.DiffRowService";
inline constexpr char kDiffRowCell[] = "config.DiffRowCell";
inline constexpr char kDiffCountChanged[] = "config.DiffCountChanged";
inline constexpr char kDiffCountAdded[] = "config.DiffCountAdded";
inline constexpr char kDiffCountRemoved[] = "config.DiffCountRemoved";
inline constexpr char kDiffCountRenamed[] = "config.DiffCountRenamed";
inline constexpr char kDiffCountMoved[] = "config.DiffCountMoved";
inline constexpr char kDiffEqual[] = "config.DiffEqual";
inline constexpr char kDiffTableLine[] = "config.DiffTableLine";

}  // namespace zep::str
