/*
 * Holds the keys of the command line's entries in the string table, as `constexpr` character
 * arrays. The files of `zep::cli` pass them to `LoadString`, for example
 * `LoadString(text::kFileExists)`, to get the text shown to the user. The `ForCount` helper picks
 * between the plural key of a pair and its "One" partner by a number, so a caller never has to
 * write the singular test itself.
 */
#pragma once
// Names of the command line's own entries in the string table (resources/strings/cli.tsv).
namespace zep::cli::text {

inline constexpr char kFileExists[] = "cli.FileExists";
inline constexpr char kReplaceQuestion[] = "cli.ReplaceQuestion";
inline constexpr char kInterrupted[] = "cli.Interrupted";
inline constexpr char kPort[] = "cli.Port";
inline constexpr char kSaved[] = "cli.Saved";
inline constexpr char kExporting[] = "cli.Exporting";
inline constexpr char kBadDatasetItem[] = "cli.BadDatasetItem";
inline constexpr char kNoSuchDataset[] = "cli.NoSuchDataset";
inline constexpr char kSeparatorIsDecimal[] = "cli.SeparatorIsDecimal";
// Each key ending in "One" sits directly after its plural partner, so the pair can be handed to
// `ForCount` as `many` and `one` side by side.
inline constexpr char kSummaryDevice[] = "cli.SummaryDevice";
inline constexpr char kSummaryDataset[] = "cli.SummaryDataset";
inline constexpr char kSummaryDatasetOne[] = "cli.SummaryDatasetOne";
inline constexpr char kSummaryData[] = "cli.SummaryData";
inline constexpr char kSummaryDataOne[] = "cli.SummaryDataOne";
inline constexpr char kPushNeedsZep[] = "cli.PushNeedsZep";
// The archive, exposure, standards and readout keys that follow each share their prefix with the
// command group that prints them.
inline constexpr char kArchiveColumns[] = "cli.ArchiveColumns";
inline constexpr char kArchiveCount[] = "cli.ArchiveCount";
inline constexpr char kArchiveCountOne[] = "cli.ArchiveCountOne";
inline constexpr char kArchiveBadIds[] = "cli.ArchiveBadIds";
inline constexpr char kArchiveBadDate[] = "cli.ArchiveBadDate";
inline constexpr char kArchiveNoDatasets[] = "cli.ArchiveNoDatasets";
inline constexpr char kArchiveNoReadout[] = "cli.ArchiveNoReadout";
inline constexpr char kArchiveUnparsable[] = "cli.ArchiveUnparsable";
inline constexpr char kArchiveUnparsableOne[] = "cli.ArchiveUnparsableOne";
inline constexpr char kArchiveImported[] = "cli.ArchiveImported";
inline constexpr char kArchiveImportedOne[] = "cli.ArchiveImportedOne";
inline constexpr char kArchiveDeleteQuestion[] = "cli.ArchiveDeleteQuestion";
inline constexpr char kArchiveDeleteQuestionOne[] = "cli.ArchiveDeleteQuestionOne";
inline constexpr char kArchiveDeleted[] = "cli.ArchiveDeleted";
inline constexpr char kArchiveDeletedOne[] = "cli.ArchiveDeletedOne";
inline constexpr char kArchiveSound[] = "cli.ArchiveSound";
inline constexpr char kArchiveSoundOne[] = "cli.ArchiveSoundOne";
inline constexpr char kArchiveFaults[] = "cli.ArchiveFaults";
inline constexpr char kExposureBadThreshold[] = "cli.ExposureBadThreshold";
inline constexpr char kExposureBadExtrapolation[] = "cli.ExposureBadExtrapolation";
inline constexpr char kExposureDataset[] = "cli.ExposureDataset";
inline constexpr char kExposureStandardFrom[] = "cli.ExposureStandardFrom";
inline constexpr char kExposureServicesFrom[] = "cli.ExposureServicesFrom";
inline constexpr char kExposureVerdict[] = "cli.ExposureVerdict";
inline constexpr char kExposureOneSource[] = "cli.ExposureOneSource";
inline constexpr char kStandardsColumns[] = "cli.StandardsColumns";
inline constexpr char kStandardsBadFrequency[] = "cli.StandardsBadFrequency";
inline constexpr char kStandardsTable[] = "cli.StandardsTable";
inline constexpr char kStandardsDerived[] = "cli.StandardsDerived";
inline constexpr char kStandardsLimitAt[] = "cli.StandardsLimitAt";
inline constexpr char kStandardsReading[] = "cli.StandardsReading";
inline constexpr char kReadoutData[] = "cli.ReadoutData";
inline constexpr char kReadoutList[] = "cli.ReadoutList";
inline constexpr char kReadoutKept[] = "cli.ReadoutKept";
inline constexpr char kReadoutKeptOne[] = "cli.ReadoutKeptOne";

// The text for `count` things: the "...One" entry for exactly one ("1 dataset", not "1 datasets").
template <typename N>
constexpr const char* ForCount(N count, const char* many, const char* one) {
  // The test is equality with 1, so zero takes the plural form too. For example, `ForCount(1,
  // kArchiveCount, kArchiveCountOne)` gives `kArchiveCountOne`, while counts of 0 or 2 give
  // `kArchiveCount`. Because `N` is a template, signed and unsigned counts both compare without a
  // cast.
  return count == 1 ? one : many;
}

}  // namespace zep::cli::text
