#include "report/EasyReport.h"

#include <algorithm>

#include "app/DateText.h"
#include "app/OleDate.h"
#include "app/Strings.h"

namespace zep {

namespace {

// Point sizes of the fonts and the printer resolution whose pixel heights the layout was made for.
constexpr double kFontPoints[rfont::kCount] = {9.0, 4.5, 4.5, 4.5, 4.5};
constexpr double kDesignDpi = 600.0;
// Wider columns than any page holds only risk overflowing the positions.
constexpr int kMaxColumnChars = 1000;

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
  std::size_t n = text.size();
  while (n > 0 && (static_cast<unsigned char>(text[n - 1]) & 0xC0) == 0x80) --n;
  return n > 0 ? text.size() - n + 1 : text.size();
}

std::size_t FirstCharLength(std::string_view text) {
  std::size_t n = 1;
  while (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) ++n;
  return std::min(n, text.size());
}

}  // namespace

double ReportFontEmHeight(int font) {
  if (font < 0 || font >= rfont::kCount) font = rfont::kText;
  return kFontPoints[font] * kDesignDpi / 72.0;
}

bool ReportFontBold(int font) { return font == rfont::kCaption; }

void CEasyReport::Clear() {
  elements_.clear();
  pageEnds_.clear();
  columns_.clear();
  columnX_.clear();
  pageCount_ = 0;
  headingsPending_ = false;
  headingHeight_ = 0;
}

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
}

void CEasyReport::AddHeader() {
  CElement e;
  e.kind = ElementKind::LogoBox;
  e.rect = {kMarginLeft, y_, pageWidth_ - kMarginRight, y_ + kHeaderHeight};
  e.font = rfont::kTitle;
  e.text = title;
  elements_.push_back(std::move(e));
}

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

ReportRect CEasyReport::LogoRect(const ReportRect& header) {
  const int h = header.Height();
  const int w = (4 * h / 5) * 463 / 155;
  return {header.right + 50 - w, header.top, header.right + 50, header.bottom - h / 5};
}

ReportRect CEasyReport::TitleRect(const ReportRect& header) {
  return {header.left, header.top, header.right, header.bottom - 2 * header.Height() / 5};
}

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
  const int align = column >= 0 && column < count ? columns_[static_cast<std::size_t>(column)].align : 0;
  AddText(CellRect(column), dataFont_, AlignOf(align), text);
}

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
  if (pageHeight_ - kMarginBottom < kFooterHeight + LineHeight() + y_) NewPage(false);
}

void CEasyReport::HorizontalLine() {
  CElement e;
  e.kind = ElementKind::Hline;
  e.rect = {kMarginLeft, y_, pageWidth_ - kMarginRight, y_};
  elements_.push_back(std::move(e));
}

void CEasyReport::NewPage(bool last) {
  if (last || kFooterHeight > 0) AddFooter();
  pageEnds_.push_back(elements_.size());
  ++pageCount_;
  y_ = kMarginTop;
  if (!last && kHeaderHeight > 0) {
    AddHeader();
    y_ += kHeaderHeight;
  }
}

void CEasyReport::End() {
  AddFooter();
  pageEnds_.push_back(elements_.size());
  ++pageCount_;
  y_ = kMarginTop;
  metrics_ = nullptr;
}

std::span<const CElement> CEasyReport::PageElements(int page) const {
  if (page < 0 || static_cast<std::size_t>(page) >= pageEnds_.size()) return {};
  const std::size_t begin = page == 0 ? 0 : pageEnds_[static_cast<std::size_t>(page) - 1];
  const std::size_t end = pageEnds_[static_cast<std::size_t>(page)];
  return std::span<const CElement>(elements_).subspan(begin, end - begin);
}

std::string CEasyReport::PageNumberText(int page) const {
  return Substitute(LoadString("report.PageNumber"), {std::to_string(page + 1), std::to_string(pageCount_)});
}

}  // namespace zep
