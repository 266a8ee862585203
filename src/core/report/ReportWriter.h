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

// A label and its value.
struct ReportField {
  std::string label;
  std::string value;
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

  // The measurement report's elements. Each writer must lay every one of them out: one left out
  // would drop content without a word.
  // A vector picture at the left margin, its units 0.1 mm; on the next page when it does not fit
  // in the rest of this one, made smaller when it does not fit on a page at all.
  virtual void Picture(const Drawing& drawing) = 0;
  // An image file (SVG or PNG) fitted into a box of `width` x `height` (0.1 mm), placed as a picture.
  virtual void ImageFile(std::string_view path, int width, int height) = 0;
  // Starts a section with `name` as its caption: on this page when its first part (the fields, the
  // tables and the picture that follow, up to the first band table) fits in what is left of it,
  // else on the next. Every further page of the section repeats the name as "<name> (continued)"
  // under the page header. An empty name ends the section.
  virtual void Section(std::string_view name) = 0;
  // A table under the caption `caption` (kept with it on one page) of `columns` repeated in as many
  // bands across the page as fit, filled column by column: the first band down to the page's end,
  // then the next band; `cells` holds columns.size() texts a row. With `onePage`, rows are left out
  // evenly (a note says so) so that the table ends on the page it starts on, or on the next when
  // too little of this one is left (fewer than 8 lines, or than a fifth of a page); a table that
  // fits a page runs on over the page break, unless every second row fits in what is left of this
  // one: then it is halved (a note says so). A heading wider than its column puts its unit
  // ("[dBµV/m]") on a second line before it widens the column.
  virtual void BandTable(std::string_view caption, const std::vector<ReportColumn>& columns,
                         const std::vector<std::string>& cells, bool onePage) = 0;
  // Labels and their values, `perRow` pairs across the page; the label column is as wide as its
  // longest label, and a value wraps within its column onto further lines (and pages).
  virtual void Fields(const std::vector<ReportField>& fields, int perRow) = 0;
  // A line under the title in the header of this and every further page.
  virtual void HeaderNote(std::string_view text) = 0;
  // The footer's page text from this string id ("Page %d of %d"); the report's default otherwise.
  virtual void PageNumberFormat(std::string_view id) = 0;

  // Text mode with one font for both.
  void DefineText(int font) { DefineTable({}, font, font); }
  // Text mode with `font` and one cell.
  void TextLine(int font, std::string_view text) {
    DefineText(font);
    WriteCell(0, text);
  }
};

}  // namespace zep
