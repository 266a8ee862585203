#pragma once
// The text measurements the layout needs, supplied by whoever draws the report. Every length is
// in tenths of a millimetre on the page.
#include <cstddef>
#include <string_view>

namespace zep {

struct ReportFontMetrics {
  int averageCharWidth = 0;
  int lineHeight = 0;  // height plus internal and external leading
};

class ReportTextMetrics {
 public:
  virtual ~ReportTextMetrics() = default;
  virtual ReportFontMetrics Measure(int font) const = 0;
  // Bytes of the longest prefix of the UTF-8 `text` (whole characters) that is at most `width` wide.
  virtual std::size_t FitBytes(int font, std::string_view text, int width) const = 0;
  // The character at which lines are broken.
  virtual char BreakChar() const { return ' '; }
};

// Em height of a report font in 0.1 mm and whether it is bold. The sizes are those the report's
// point sizes take on a 600 dpi printer, fixed so that a page looks the same on every device.
double ReportFontEmHeight(int font);
bool ReportFontBold(int font);

}  // namespace zep
