#pragma once
// The report's fonts and text measurements on a Qt paint device (printer, PDF writer).
#include <QFont>
#include <QFontMetricsF>
#include <array>
#include <vector>

#include "report/ReportMetrics.h"
#include "report/ReportWriter.h"

class QPaintDevice;

namespace zep::gui {

class QtReportMetrics final : public ReportTextMetrics {
 public:
  explicit QtReportMetrics(QPaintDevice* device);

  ReportFontMetrics Measure(int font) const override;
  std::size_t FitBytes(int font, std::string_view text, int width) const override;

  const QFont& Font(int font) const;
  // Width of a single line of text in device pixels.
  double Advance(int font, const QString& text) const;
  // Device pixels per 0.1 mm.
  double Scale() const { return scale_; }

 private:
  QPaintDevice* device_;
  double scale_;
  std::array<QFont, rfont::kCount> fonts_;
  std::vector<QFontMetricsF> fontMetrics_;
};

}  // namespace zep::gui
