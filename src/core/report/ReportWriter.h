#pragma once
// What a report's content is written through: tables, text lines, rows and lines. The layout
// engine implements it; so does the recorded script that the command line hands to its renderer.
#include <string>
#include <string_view>
#include <vector>

#include "base/Drawing.h"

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

  // The measurement report's additions; a writer that does not know them leaves them out.
  // A vector picture at the left margin, its units 0.1 mm; on the next page when it does not fit
  // in the rest of this one, made smaller when it does not fit on a page at all.
  virtual void Picture(const Drawing&) {}
  // An image file (SVG or PNG) fitted into a box of `width` x `height` (0.1 mm), placed as a picture.
  virtual void ImageFile(std::string_view, int, int) {}
  // Starts a section on a new page with `name` as its caption; every further page of the section
  // repeats the name as "<name> (continued)" under the page header. An empty name ends the section.
  virtual void Section(std::string_view name) {
    PageBreak();
    TextLine(rfont::kCaption, name);
  }
  // A table under the caption `caption` (kept with it on one page) of `columns` repeated in as many bands across the page as fit, filled column by column:
  // the first band down to the page's end, then the next band; `cells` holds columns.size() texts a
  // row. With `onePage`, rows are left out evenly (a note says so) so that the table ends on the
  // page it starts on, or on the next when too little of this one is left.
  virtual void BandTable(std::string_view, const std::vector<ReportColumn>&, const std::vector<std::string>&, bool) {}
  // The footer's page text from this string id ("Page %d of %d"); the report's default otherwise.
  virtual void PageNumberFormat(std::string_view) {}

  // Text mode with one font for both.
  void DefineText(int font) { DefineTable({}, font, font); }
  // Text mode with `font` and one cell.
  void TextLine(int font, std::string_view text) {
    DefineText(font);
    WriteCell(0, text);
  }
};

}  // namespace zep
