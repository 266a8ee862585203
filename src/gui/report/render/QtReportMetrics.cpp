#include "gui/report/render/QtReportMetrics.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <vector>

namespace zep::gui {

namespace {

// Average character width of Arial as a share of its em. Substitutes that are wider are condensed to
// it, so that columns sized in characters keep their place on the page.
constexpr double kArialAverageWidth = 904.0 / 2048.0;

QFont MakeFont(int font, QPaintDevice* device) {
  QFont f(QStringLiteral("Arial"));
  f.setFamilies(QStringList{QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                             QStringLiteral("Helvetica")});
  f.setStyleHint(QFont::SansSerif);
  // No ligatures: the PDF text must read back letter for letter ("Configuration", not a "fi" glyph).
  f.setStyleStrategy(QFont::PreferNoShaping);
  f.setBold(ReportFontBold(font));
  // Point sizes count against the device's resolution: ems of ReportFontEmHeight tenths of a mm.
  f.setPointSizeF(ReportFontEmHeight(font) / 254.0 * 72.0);
  const QFontMetricsF fm(f, device);
  const double em = ReportFontEmHeight(font) * device->logicalDpiY() / 254.0;
  const double ratio = fm.averageCharWidth() / em;
  if (ratio > kArialAverageWidth * 1.03) f.setStretch(static_cast<int>(std::lround(100.0 * kArialAverageWidth / ratio)));
  return f;
}

}  // namespace

QtReportMetrics::QtReportMetrics(QPaintDevice* device)
    : device_(device), scale_(device->logicalDpiX() / 254.0) {
  for (int f = 0; f < rfont::kCount; ++f) {
    fonts_[static_cast<std::size_t>(f)] = MakeFont(f, device);
    fontMetrics_.emplace_back(fonts_[static_cast<std::size_t>(f)], device);
  }
}

double QtReportMetrics::Advance(int font, const QString& text) const {
  if (font < 0 || font >= rfont::kCount) font = rfont::kText;
  return fontMetrics_[static_cast<std::size_t>(font)].horizontalAdvance(text);
}

const QFont& QtReportMetrics::Font(int font) const {
  if (font < 0 || font >= rfont::kCount) font = rfont::kText;
  return fonts_[static_cast<std::size_t>(font)];
}

ReportFontMetrics QtReportMetrics::Measure(int font) const {
  const QFontMetricsF fm(Font(font), device_);
  const double em = ReportFontEmHeight(font) * scale_;
  const double internalLeading = std::max(0.0, fm.height() - em);
  ReportFontMetrics m;
  m.averageCharWidth = static_cast<int>(std::lround(fm.averageCharWidth() / scale_));
  m.lineHeight = static_cast<int>(std::lround((fm.height() + internalLeading + fm.leading()) / scale_));
  return m;
}

std::size_t QtReportMetrics::FitBytes(int font, std::string_view text, int width) const {
  const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  // UTF-16 and UTF-8 offsets of every character end.
  std::vector<std::pair<qsizetype, std::size_t>> ends;
  std::size_t bytes = 0;
  for (qsizetype i = 0; i < s.size();) {
    char32_t c = s[i].unicode();
    qsizetype units = 1;
    if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
      c = QChar::surrogateToUcs4(s[i], s[i + 1]);
      units = 2;
    }
    i += units;
    bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    ends.emplace_back(i, std::min(bytes, text.size()));
  }
  if (font < 0 || font >= rfont::kCount) font = rfont::kText;
  const QFontMetricsF& fm = fontMetrics_[static_cast<std::size_t>(font)];
  const double limit = width * scale_;
  std::size_t lo = 0, hi = ends.size();  // the answer lies in [lo, hi] characters
  while (lo < hi) {
    const std::size_t mid = (lo + hi + 1) / 2;
    if (fm.horizontalAdvance(s.left(ends[mid - 1].first)) <= limit) lo = mid;
    else hi = mid - 1;
  }
  return lo == 0 ? 0 : ends[lo - 1].second;
}

}  // namespace zep::gui
