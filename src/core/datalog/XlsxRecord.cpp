/*
 * Writes one sub-dataset onto a libxlsxwriter worksheet through the RecordSink interface. Each
 * Text, TextCell or Number call writes one cell at the current row and column and moves one column
 * right, and EndLine starts the next row at column 0. Note records the widest content of each
 * column so that FitColumns can size the columns at the end. Only the first libxlsxwriter error is
 * kept, writing goes on after it, and WriteExcelRecord returns that error.
 */
#include "datalog/XlsxRecord.h"

#include <charconv>

#include "app/Strings.h"
#include "base/Text.h"
#include "datalog/DatasetData.h"
#include "datalog/ExportRecord.h"

namespace zep {

void XlsxSink::Note(std::size_t chars) {
  // widths_ grows on demand; a column that never gets content keeps 0 and FitColumns gives it the
  // default width.
  if (widths_.size() <= col_) widths_.resize(col_ + 1u, 0);
  if (chars > widths_[col_]) widths_[col_] = chars;
}

void XlsxSink::TextCell(std::string_view text, lxw_format* format) {
  // Empty text writes no cell but still advances the column, so the cells that follow stay under
  // their headings.
  if (!text.empty()) {
    buf_.assign(text);
    lxw_error e = worksheet_write_string(sheet_, row_, col_, buf_.c_str(), format);
    if (e != LXW_NO_ERROR && error_ == LXW_NO_ERROR) error_ = e;
    // The width is measured with Utf8Length rather than by the byte size of the text.
    Note(Utf8Length(text));
  }
  ++col_;
}

void XlsxSink::Text(std::string_view text) { TextCell(text, nullptr); }

void XlsxSink::Number(std::string_view exportText, CellKind kind) {
  double value = 0;
  if (!exportText.empty()) {
    buf_.assign(exportText);
    // Commas become points so that "12,5" parses as 12.5; from_chars does not accept a leading
    // '+', so it is skipped below.
    for (char& c : buf_)
      if (c == ',') c = '.';
    const char* first = buf_.data();
    if (*first == '+') ++first;
    // On a parse failure from_chars leaves value at 0, so 0 is written; empty text also writes 0.
    std::from_chars(first, buf_.data() + buf_.size(), value);
    // Integer cells truncate toward zero: 3.9 becomes 3 and -3.9 becomes -3.
    if (kind == CellKind::Integer) value = static_cast<double>(static_cast<long long>(value));
  }
  lxw_error e = worksheet_write_number(sheet_, row_, col_, value, nullptr);
  if (e != LXW_NO_ERROR && error_ == LXW_NO_ERROR) error_ = e;
  Note(exportText.size());
  ++col_;
}

void XlsxSink::EndLine() {
  ++row_;
  col_ = 0;
}

void XlsxSink::Table(std::size_t count, const std::function<void()>& headings,
                     const std::function<void(std::size_t)>& line) {
  // Counts the rows below the heading line: with rowLimit_ 10 and row_ 2 the headings go on row 2
  // and 7 rows remain (3 to 9).
  const std::size_t rowsLeft = row_ + 1 < rowLimit_ ? rowLimit_ - row_ - 1 : 0;
  if (count <= rowsLeft || rowsLeft == 0) {
    RecordSink::Table(count, headings, line);
    return;
  }
  const lxw_col_t first = col_;
  headings();
  const lxw_col_t width = col_ - first;
  // Ceiling division: 20 lines with 7 rows left make 3 blocks.
  const std::size_t blocks = (count + rowsLeft - 1) / rowsLeft;
  for (std::size_t b = 1; b < blocks; ++b) {
    col_ = static_cast<lxw_col_t>(first + b * width);
    headings();
  }
  EndLine();
  for (std::size_t r = 0; r < rowsLeft; ++r) {
    for (std::size_t b = 0; b < blocks && r + b * rowsLeft < count; ++b) {
      col_ = static_cast<lxw_col_t>(first + b * width);
      line(r + b * rowsLeft);
    }
    EndLine();
  }
}

void XlsxSink::FitColumns() {
  for (std::size_t c = 0; c < widths_.size(); ++c) {
    // Adds 1.5 characters of padding and keeps the width between the default width and 255, the
    // largest width Excel allows; 20 characters give 21.5.
    double width = static_cast<double>(widths_[c]) + 1.5;
    if (width < LXW_DEF_COL_WIDTH) width = LXW_DEF_COL_WIDTH;
    if (width > 255) width = 255;
    worksheet_set_column(sheet_, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), width, nullptr);
  }
}

lxw_error WriteExcelRecord(const CDatasetData& data, lxw_worksheet* sheet, lxw_format* bold,
                           const ExportFormatParameters& params, int datasetNo, int subNo) {
  XlsxSink sink(sheet, 0);
  sink.TextCell(LoadString("datalog.ExportIndex"), bold);
  sink.TextCell(std::to_string(datasetNo) + "," + std::to_string(subNo), bold);
  sink.EndLine();
  WriteRecordBody(data, sink, params);
  sink.FitColumns();
  return sink.Error();
}

}  // namespace zep
