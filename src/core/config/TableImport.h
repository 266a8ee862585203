#pragma once
// Row import from delimited text files: reading the lines, splitting them for the preview, the
// choice of rows and columns, and the numbers with unit suffixes.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zep {

constexpr size_t kImportMaxLineLength = 4096;  // lines this long or longer are skipped
constexpr size_t kImportMaxPreviewColumns = 64;

// Reads the lines of an import file: lines of 4096 characters or more are skipped, reading stops
// after `maxLines` kept lines. Nothing when the file cannot be opened or read. Text that is not
// valid UTF-8 is read as Windows-1252. Only a regular file is read, and of it at most
// kMaxImportFileBytes.
constexpr size_t kMaxImportFileBytes = 64u << 20;
std::optional<std::vector<std::string>> ReadImportLines(const std::string& path, size_t maxLines);
// The same rules on text already in memory.
std::vector<std::string> SplitImportText(std::string_view text, size_t maxLines);

// The separator choices of the import dialog.
enum class ImportSeparator { System = 0, Comma = 1, Semicolon = 2, Tab = 3 };
// The system list separator: ";" when the locale's decimal symbol is ",", else ",".
char SystemListSeparator();
char SeparatorChar(ImportSeparator separator);

// The preview: one row of fields per line, split at every separator character.
struct ImportPreview {
  std::vector<std::vector<std::string>> cells;
  size_t columnCount = 0;  // the most fields of a line, at most 64
};
ImportPreview BuildImportPreview(const std::vector<std::string>& lines, char separator);

// The row range and columns chosen in the dialog (texts as typed).
struct ImportSelection {
  std::string firstRow = "1";
  std::string lastRow;
  std::vector<std::string> columns;  // one per import column of the item
};

// The dialog's rule for enabling OK.
bool IsImportSelectionValid(const ImportSelection& selection, const ImportPreview& preview,
                            size_t importColumnCount);
// The flat token list for ImportRows: per line in the range, the trimmed cells of the chosen
// columns in order (a missing cell gives an empty token). Nothing when the selection is invalid.
std::vector<std::string> CollectImportTokens(const ImportSelection& selection, const ImportPreview& preview,
                                             size_t importColumnCount);

// A number with an optional unit and prefix ("100 MHz", "2.5dB", "1GV/m"); nothing when the
// remaining text is not a number. An empty unit means a plain number.
std::optional<double> ParseImportNumber(std::string_view token, std::string_view unit);

// "There was 1 table element imported and added." / "There were %d ..." for the count.
std::string ImportResultMessage(int count);

}  // namespace zep
