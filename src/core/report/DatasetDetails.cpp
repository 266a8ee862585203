#include "report/DatasetDetails.h"

#include "app/Strings.h"
#include "datalog/DatasetStore.h"
#include "datalog/ExportFormat.h"
#include "datalog/ExportRecord.h"

namespace zep {

namespace {

constexpr int kColumns = 6;
constexpr int kColumnWidth = 18;

// Writes the export's lines as table rows, one field a column.
class DetailSink : public RecordSink {
 public:
  explicit DetailSink(ReportWriter& out) : out_(out) {}
  void Text(std::string_view text) override { Cell(text); }
  void Number(std::string_view exportText, CellKind) override { Cell(exportText); }
  void EndLine() override {
    if (lines_++ < kMaxDetailLines) out_.NextRow();
    column_ = 0;
  }
  int Lines() const { return lines_; }

 private:
  void Cell(std::string_view text) {
    if (lines_ < kMaxDetailLines) out_.WriteCell(column_, text);
    ++column_;
  }
  ReportWriter& out_;
  int lines_ = 0;
  int column_ = 0;
};

}  // namespace

void WriteDatasetDetails(const CDatasetTree& store, ReportWriter& out) {
  if (store.DeviceCount() == 0) return;
  const ExportFormatParameters params;  // "." and the program's date form, whatever the export uses
  const std::vector<ReportColumn> columns(kColumns, ReportColumn{"", kColumnWidth, 0});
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
      out.DefineTable(columns, rfont::kText, rfont::kText);
      DetailSink sink(out);
      WriteRecordBody(*node.DataAt(k), sink, params);
      if (sink.Lines() > kMaxDetailLines)
        out.TextLine(rfont::kSmall, Substitute(LoadString("report.LinesLeftOut"),
                                               {std::to_string(sink.Lines() - kMaxDetailLines)}));
    }
  }
}

}  // namespace zep
