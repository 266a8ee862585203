#pragma once
// A report's content recorded as calls, so that it can be laid out later or elsewhere (the command
// line records the report and hands it to the renderer that owns the fonts).
#include <string>
#include <string_view>
#include <vector>

#include "report/ReportWriter.h"

namespace zep {

class ReportScript final : public ReportWriter {
 public:
  std::string title;

  void DefineTable(const std::vector<ReportColumn>& columns, int captionFont, int dataFont) override;
  void WriteCell(int column, std::string_view text) override;
  void NextRow() override;
  void HorizontalLine() override;
  void PageBreak() override;

  // Repeats the recorded calls on another writer.
  void Replay(ReportWriter& out) const;
  std::size_t CallCount() const { return calls_.size(); }

  // A JSON text of the title and the calls; FromJson answers false (and keeps nothing) on a text
  // that is not such a script.
  std::string ToJson() const;
  bool FromJson(std::string_view text);

 private:
  enum class Op : unsigned char { Table, Cell, Row, Line, Page };
  struct Call {
    Op op;
    int a = 0, b = 0;  // table: caption and data font; cell: column
    std::string text;
    std::size_t table = 0;  // index into tables_
  };
  std::vector<Call> calls_;
  std::vector<std::vector<ReportColumn>> tables_;
};

}  // namespace zep
