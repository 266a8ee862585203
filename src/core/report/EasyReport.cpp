/*
 * Builds a paginated report as a flat list of positioned elements instead of drawing directly.
 * Start measures the fonts through the given metrics and opens the first page. The writing calls
 * append CElements at the running y_ and break pages when the body bottom is reached, and End
 * closes the last page. pageEnds_ holds the element count at each page end, so PageElements can
 * slice one page out for drawing. Column edges in columnX_ are pixels derived from the data font's
 * average character width.
 */
#include "report/EasyReport.h"

#include <algorithm>
#include <filesystem>

#include "app/DateText.h"
#include "app/OleDate.h"
#include "app/Strings.h"
#include "config/Property.h"

namespace zep {

namespace {

// Point sizes of the fonts and the printer resolution whose pixel heights the layout was made for.
constexpr double kFontPoints[rfont::kCount] = {9.0, 4.5, 4.5, 4.5, 4.5};
// Layout sizes are pixels at this resolution: a 9-point font has an em height of 9 * 600 / 72 = 75
// pixels.
constexpr double kDesignDpi = 600.0;
// Wider columns than any page holds only risk overflowing the positions.
constexpr int kMaxColumnChars = 1000;

// Column alignment 1 is centered, 2 and 3 are right-aligned, and any other value is left-aligned.
TextAlign AlignOf(int columnAlign) {
  switch (columnAlign) {
    case 1: return TextAlign::Center;
    case 2:
    case 3: return TextAlign::Right;
    default: return TextAlign::Left;
  }
}

// Length of the UTF-8 character that ends `text`.
std::size_t LastCharLength(std::string_view text) {
  // Steps back over UTF-8 continuation bytes to the lead byte. For the bytes 61 C3 A9, n goes from
  // 3 to 2 and the result is 2. A cut that ends right after a lead byte, as in 61 C3, gives 1.
  std::size_t n = text.size();
  while (n > 0 && (static_cast<unsigned char>(text[n - 1]) & 0xC0) == 0x80) --n;
  return n > 0 ? text.size() - n + 1 : text.size();
}

// The lead byte plus its continuation bytes; empty text gives 0.
std::size_t FirstCharLength(std::string_view text) {
  std::size_t n = 1;
  while (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) ++n;
  return std::min(n, text.size());
}

}  // namespace

// An out-of-range font falls back to the text font.
double ReportFontEmHeight(int font) {
  if (font < 0 || font >= rfont::kCount) font = rfont::kText;
  return kFontPoints[font] * kDesignDpi / 72.0;
}

bool ReportFontBold(int font) { return font == rfont::kCaption; }

// Resets the layout state but not fonts_, metrics_, y_, the page size or the title; Start sets
// those itself.
void CEasyReport::Clear() {
  elements_.clear();
  pageEnds_.clear();
  columns_.clear();
  columnX_.clear();
  pageCount_ = 0;
  headingsPending_ = false;
  headingHeight_ = 0;
  drawings_.clear();
  section_.clear();
  pageNumberFormat_.clear();
  headerNote_.clear();
  keepFrom_ = kNoKeep;
}

// Fonts are measured before the header and StartBody, which use their line heights. The print date
// is formatted once, so every footer shows the same time.
void CEasyReport::Start(const ReportTextMetrics& metrics, int pageWidth, int pageHeight) {
  Clear();
  printDate_ = Substitute(LoadString("report.PrintDate"), {FormatDateTime(OleDate::Now())});
  metrics_ = &metrics;
  for (int f = 0; f < rfont::kCount; ++f) fonts_[f] = metrics.Measure(f);
  breakChar_ = metrics.BreakChar();
  captionFont_ = rfont::kCaption;
  dataFont_ = rfont::kText;
  y_ = kMarginTop;
  pageWidth_ = pageWidth;
  pageHeight_ = pageHeight;
  if (kHeaderHeight > 0) {
    AddHeader();
    y_ += kHeaderHeight;
  }
  StartBody();
}

// On a page opened inside a named section, the section name is repeated in a "continued" line.
// bodyTop_ marks the first body line; y_ > bodyTop_ is how later code tells whether the page
// already has content.
void CEasyReport::StartBody() {
  if (!section_.empty()) {
    const int h = fonts_[rfont::kCaption].lineHeight;
    AddText({kMarginLeft, y_, pageWidth_ - kMarginRight, y_ + h}, rfont::kCaption, TextAlign::Left,
            Substitute(LoadString("report.Continued"), {section_}));
    y_ += h + fonts_[dataFont_].lineHeight / 2;
  }
  bodyTop_ = y_;
}

void CEasyReport::AddHeader() {
  CElement e;
  e.kind = ElementKind::LogoBox;
  e.rect = {kMarginLeft, y_, pageWidth_ - kMarginRight, y_ + kHeaderHeight};
  e.font = rfont::kTitle;
  e.text = title;
  elements_.push_back(std::move(e));
  AddHeaderNote();
}

// The date and the page number share one rectangle, left- and right-aligned. The PageNum element
// carries no text here.
void CEasyReport::AddFooter() {
  const ReportRect rect{kMarginLeft, pageHeight_ - kMarginBottom - kFooterHeight, pageWidth_ - kMarginRight,
                        pageHeight_ - kMarginBottom};
  CElement date;
  date.rect = rect;
  date.font = rfont::kSmall;
  date.bottomLine = true;
  date.text = printDate_;
  elements_.push_back(std::move(date));
  CElement number;
  number.kind = ElementKind::PageNum;
  number.rect = rect;
  number.font = rfont::kSmall;
  number.align = TextAlign::Right;
  number.bottomLine = true;
  elements_.push_back(std::move(number));
}

// The width is 4/5 of the header height scaled by the fixed ratio 463/155, and the box reaches 50
// pixels past the header's right edge. For a height of 155: 124 * 463 / 155 = 370 wide, with its
// bottom 31 above the header bottom.
ReportRect CEasyReport::LogoRect(const ReportRect& header) {
  const int h = header.Height();
  const int w = (4 * h / 5) * 463 / 155;
  return {header.right + 50 - w, header.top, header.right + 50, header.bottom - h / 5};
}

// The title takes the top three fifths of the header.
ReportRect CEasyReport::TitleRect(const ReportRect& header) {
  return {header.left, header.top, header.right, header.bottom - 2 * header.Height() / 5};
}

// columnX_ gets one more entry than there are columns: column i spans columnX_[i] to
// columnX_[i+1]. Widths 20 and 30 with an average character width of 10 give {L, L+200, L+500}.
// Headings wait for the first WriteCell; their height follows the caption with the most lines.
void CEasyReport::DefineTable(const std::vector<ReportColumn>& columns, int captionFont, int dataFont) {
  captionFont_ = Font(captionFont);
  dataFont_ = Font(dataFont);
  columns_ = columns;
  columnX_.clear();
  headingHeight_ = 0;
  headingsPending_ = false;
  if (columns_.empty()) return;
  columnX_.push_back(kMarginLeft);
  int lines = 1;
  for (const ReportColumn& c : columns_) {
    columnX_.push_back(columnX_.back() + std::clamp(c.width, 0, kMaxColumnChars) * fonts_[dataFont_].averageCharWidth);
    lines = std::max(lines, 1 + static_cast<int>(std::count(c.caption.begin(), c.caption.end(), '\n')));
  }
  headingHeight_ = lines * fonts_[captionFont_].lineHeight;
  headingsPending_ = true;
}

// Column 0 or below is the first column. A column past the last one spans from the start of the
// last column to the right margin. Needs columnX_ filled, which WriteCell ensures by checking
// columns_ first.
ReportRect CEasyReport::CellRect(int column) const {
  const int count = static_cast<int>(columns_.size());
  ReportRect r{0, y_, 0, y_ + LineHeight()};
  if (column <= 0) {
    r.left = kMarginLeft;
    r.right = columnX_[1];
  } else if (column < count) {
    r.left = columnX_[static_cast<std::size_t>(column)];
    r.right = columnX_[static_cast<std::size_t>(column) + 1];
  } else {
    r.left = columnX_[static_cast<std::size_t>(count) - 1];
    r.right = pageWidth_ - kMarginRight;
  }
  return r;
}

void CEasyReport::AddText(ReportRect rect, int font, TextAlign align, std::string_view text) {
  CElement e;
  e.rect = rect;
  e.font = font;
  e.align = align;
  e.text.assign(text);
  elements_.push_back(std::move(e));
}

void CEasyReport::WriteHeadings() {
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    const int left = columnX_[i];
    const int right = columnX_[i + 1];
    AddText({left, y_, right, y_ + headingHeight_}, captionFont_, AlignOf(columns_[i].align), columns_[i].caption);
  }
  y_ += headingHeight_;
}

// With no table defined, the text flows as wrapped lines. Otherwise the headings are written
// before the first cell, on a new page if they and one line do not fit. A cell never moves y_; the
// caller's NextRow does.
void CEasyReport::WriteCell(int column, std::string_view text) {
  if (columns_.empty()) {
    WriteTextLines(text);
    return;
  }
  if (headingsPending_) {
    if (pageHeight_ - kFooterHeight - kMarginBottom < LineHeight() + headingHeight_ + y_) NewPage(false);
    WriteHeadings();
    headingsPending_ = false;
  }
  const int count = static_cast<int>(columns_.size());
  // Any out-of-range column is left-aligned.
  const int align = column >= 0 && column < count ? columns_[static_cast<std::size_t>(column)].align : 0;
  AddText(CellRect(column), dataFont_, AlignOf(align), text);
}

// Each line takes as many bytes as fit and cuts at the last break character among them. For "ab
// cd" with four bytes fitting, "ab c" is searched, the cut falls at 2, "ab" is written, and the
// space is dropped before "cd".
void CEasyReport::WriteTextLines(std::string_view text) {
  const int width = pageWidth_ - kMarginRight - kMarginLeft;
  const int lineHeight = LineHeight();
  while (!text.empty()) {
    if (pageHeight_ - kFooterHeight - kMarginBottom < lineHeight + y_) NewPage(false);
    std::size_t take = metrics_ ? metrics_->FitBytes(dataFont_, text, width) : text.size();
    take = std::min(take, text.size());
    if (take < text.size()) {
      const std::size_t brk = text.substr(0, take).rfind(breakChar_);
      if (brk != std::string_view::npos) {
        take = brk;
      } else {
        // A word longer than the line: all fitting characters but the last, at least one.
        if (take > 0) take -= LastCharLength(text.substr(0, take));
        // Taking at least one whole character guarantees the loop advances.
        if (take == 0) take = FirstCharLength(text);
      }
    }
    AddText({kMarginLeft, y_, pageWidth_ - kMarginRight, y_ + lineHeight}, dataFont_, TextAlign::Left,
            text.substr(0, take));
    y_ += lineHeight;
    text.remove_prefix(take);
    if (!text.empty() && text.front() == breakChar_) text.remove_prefix(1);
  }
}

void CEasyReport::NextRow() {
  y_ += LineHeight();
  // When the next line would reach the footer, KeepWithSection gets a first chance to make room;
  // only then does the page break.
  if (pageHeight_ - kMarginBottom < kFooterHeight + LineHeight() + y_) {
    KeepWithSection(LineHeight());
    if (pageHeight_ - kMarginBottom < kFooterHeight + LineHeight() + y_) NewPage(false);
  }
}

// A zero-height rule at the current y_; it does not advance y_.
void CEasyReport::HorizontalLine() {
  CElement e;
  e.kind = ElementKind::Hline;
  e.rect = {kMarginLeft, y_, pageWidth_ - kMarginRight, y_};
  elements_.push_back(std::move(e));
}

// The footer comes before the page end is recorded, so it belongs to the closing page. The new
// page's header and body start apply only when more pages follow.
void CEasyReport::NewPage(bool last) {
  if (last || kFooterHeight > 0) AddFooter();
  pageEnds_.push_back(elements_.size());
  ++pageCount_;
  y_ = kMarginTop;
  if (!last && kHeaderHeight > 0) {
    AddHeader();
    y_ += kHeaderHeight;
  }
  if (!last) StartBody();
}

// Always closes the last page with a footer. Clearing metrics_ makes any later WriteTextLines take
// whole texts.
void CEasyReport::End() {
  AddFooter();
  pageEnds_.push_back(elements_.size());
  ++pageCount_;
  y_ = kMarginTop;
  metrics_ = nullptr;
}

// A page out of range gives an empty span; a page starts where the previous page ended.
std::span<const CElement> CEasyReport::PageElements(int page) const {
  if (page < 0 || static_cast<std::size_t>(page) >= pageEnds_.size()) return {};
  const std::size_t begin = page == 0 ? 0 : pageEnds_[static_cast<std::size_t>(page) - 1];
  const std::size_t end = pageEnds_[static_cast<std::size_t>(page)];
  return std::span<const CElement>(elements_).subspan(begin, end - begin);
}

// Breaks the page only if it already has content, then scales the box down, never up, to the width
// and the remaining height. A box of 2000 by 500 with 1000 pixels of width and room becomes 1000
// by 250, and y_ moves to its bottom.
ReportRect CEasyReport::PlaceBox(int width, int height) {
  const int maxWidth = pageWidth_ - kMarginRight - kMarginLeft;
  width = std::max(width, 1);
  height = std::max(height, 1);
  KeepWithSection(std::min(height, BodyBottom() - bodyTop_));
  if (y_ + height > BodyBottom() && y_ > bodyTop_) NewPage(false);
  // Proportions are kept when the box is made to fit the page.
  const double scale = std::min({1.0, static_cast<double>(maxWidth) / width,
                                 static_cast<double>(std::max(1, BodyBottom() - y_)) / height});
  const ReportRect r{kMarginLeft, y_, kMarginLeft + static_cast<int>(width * scale),
                     y_ + static_cast<int>(height * scale)};
  y_ = r.bottom;
  return r;
}

void CEasyReport::Picture(const Drawing& drawing) {
  CElement e;
  e.kind = ElementKind::Picture;
  // Drawing sizes are rounded to the nearest pixel.
  e.rect = PlaceBox(static_cast<int>(drawing.width + 0.5f), static_cast<int>(drawing.height + 0.5f));
  // The index is taken before the push, so it equals the drawing's position in drawings_.
  e.index = drawings_.size();
  drawings_.push_back(drawing);
  elements_.push_back(std::move(e));
}

void CEasyReport::ImageFile(std::string_view path, int width, int height) {
  CElement e;
  e.kind = ElementKind::Image;
  e.rect = PlaceBox(width, height);
  e.text.assign(path);
  elements_.push_back(std::move(e));
}

// Ends any table and any keep. A section starting below other content needs room for four caption
// lines, or it begins on a new page. Otherwise it gets a rule, and its start is recorded in
// keepFrom_, keepTop_ and keepPage_ for KeepWithSection.
void CEasyReport::Section(std::string_view name) {
  section_.clear();
  columns_.clear();
  headingsPending_ = false;
  EndKeep();
  if (name.empty()) return;
  if (y_ > bodyTop_) {
    // Sections share a page when they fit: a line and a gap part them.
    y_ += LineHeight();
    if (y_ + 4 * fonts_[rfont::kCaption].lineHeight > BodyBottom()) {
      NewPage(false);
    } else {
      HorizontalLine();
      y_ += LineHeight() / 2;
      keepFrom_ = elements_.size();
      keepTop_ = y_;
      keepPage_ = pageCount_;
    }
  }
  DefineText(rfont::kCaption);
  WriteCell(0, name);
  // Set after the name is written, so a page break while writing it shows no "continued" line for
  // this section.
  section_.assign(name);
  y_ += LineHeight() / 2;
}

// Lays rows out side by side in bands across the page. `cells` is row-major; cells beyond the last
// full row are not shown.
void CEasyReport::BandTable(std::string_view caption, const std::vector<ReportColumn>& columns, const std::vector<std::string>& cells,
                            bool onePage) {
  if (columns.empty()) return;
  // Headings are bold and repeat in every band: a column is at least as wide as its heading.
  std::vector<ReportColumn> fitted = columns;
  for (ReportColumn& c : fitted) {
    // A heading wider than its column puts its unit on a second line ("Value\n[dBµV/m]") before
    // it widens the column: narrow bands let more of them across the page.
    if (c.caption.find('\n') == std::string::npos && static_cast<int>(TextLength(c.caption)) + 2 > c.width)
      if (const std::size_t unit = c.caption.rfind(" ["); unit != std::string::npos && unit > 0) c.caption[unit] = '\n';
    std::size_t start = 0;
    for (std::size_t nl = 0; nl != std::string::npos; start = nl + 1) {
      nl = c.caption.find('\n', start);
      const auto line = std::string_view(c.caption).substr(start, nl == std::string::npos ? std::string::npos : nl - start);
      c.width = std::max(c.width, static_cast<int>(TextLength(line)) + 2);
    }
  }
  DefineTable(fitted, rfont::kCaption, rfont::kText);
  // Cleared because BandTable writes the headings itself, once per band.
  headingsPending_ = false;
  const std::size_t perRow = columns.size();
  const std::size_t rows = cells.size() / perRow;
  const int gap = 2 * fonts_[dataFont_].averageCharWidth;
  const int bandWidth = columnX_.back() - columnX_.front();
  const int usable = pageWidth_ - kMarginRight - kMarginLeft;
  // With 1000 pixels usable, a 300-pixel band and a gap of 20: 1020 / 320 = 3 bands. The pitch is
  // (1000 - 300) / 2 = 350, so the last band ends at the right margin.
  const int bands = std::max(1, (usable + gap) / std::max(1, bandWidth + gap));
  const int pitch = bands > 1 ? (usable - bandWidth) / (bands - 1) : 0;
  const int lineHeight = LineHeight();
  int captionHeight = caption.empty() ? 0 : fonts_[rfont::kCaption].lineHeight;
  // Data lines that fit below what is left of the caption and the headings.
  auto linesLeft = [&] { return (BodyBottom() - y_ - headingHeight_ - captionHeight) / lineHeight; };

  std::vector<std::size_t> shown;
  std::size_t step = 1;
  if (onePage) {
    // A table that fits on a page runs on from here; one that must be thinned gets a page of its own,
    // so that what is left of it reads as one table.
    const int pageLines = (BodyBottom() - bodyTop_ - headingHeight_ - captionHeight) / lineHeight - 1;
    const std::size_t pageCapacity = static_cast<std::size_t>(std::max(1, pageLines)) * static_cast<std::size_t>(bands);
    if (rows > pageCapacity) {
      // Thinned to the rest of this page when some lines of it are left: a page of its own for
      // every table would double the paper.
      const int restLines = linesLeft() - 1;
      // Moves to a new page when this page has content but fewer than max(8, pageLines / 5) lines
      // remain.
      if (y_ > bodyTop_ && restLines < std::max(8, pageLines / 5)) NewPage(false);
      const std::size_t capacity = static_cast<std::size_t>(std::max(1, linesLeft() - 1)) * static_cast<std::size_t>(bands);
      // The step is rounded up: 1000 rows with a capacity of 300 give step 4, and 250 rows are
      // shown.
      if (rows > capacity) step = (rows + capacity - 1) / capacity;
    } else if (y_ > bodyTop_) {
      // A table that would run on over the page break with every second row fitting here is
      // thinned by half instead: a continuation page for a few lines of values is paper wasted.
      const std::size_t capacity = static_cast<std::size_t>(std::max(0, linesLeft() - 1)) * static_cast<std::size_t>(bands);
      // For example, a capacity of 40 and 70 rows give step 2, and the 35 rows shown fit here.
      if (rows > capacity && capacity > 0 && rows <= 2 * capacity) step = 2;
    }
  }
  for (std::size_t r = 0; r < rows; r += step) shown.push_back(r);
  {
    // A table short enough for one page goes with the section's first part rather than alone
    // onto a continuation page.
    const std::size_t perBand = (shown.size() + bands - 1) / static_cast<std::size_t>(bands);
    const int height = captionHeight + headingHeight_ + static_cast<int>(perBand) * lineHeight;
    // Asks to keep the whole table with the section if it fits on one page, otherwise the caption,
    // headings and three lines.
    KeepWithSection(height <= BodyBottom() - bodyTop_ ? height : captionHeight + headingHeight_ + 3 * lineHeight);
    EndKeep();
  }
  // The caption stays with the first lines of the table.
  if (linesLeft() < std::min<int>(3, static_cast<int>(shown.size())) && y_ > bodyTop_) NewPage(false);
  if (!caption.empty()) {
    AddText({kMarginLeft, y_, pageWidth_ - kMarginRight, y_ + captionHeight}, rfont::kCaption, TextAlign::Left, caption);
    y_ += captionHeight;
    captionHeight = 0;
  }
  // A note states how many of the rows are shown and the step used.
  if (step > 1) {
    WriteTextLines(Substitute(LoadString("report.ValuesThinned"),
                              {std::to_string(shown.size()), std::to_string(rows), std::to_string(step)}));
  }

  std::size_t next = 0;
  while (next < shown.size()) {
    if (linesLeft() < 1) NewPage(false);
    const std::size_t lines = static_cast<std::size_t>(std::max(1, linesLeft()));
    const std::size_t remaining = shown.size() - next;
    // The last part is spread evenly over the bands instead of filling the first ones.
    const std::size_t perBand = std::min(lines, (remaining + bands - 1) / static_cast<std::size_t>(bands));
    const int top = y_;
    int used = 0;
    for (int b = 0; b < bands && next < shown.size(); ++b) {
      const int dx = b * pitch;
      for (std::size_t c = 0; c < perRow; ++c)
        AddText({columnX_[c] + dx, top, columnX_[c + 1] + dx, top + headingHeight_}, captionFont_,
                AlignOf(fitted[c].align), fitted[c].caption);
      int y = top + headingHeight_;
      for (std::size_t l = 0; l < perBand && next < shown.size(); ++l, ++next, y += lineHeight) {
        const std::size_t row = shown[next];
        for (std::size_t c = 0; c < perRow; ++c)
          AddText({columnX_[c] + dx, y, columnX_[c + 1] + dx, y + lineHeight}, dataFont_, AlignOf(fitted[c].align),
                  cells[row * perRow + c]);
      }
      used = std::max(used, y - top);
    }
    // y_ advances by the tallest band.
    y_ = top + used;
  }
  // Cleared so that later WriteCell calls flow as plain text rather than into this table.
  columns_.clear();
  columnX_.clear();
}

// Page numbers are 1-based; the total is pageCount_, complete only after End.
std::string CEasyReport::PageNumberText(int page) const {
  return Substitute(LoadString(pageNumberFormat_.empty() ? std::string_view("report.PageNumber") : pageNumberFormat_), {std::to_string(page + 1), std::to_string(pageCount_)});
}

bool ReportLogoFits(const std::string& path, std::string* warning) {
  std::error_code ec;
  const auto bytes = std::filesystem::file_size(path, ec);
  // An unreadable size also passes. Only a file above the limit fails, with a warning that states
  // the limit in whole MiB.
  if (ec || bytes <= kMaxReportLogoBytes) return true;  // a missing file simply draws nothing
  if (warning)
    *warning = Substitute(LoadString("report.LogoTooLarge"), {path, std::to_string(kMaxReportLogoBytes / (1024 * 1024))});
  return false;
}

}  // namespace zep
