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
  void Fields(const std::vector<ReportField>& fields, int perRow) override;
  void HeaderNote(std::string_view text) override;
  void PageNumberFormat(std::string_view id) override;

  // Repeats the recorded calls on another writer.
  void Replay(ReportWriter& out) const;
  std::size_t CallCount() const { return calls_.size(); }

  // A JSON text of the title and the calls; FromJson answers false (and keeps nothing) on a text
  // that is not such a script.
  std::string ToJson() const;
  bool FromJson(std::string_view text);

 private:
  enum class Op : unsigned char {
    Table, Cell, Row, Line, Page, Picture, Image, Section, Bands, Fields, HeaderNote, PageFormat
  };
  struct Call {
    Op op = Op::Row;
    int captionFont = 0, dataFont = 0;  // Table
    int column = 0;                     // Cell
    int width = 0, height = 0;          // Image: its box
    bool onePage = false;               // Bands
    int perRow = 0;                     // Fields
    // Cell: its text; Image: the file; Section: the name; Bands: the caption; HeaderNote: the
    // note; PageFormat: the string id.
    std::string text;
    std::size_t columns = 0;  // Table, Bands: index into tables_
    std::size_t drawing = 0;  // Picture: index into drawings_
    std::size_t cells = 0;    // Bands: index into bandCells_; Fields: index into fields_
  };
  static Call NewCall(Op op) {
    Call c;
    c.op = op;
    return c;
  }
  std::vector<Call> calls_;
  std::vector<std::vector<ReportColumn>> tables_;
  std::vector<Drawing> drawings_;
  std::vector<std::vector<std::string>> bandCells_;
  std::vector<std::vector<ReportField>> fields_;
};

}  // namespace zep
