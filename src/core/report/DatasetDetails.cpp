#include "report/DatasetDetails.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/Strings.h"
#include "config/Property.h"
#include "datalog/DatasetTree.h"
#include "datalog/ExportFormat.h"
#include "datalog/ExportRecord.h"

namespace zep {

namespace {

// Column widths come from the texts: at most this many average characters, and a little more than
// a text's length because digits are wider than the average character.
constexpr int kMaxColumnChars = 40;

// Collects the export's lines (up to kMaxDetailLines) as rows of fields.
class DetailSink : public RecordSink {
 public:
  void Text(std::string_view text) override { Cell(text); }
  void Number(std::string_view exportText, CellKind) override { Cell(exportText); }
  void EndLine() override {
    if (lines_++ < kMaxDetailLines) rows.emplace_back();
  }
  int Lines() const { return lines_; }
  std::vector<std::vector<std::string>> rows{{}};

 private:
  void Cell(std::string_view text) {
    if (lines_ < kMaxDetailLines) rows.back().emplace_back(text);
  }
  int lines_ = 0;
};

// One table of rows with columns as wide as their texts.
void WriteBlock(const std::vector<std::vector<std::string>>& rows, std::size_t begin, std::size_t end,
                ReportWriter& out) {
  std::vector<ReportColumn> columns;
  for (std::size_t r = begin; r < end; ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      if (columns.size() <= c) columns.push_back({"", 4, 0});
      const int chars = static_cast<int>(TextLength(rows[r][c]));
      columns[c].width = std::max(columns[c].width, std::min(kMaxColumnChars, chars + chars / 4 + 2));
    }
  if (columns.empty()) return;
  out.DefineTable(columns, rfont::kText, rfont::kText);
  for (std::size_t r = begin; r < end; ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) out.WriteCell(static_cast<int>(c), rows[r][c]);
    out.NextRow();
  }
}

// Blocks of the record (settings, values) are separated by empty lines; each gets its own columns,
// and the empty heading line of its table keeps them apart.
void WriteRows(const std::vector<std::vector<std::string>>& rows, ReportWriter& out) {
  std::size_t begin = 0;
  for (std::size_t r = 0; r <= rows.size(); ++r) {
    if (r < rows.size() && !rows[r].empty()) continue;
    WriteBlock(rows, begin, r, out);
    begin = r + 1;
  }
}

}  // namespace

void WriteDatasetDetails(const CDatasetTree& store, ReportWriter& out) {
  if (store.DeviceCount() == 0) return;
  const ExportFormatParameters params;  // "." and the program's date form, whatever the export uses
  const CDeviceNode& device = *store.DeviceAt(0);
  for (std::size_t i = 0; i < device.DatasetCount(); ++i) {
    const CDatasetNode& node = *device.DatasetAt(i);
    if (!node.Header()) continue;
    out.PageBreak();
    out.TextLine(rfont::kCaption, Substitute(LoadString("report.DatasetDetails"),
                                             {std::to_string(i + 1), node.Header()->DisplayName()}));
    for (std::size_t k = 0; k < node.DataCount(); ++k) {
      out.NextRow();
      out.TextLine(rfont::kCaption, Substitute(LoadString("report.SubDataset"), {std::to_string(k + 1)}));
      DetailSink sink;
      WriteRecordBody(*node.DataAt(k), sink, params);
      if (!sink.rows.empty() && sink.rows.back().empty()) sink.rows.pop_back();
      WriteRows(sink.rows, out);
      if (sink.Lines() > kMaxDetailLines)
        out.TextLine(rfont::kSmall, Substitute(LoadString("report.LinesLeftOut"),
                                               {std::to_string(sink.Lines() - kMaxDetailLines)}));
    }
  }
}

}  // namespace zep
