#pragma once
// What a report's content is written through: tables, text lines, rows and lines. The layout
// engine implements it; so does the recorded script that the command line hands to its renderer.
#include <string>
#include <string_view>
#include <vector>

namespace zep {

// Alignment of a column: 0 left, 1 centred, 2 or 3 right (other values count as left).
struct ReportColumn {
  std::string caption;  // may hold "\n" line breaks
  int width = 0;        // in average characters of the data font
  int align = 0;
};

// Font indexes of the report: the title font, the bold caption font, three text fonts.
namespace rfont {
constexpr int kTitle = 0;
constexpr int kCaption = 1;
constexpr int kText = 2;
constexpr int kSmall = 4;
constexpr int kCount = 5;
}  // namespace rfont

class ReportWriter {
 public:
  virtual ~ReportWriter() = default;
  // Begins a table; with no columns, text mode (each cell is written as word-broken text lines).
  virtual void DefineTable(const std::vector<ReportColumn>& columns, int captionFont, int dataFont) = 0;
  virtual void WriteCell(int column, std::string_view text) = 0;
  virtual void NextRow() = 0;
  virtual void HorizontalLine() = 0;
  // Ends the page; what follows starts on the next one.
  virtual void PageBreak() = 0;

  // Text mode with one font for both.
  void DefineText(int font) { DefineTable({}, font, font); }
  // Text mode with `font` and one cell.
  void TextLine(int font, std::string_view text) {
    DefineText(font);
    WriteCell(0, text);
  }
};

}  // namespace zep
