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
  // Paper size of the rendered pages ("a4", "letter"); empty for the renderer's default.
  std::string paper;

  void DefineTable(const std::vector<ReportColumn>& columns, int captionFont, int dataFont) override;
  void WriteCell(int column, std::string_view text) override;
  void NextRow() override;
  void HorizontalLine() override;
  void PageBreak() override;
  void Picture(const Drawing& drawing) override;
  void ImageFile(std::string_view path, int width, int height) override;
  void Section(std::string_view name) override;
  void BandTable(std::string_view caption, const std::vector<ReportColumn>& columns, const std::vector<std::string>& cells, bool onePage) override;
  void PageNumberFormat(std::string_view id) override;

  // Repeats the recorded calls on another writer.
  void Replay(ReportWriter& out) const;
  std::size_t CallCount() const { return calls_.size(); }

  // A JSON text of the title and the calls; FromJson answers false (and keeps nothing) on a text
  // that is not such a script.
  std::string ToJson() const;
  bool FromJson(std::string_view text);

 private:
  enum class Op : unsigned char { Table, Cell, Row, Line, Page, Picture, Image, Section, Bands, PageFormat };
  struct Call {
    Op op;
    int a = 0, b = 0;  // table: caption and data font; cell: column; image: size; bands: one page
    std::string text;
    std::size_t table = 0;  // index into tables_, drawings_ or bandCells_
  };
  std::vector<Call> calls_;
  std::vector<std::vector<ReportColumn>> tables_;
  std::vector<Drawing> drawings_;
  std::vector<std::vector<std::string>> bandCells_;
};

}  // namespace zep
