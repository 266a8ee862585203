// The measurement report's elements of the layout engine: label and value fields that wrap, the
// header note, and a section's first part kept together on one page.
#include <algorithm>
#include <iterator>

#include "report/EasyReport.h"

namespace zep {

namespace {

// Byte length of the first UTF-8 character: the lead byte plus the continuation bytes (10xxxxxx)
// after it. A two-byte "é" answers 2; an empty text answers 0.
std::size_t FirstCharBytes(std::string_view text) {
  std::size_t n = 1;
  while (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) ++n;
  return std::min(n, text.size());
}

}  // namespace

// Spans from 2/5 to 1/5 of the height above the bottom and stops 2 mm short of the logo. A 300
// high header gives bottom - 120 to bottom - 60.
ReportRect CEasyReport::NoteRect(const ReportRect& header) {
  const int h = header.Height();
  return {header.left, header.bottom - 2 * h / 5, LogoRect(header).left - 20, header.bottom - h / 5};
}

// Without metrics the width is bytes times the average character width. With metrics it
// binary-searches for the smallest width, up to the page width, at which FitBytes takes the whole
// text; a text wider than the page answers the page width.
int CEasyReport::TextWidth(int font, std::string_view text) const {
  font = Font(font);
  if (!metrics_) return static_cast<int>(text.size()) * fonts_[font].averageCharWidth;
  // The narrowest width that holds the whole text.
  int low = 0, high = std::max(1, pageWidth_);
  if (metrics_->FitBytes(font, text, high) < text.size()) return high;
  while (low < high) {
    const int mid = low + (high - low) / 2;
    if (metrics_->FitBytes(font, text, mid) >= text.size())
      high = mid;
    else
      low = mid + 1;
  }
  return high;
}

// Splits at "\n" first, then gives each line as many bytes as fit (width over the average
// character width when there are no metrics). An empty paragraph or text gives one empty line.
std::vector<std::string> CEasyReport::WrapText(int font, std::string_view text, int width) const {
  font = Font(font);
  std::vector<std::string> lines;
  std::size_t start = 0;
  do {
    const std::size_t nl = text.find('\n', start);
    std::string_view rest = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    // A text ending in "\n" leaves start at its size, so a final empty line follows.
    start = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    if (rest.empty()) lines.emplace_back();
    while (!rest.empty()) {
      std::size_t take = metrics_ ? metrics_->FitBytes(font, rest, width)
                                  : static_cast<std::size_t>(width / std::max(1, fonts_[font].averageCharWidth));
      take = std::min(take, rest.size());
      // A cut line ends at the last blank. Failing that, when nothing fits, it takes one whole
      // character so the loop advances; otherwise it backs up to a UTF-8 character boundary.
      if (take < rest.size()) {
        // Searching one byte past the fit lets a blank right after it count. A blank at 0 is
        // skipped because it would make no progress.
        const std::size_t brk = rest.substr(0, take + 1).rfind(breakChar_);
        if (brk != std::string_view::npos && brk > 0)
          take = brk;
        else if (take == 0)
          take = FirstCharBytes(rest);
        else
          while (take > 0 && (static_cast<unsigned char>(rest[take]) & 0xC0) == 0x80) --take;
      }
      lines.emplace_back(rest.substr(0, take));
      rest.remove_prefix(take);
      if (!rest.empty() && rest.front() == breakChar_) rest.remove_prefix(1);
    }
  } while (start <= text.size());
  return lines;
}

void CEasyReport::Fields(const std::vector<ReportField>& fields, int perRow) {
  DefineText(rfont::kText);
  perRow = std::clamp(perRow, 1, 4);
  const int font = rfont::kText;
  const int charWidth = std::max(1, fonts_[font].averageCharWidth);
  const int gap = 3 * charWidth;
  const int usable = pageWidth_ - kMarginRight - kMarginLeft;
  // With 1800 usable, two per row and a 20 wide character, the gap is 60, each pair 870 wide and
  // the label column at most 435.
  const int pairWidth = (usable - (perRow - 1) * gap) / perRow;
  int labelWidth = 0;
  for (const ReportField& f : fields) labelWidth = std::max(labelWidth, TextWidth(font, f.label + ":"));
  labelWidth = std::min(labelWidth + charWidth, pairWidth / 2);
  const int valueWidth = std::max(charWidth, pairWidth - labelWidth);
  const int lineHeight = LineHeight();
  for (std::size_t i = 0; i < fields.size(); i += static_cast<std::size_t>(perRow)) {
    std::vector<std::vector<std::string>> labels, values;
    std::size_t lines = 1;
    for (std::size_t k = i; k < std::min(fields.size(), i + static_cast<std::size_t>(perRow)); ++k) {
      labels.push_back(WrapText(font, fields[k].label.empty() ? std::string() : fields[k].label + ":", labelWidth));
      values.push_back(WrapText(font, fields[k].value, valueWidth));
      lines = std::max({lines, labels.back().size(), values.back().size()});
    }
    // A row of a few lines stays together; a long text continues on the next page.
    const int rowHeight = static_cast<int>(std::min<std::size_t>(lines, 3)) * lineHeight;
    KeepWithSection(rowHeight);
    // At the body's top a new page would gain nothing.
    if (y_ + rowHeight > BodyBottom() && y_ > bodyTop_) NewPage(false);
    for (std::size_t l = 0; l < lines; ++l) {
      if (y_ + lineHeight > BodyBottom()) NewPage(false);
      for (std::size_t k = 0; k < labels.size(); ++k) {
        const int x = kMarginLeft + static_cast<int>(k) * (pairWidth + gap);
        if (l < labels[k].size())
          AddText({x, y_, x + labelWidth, y_ + lineHeight}, font, TextAlign::Left, labels[k][l]);
        if (l < values[k].size())
          AddText({x + labelWidth, y_, x + pairWidth, y_ + lineHeight}, font, TextAlign::Left, values[k][l]);
      }
      y_ += lineHeight;
    }
  }
}

// Without metrics (before Start or after End) only the text is stored.
void CEasyReport::HeaderNote(std::string_view text) {
  headerNote_.assign(text);
  // The current page's header was drawn already.
  if (metrics_) AddHeaderNote();
}

// A note wider than its box is cut to the bytes that fit beside "...", backed up to a character
// boundary, and "..." is appended.
void CEasyReport::AddHeaderNote() {
  if (headerNote_.empty() || kHeaderHeight <= 0) return;
  const ReportRect header{kMarginLeft, kMarginTop, pageWidth_ - kMarginRight, kMarginTop + kHeaderHeight};
  const ReportRect box = NoteRect(header);
  std::string text = headerNote_;
  if (metrics_ && box.Width() > 0) {
    const std::size_t fit = metrics_->FitBytes(rfont::kText, text, box.Width());
    if (fit < text.size()) {
      std::size_t keep = metrics_->FitBytes(rfont::kText, text, std::max(0, box.Width() - TextWidth(rfont::kText, "...")));
      while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) --keep;
      text = text.substr(0, keep) + "...";
    }
  }
  CElement e;
  e.rect = box;
  e.font = rfont::kText;
  e.bottomLine = true;
  e.text = std::move(text);
  elements_.push_back(std::move(e));
}

// Kept from 1500 with y at 2600 and a new body top of 364, the elements move by -1136 and y
// becomes 1464.
void CEasyReport::KeepWithSection(int height) {
  if (keepFrom_ == kNoKeep) return;
  // A keep ends once its page has passed or its elements are gone.
  if (pageCount_ != keepPage_ || keepFrom_ > elements_.size()) return EndKeep();
  if (y_ + height <= BodyBottom()) return;
  const std::size_t from = keepFrom_;
  const int used = y_ - keepTop_;
  EndKeep();
  // When the part is too tall even for an empty page, it stays and the content breaks as usual.
  if (used + height > BodyBottom() - (kMarginTop + kHeaderHeight)) return;
  // The section starts on the next page: its first part moves there, without a "continued" line.
  std::vector<CElement> moved(std::make_move_iterator(elements_.begin() + static_cast<std::ptrdiff_t>(from)),
                              std::make_move_iterator(elements_.end()));
  elements_.resize(from);
  // Restored after the break so that later breaks still show the section's name.
  std::string section = std::move(section_);
  section_.clear();
  NewPage(false);
  section_ = std::move(section);
  const int dy = y_ - keepTop_;
  for (CElement& e : moved) {
    e.rect.top += dy;
    e.rect.bottom += dy;
    elements_.push_back(std::move(e));
  }
  y_ += used;
}

}  // namespace zep
