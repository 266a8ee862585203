/*
 * Implements row import from text. Lines come from ReadImportLines or SplitImportText through
 * LineCollector, BuildImportPreview splits them into cells, Resolve checks the dialog's row range
 * and column choice, and CollectImportTokens flattens the chosen cells into the token list an
 * item's ImportRows consumes. ParseImportNumber turns each token into a number with its unit
 * prefix applied. Both line sources share the same line-end, encoding, long-line and line-count
 * rules because both feed LineCollector one byte at a time.
 */
#include "config/TableImport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <locale>
#include <set>

#include "app/Strings.h"
#include "base/Encoding.h"
#include "base/Text.h"
#include "base/TextHelpers.h"
#include "config/ConfigNumbers.h"

namespace zep {
namespace {

// Collects lines as they arrive, with the skip rule for long lines and the line limit.
class LineCollector {
 public:
  explicit LineCollector(size_t maxLines) : maxLines_(maxLines) {}
  // Once maxLines lines are kept, callers stop feeding bytes.
  bool Full() const { return lines_.size() >= maxLines_; }
  void Add(char c) {
    // Lines end with LF, CR LF or a lone CR (old Mac files).
    const bool afterCr = afterCr_;
    afterCr_ = c == '\r';
    if (c == '\r') {
      EndLine();
      return;
    }
    if (c == '\n') {
      if (!afterCr) EndLine();
      return;
    }
    // Bytes beyond the longest line worth keeping are not stored (the line is skipped anyway).
    if (current_.size() <= kImportMaxLineLength * 4) current_.push_back(c);
    // Marks a started line, so Finish keeps a last line that has no line end.
    pending_ = true;
  }
  std::vector<std::string> Finish() {
    // Only a non-empty unterminated tail is added; text ending with a line end adds nothing more.
    if (pending_ && !Full()) EndLine();
    return std::move(lines_);
  }

 private:
  void EndLine() {
    pending_ = false;
    std::string line;
    line.swap(current_);
    // The line as a whole is checked; if it is not valid UTF-8 it is re-read as Windows-1252.
    if (!IsValidUtf8(line)) line = Win1252ToUtf8(line);
    // The length is counted in characters, not bytes; a long line is dropped whole, not truncated,
    // and does not count towards maxLines.
    if (Utf8Length(line) >= kImportMaxLineLength) return;
    if (!Full()) lines_.push_back(std::move(line));
  }

  size_t maxLines_;
  std::vector<std::string> lines_;
  std::string current_;
  bool pending_ = false;
  bool afterCr_ = false;
};


}  // namespace

std::vector<std::string> SplitImportText(std::string_view text, size_t maxLines) {
  LineCollector collector(maxLines);
  for (char c : text) {
    if (collector.Full()) break;
    collector.Add(c);
  }
  return collector.Finish();
}

std::optional<std::vector<std::string>> ReadImportLines(const std::string& path, size_t maxLines) {
  // Only a regular file: a FIFO would block and a device such as /dev/zero never ends. Opened
  // without blocking so that the type is checked before anything waits.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  // A file that cannot be opened gives nothing, as does a non-regular file below.
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  LineCollector collector(maxLines);
  char buffer[65536];
  bool failed = false;
  std::size_t total = 0;
  // The byte limit is checked before each read, so the total can pass kMaxImportFileBytes by less
  // than one buffer.
  while (!collector.Full() && total < kMaxImportFileBytes) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // An interrupted read is retried rather than treated as an error.
    if (n < 0 && errno == EINTR) continue;
    // Zero means end of file and keeps what was read; a negative result is a failure.
    if (n <= 0) {
      failed = n < 0;
      break;
    }
    total += static_cast<std::size_t>(n);
    for (ssize_t i = 0; i < n && !collector.Full(); ++i) collector.Add(buffer[i]);
  }
  ::close(fd);
  // A read error discards every line collected so far.
  if (failed) return std::nullopt;
  return collector.Finish();
}

char SystemListSeparator() {
  char decimal = '.';
  try {
    // std::locale("") throws when the environment names a locale that does not exist; the decimal
    // point then falls back to '.'.
    decimal = std::use_facet<std::numpunct<char>>(std::locale("")).decimal_point();
  } catch (const std::exception&) {
    decimal = '.';
  }
  // The list separator must differ from the decimal symbol: a "," decimal gives ';', anything else
  // gives ','.
  return decimal == ',' ? ';' : ',';
}

char SeparatorChar(ImportSeparator separator) {
  switch (separator) {
    case ImportSeparator::Comma: return ',';
    case ImportSeparator::Semicolon: return ';';
    case ImportSeparator::Tab: return '\t';
    case ImportSeparator::System: break;
  }
  // System and any value outside the listed cases use the locale's separator.
  return SystemListSeparator();
}

ImportPreview BuildImportPreview(const std::vector<std::string>& lines, char separator) {
  ImportPreview preview;
  preview.cells.reserve(lines.size());
  const std::string sep(1, separator);
  for (const auto& line : lines) {
    auto fields = SplitFields(line, sep);
    // Fields past 64 are cut off, so columnCount never exceeds 64.
    if (fields.size() > kImportMaxPreviewColumns) fields.resize(kImportMaxPreviewColumns);
    preview.columnCount = std::max(preview.columnCount, fields.size());
    preview.cells.push_back(std::move(fields));
  }
  return preview;
}

namespace {

struct ResolvedSelection {
  size_t first = 0, last = 0;
  std::vector<size_t> columns;
};

std::optional<ResolvedSelection> Resolve(const ImportSelection& selection, const ImportPreview& preview,
                                         size_t importColumnCount) {
  auto first = ReadInteger(selection.firstRow);
  // If either row text does not parse, both become 0 and the check below rejects the selection.
  auto last = ReadInteger(selection.lastRow);
  long long a = 0, b = 0;
  if (first && last) {
    a = *first;
    b = *last;
  }
  // A reversed range is accepted: first "5", last "2" selects rows 2 to 5.
  if (b < a) std::swap(a, b);
  if (a < 1) return std::nullopt;
  // The preview must have at least as many columns as the item imports, and one column choice must
  // be given for each.
  if (preview.columnCount < importColumnCount || selection.columns.size() < importColumnCount) return std::nullopt;
  ResolvedSelection r;
  std::set<long long> seen;
  for (size_t i = 0; i < importColumnCount; ++i) {
    auto c = ReadInteger(selection.columns[i]);
    // Each choice must be a 1-based column within the preview and not used before; choosing column
    // 2 twice fails on the second.
    if (!c || *c < 1 || static_cast<size_t>(*c) > preview.columnCount || !seen.insert(*c).second) return std::nullopt;
    r.columns.push_back(static_cast<size_t>(*c));
  }
  r.first = static_cast<size_t>(a);
  // The last row is not bounded by the preview here; CollectImportTokens clips it.
  r.last = static_cast<size_t>(b);
  return r;
}

}  // namespace

bool IsImportSelectionValid(const ImportSelection& selection, const ImportPreview& preview, size_t importColumnCount) {
  return Resolve(selection, preview, importColumnCount).has_value();
}

std::vector<std::string> CollectImportTokens(const ImportSelection& selection, const ImportPreview& preview,
                                             size_t importColumnCount) {
  auto r = Resolve(selection, preview, importColumnCount);
  std::vector<std::string> tokens;
  if (!r) return tokens;
  // The range is clipped to the lines present; a first row past the end yields no tokens.
  size_t last = std::min(r->last, preview.cells.size());
  for (size_t line = r->first; line <= last; ++line) {
    const auto& cells = preview.cells[line - 1];
    // Columns are 1-based; a line with fewer cells gives an empty token, so the count stays a
    // multiple of importColumnCount.
    for (size_t c : r->columns) tokens.push_back(c <= cells.size() ? Trim(cells[c - 1]) : std::string());
  }
  return tokens;
}

std::optional<double> ParseImportNumber(std::string_view token, std::string_view unit) {
  std::string text(token);
  double factor = 1;
  // The unit is found case-insensitively and only its first occurrence is removed; a prefix must
  // stand right before it and matches case-sensitively, so "mHz" and "MHz" differ. "2.5 kHz" with
  // unit "Hz" leaves "2.5 " and factor 1e3, giving 2500.
  if (!unit.empty() && text.size() >= unit.size()) {
    for (size_t pos = 0; pos + unit.size() <= text.size(); ++pos) {
      if (!EqualsNoCase(std::string_view(text).substr(pos, unit.size()), unit)) continue;
      text.erase(pos, unit.size());
      static const struct {
        std::string_view prefix;
        double factor;
      } kPrefixes[] = {{"G", 1e9}, {"M", 1e6}, {"k", 1e3}, {"m", 1e-3}, {"\xC2\xB5", 1e-6},
                       {"n", 1e-9}, {"p", 1e-12}, {"f", 1e-15}};
      for (const auto& p : kPrefixes) {
        if (pos >= p.prefix.size() && std::string_view(text).substr(pos - p.prefix.size(), p.prefix.size()) == p.prefix) {
          text.erase(pos - p.prefix.size(), p.prefix.size());
          factor = p.factor;
          break;
        }
      }
      // Only the first place where the unit matches is used, even if the prefix check finds
      // nothing there.
      break;
    }
  }
  // Whatever text is left after removing unit and prefix must be read by ReadNumber, or the token
  // gives nothing.
  auto value = ReadNumber(text);
  if (!value) return std::nullopt;
  return *value * factor;
}

std::string ImportResultMessage(int count) {
  // Only a count of exactly one takes the singular text; zero uses the plural text with "0".
  if (count == 1) return LoadString("config.ImportedOne");
  return Substitute(LoadString("config.ImportedMany"), {std::to_string(count)});
}

}  // namespace zep
