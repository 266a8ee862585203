#pragma once
// Names of the command line's own entries in the string table (resources/strings/cli.tsv).
namespace zep::cli::text {

inline constexpr char kFileExists[] = "cli_file_exists";
inline constexpr char kReplaceQuestion[] = "cli_replace_question";
inline constexpr char kInterrupted[] = "cli_interrupted";
inline constexpr char kPort[] = "cli_port";
inline constexpr char kSaved[] = "cli_saved";
inline constexpr char kExporting[] = "cli_exporting";
inline constexpr char kBadDatasetItem[] = "cli_bad_dataset_item";
inline constexpr char kNoSuchDataset[] = "cli_no_such_dataset";
inline constexpr char kSeparatorIsDecimal[] = "cli_separator_is_decimal";
inline constexpr char kSummaryDevice[] = "cli_summary_device";
inline constexpr char kSummaryDataset[] = "cli_summary_dataset";
inline constexpr char kSummaryDatasetOne[] = "cli_summary_dataset_one";
inline constexpr char kSummaryData[] = "cli_summary_data";
inline constexpr char kSummaryDataOne[] = "cli_summary_data_one";
inline constexpr char kPushNeedsZep[] = "cli_push_needs_zep";
inline constexpr char kArchiveColumns[] = "cli_archive_columns";
inline constexpr char kArchiveCount[] = "cli_archive_count";
inline constexpr char kArchiveBadIds[] = "cli_archive_bad_ids";
inline constexpr char kArchiveBadDate[] = "cli_archive_bad_date";
inline constexpr char kArchiveNoDatasets[] = "cli_archive_no_datasets";
inline constexpr char kArchiveNoReadout[] = "cli_archive_no_readout";
inline constexpr char kArchiveUnparsable[] = "cli_archive_unparsable";
inline constexpr char kArchiveImported[] = "cli_archive_imported";
inline constexpr char kArchiveDeleteQuestion[] = "cli_archive_delete_question";
inline constexpr char kArchiveDeleted[] = "cli_archive_deleted";
inline constexpr char kArchiveSound[] = "cli_archive_sound";
inline constexpr char kArchiveFaults[] = "cli_archive_faults";

}  // namespace zep::cli::text
