#pragma once
// The worksheet of one exported sub-dataset, on libxlsxwriter.
#include "datalog/RecordSink.h"

#include <xlsxwriter.h>

#include <cstddef>
#include <string>
#include <vector>

namespace zep {

class CDatasetData;
struct ExportFormatParameters;

// Writes fields as cells from a given row on: titles and flags as text cells (never formulas),
// numbers as numbers parsed from their export text ("," read as "."); column widths follow the content.
class XlsxSink : public RecordSink {
 public:
  // `rowLimit` is the sheet's number of rows (smaller only in tests).
  XlsxSink(lxw_worksheet* sheet, lxw_row_t firstRow, lxw_row_t rowLimit = LXW_ROW_MAX)
      : sheet_(sheet), row_(firstRow), rowLimit_(rowLimit) {}
  void Text(std::string_view text) override;
  void Number(std::string_view exportText, CellKind kind) override;
  void EndLine() override;
  // A table longer than the rows left goes on in the next columns to the right, under the same
  // headings, so that no line is lost; rows are still written top to bottom (constant memory).
  void Table(std::size_t count, const std::function<void()>& headings,
             const std::function<void(std::size_t)>& line) override;
  void TextCell(std::string_view text, lxw_format* format);
  // Sets the width of every written column; call once at the end of the sheet.
  void FitColumns();
  lxw_error Error() const { return error_; }

 private:
  void Note(std::size_t chars);
  lxw_worksheet* sheet_;
  lxw_row_t row_;
  lxw_row_t rowLimit_;
  lxw_col_t col_ = 0;
  std::vector<std::size_t> widths_;
  std::string buf_;
  lxw_error error_ = LXW_NO_ERROR;
};

// Fills `sheet` from row 1: "Index" and "D,K" in bold, then the record body.
lxw_error WriteExcelRecord(const CDatasetData& data, lxw_worksheet* sheet, lxw_format* bold,
                           const ExportFormatParameters& params, int datasetNo, int subNo);

}  // namespace zep
