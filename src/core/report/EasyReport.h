#pragma once
// The report layout engine: lays text lines and tables out into pages of positioned elements
// (0.1 mm, y downwards), with a header (title and logo) and a footer (print date, page number).
// Drawing the elements is the front end's job.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "report/ReportMetrics.h"
#include "report/ReportWriter.h"

namespace zep {

struct ReportRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

enum class ElementKind {
  TextBox,  // text in its rectangle
  PageNum,  // a text box whose text is the page number of the page it is drawn on
  Hline,    // a line with the report pen along the rectangle's top
  LogoBox,  // the header: logo at the right, title at the left
  Picture,  // a vector picture (Drawings()[index]) scaled into the rectangle
  Image,    // the image file named by the text, fitted into the rectangle
};

// A logo file (the header's or the cover's) larger than this is left out: it would be read and
// scaled for every report.
inline constexpr std::uintmax_t kMaxReportLogoBytes = 2 * 1024 * 1024;
// False when the file at `path` is too large to be drawn; `warning`, when given, then says so.
bool ReportLogoFits(const std::string& path, std::string* warning = nullptr);

// Horizontal alignment of a text box; footer boxes are single lines at the bottom.
enum class TextAlign { Left, Center, Right };

struct CElement {
  ElementKind kind = ElementKind::TextBox;
  ReportRect rect;
  int font = 0;
  TextAlign align = TextAlign::Left;
  bool bottomLine = false;  // single line, bottom-aligned
  std::string text;
  std::size_t index = 0;  // Picture: its drawing
};

class CEasyReport final : public ReportWriter {
 public:
  static constexpr int kMarginTop = 64, kMarginBottom = 64, kMarginLeft = 64, kMarginRight = 64;
  static constexpr int kHeaderHeight = 300;
  static constexpr int kFooterHeight = 100;
  static constexpr int kPenWidth = 2;

  // The header text; set before Start.
  std::string title;

  // Begins a report on a page of the given printable size; discards the previous one.
  void Start(const ReportTextMetrics& metrics, int pageWidth, int pageHeight);
  // Closes the last page; the metrics are no longer used.
  void End();
  void Clear();

  void DefineTable(const std::vector<ReportColumn>& columns, int captionFont, int dataFont) override;
  void WriteCell(int column, std::string_view text) override;
  void NextRow() override;
  void HorizontalLine() override;
  void PageBreak() override { NewPage(false); }
  void Picture(const Drawing& drawing) override;
  void ImageFile(std::string_view path, int width, int height) override;
  void Section(std::string_view name) override;
  void BandTable(std::string_view caption, const std::vector<ReportColumn>& columns, const std::vector<std::string>& cells, bool onePage) override;
  void Fields(const std::vector<ReportField>& fields, int perRow) override;
  void HeaderNote(std::string_view text) override;
  void PageNumberFormat(std::string_view id) override { pageNumberFormat_.assign(id); }
  void NewPage(bool last);

  int PageCount() const { return pageCount_; }
  int PageWidth() const { return pageWidth_; }
  int PageHeight() const { return pageHeight_; }
  int Y() const { return y_; }
  const std::string& PrintDate() const { return printDate_; }
  // Replaces the footer's date text (reproducible output).
  void SetPrintDate(std::string text) { printDate_ = std::move(text); }
  const ReportFontMetrics& FontMetricsOf(int font) const { return fonts_[Font(font)]; }

  // The elements of a 0-based page, in drawing order; empty outside the report.
  std::span<const CElement> PageElements(int page) const;
  const std::vector<CElement>& Elements() const { return elements_; }
  const std::vector<Drawing>& Drawings() const { return drawings_; }
  // Top of the space below the page header (and the continued section's name) on this page.
  int BodyTop() const { return bodyTop_; }
  int BodyBottom() const { return pageHeight_ - kFooterHeight - kMarginBottom; }
  // "Page: 2 of 5" for the 0-based page.
  std::string PageNumberText(int page) const;

  // The logo's box inside a header rectangle (0.1 mm): it reaches 5 mm past the right edge.
  static ReportRect LogoRect(const ReportRect& header);
  // The title's box inside a header rectangle.
  static ReportRect TitleRect(const ReportRect& header);
  // The header note's box inside a header rectangle: under the title, left of the logo.
  static ReportRect NoteRect(const ReportRect& header);

  // Width (0.1 mm) of `text` in `font`.
  int TextWidth(int font, std::string_view text) const;
  // `text` broken into lines of at most `width` at blanks (a longer word is cut) and at "\n".
  std::vector<std::string> WrapText(int font, std::string_view text, int width) const;

 private:
  static int Font(int font) { return font < 0 || font >= rfont::kCount ? rfont::kText : font; }
  int LineHeight() const { return fonts_[dataFont_].lineHeight; }
  ReportRect CellRect(int column) const;
  void AddHeader();
  void AddFooter();
  void WriteHeadings();
  void WriteTextLines(std::string_view text);
  void AddText(ReportRect rect, int font, TextAlign align, std::string_view text);
  // A box of `width` x `height` at the left margin: on a new page when the rest of this one is too
  // short; scaled down when the page's body is. Answers the box.
  ReportRect PlaceBox(int width, int height);
  void StartBody();
  void AddHeaderNote();
  // Content `height` high is to follow. When it does not fit on this page, the section's first
  // part written so far moves to the next page with it, if both fit there.
  void KeepWithSection(int height);
  void EndKeep() { keepFrom_ = kNoKeep; }
  static constexpr std::size_t kNoKeep = static_cast<std::size_t>(-1);

  const ReportTextMetrics* metrics_ = nullptr;
  int pageWidth_ = 0, pageHeight_ = 0;
  ReportFontMetrics fonts_[rfont::kCount]{};
  char breakChar_ = ' ';
  int captionFont_ = rfont::kCaption, dataFont_ = rfont::kText;
  int y_ = 0;
  int pageCount_ = 0;
  std::vector<CElement> elements_;
  std::vector<std::size_t> pageEnds_;
  std::vector<ReportColumn> columns_;
  std::vector<int> columnX_;
  int headingHeight_ = 0;
  bool headingsPending_ = false;
  std::string printDate_;
  std::vector<Drawing> drawings_;
  std::string section_;
  std::string pageNumberFormat_;
  int bodyTop_ = 0;
  std::string headerNote_;
  // The section's first part: from this element and height on this page.
  std::size_t keepFrom_ = kNoKeep;
  int keepTop_ = 0;
  int keepPage_ = 0;
};

}  // namespace zep
