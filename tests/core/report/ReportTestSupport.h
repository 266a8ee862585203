#pragma once
// A fixed text metrics stub and a writer that logs calls as short texts.
#include <string>
#include <vector>

#include "report/EasyReport.h"
#include "report/ReportWriter.h"

namespace zep::test {

// Every character is 10 wide; fonts differ only in line height (font f: 30 + 10 f).
class StubMetrics : public ReportTextMetrics {
 public:
  ReportFontMetrics Measure(int font) const override { return {10, 30 + 10 * font}; }
  std::size_t FitBytes(int, std::string_view text, int width) const override {
    return std::min(text.size(), static_cast<std::size_t>(width / 10));
  }
};

// "T c d|Caption:width:align|...", "C0 text", "R", "L".
class CallLog : public ReportWriter {
 public:
  std::vector<std::string> calls;
  void DefineTable(const std::vector<ReportColumn>& columns, int captionFont, int dataFont) override {
    std::string s = "T " + std::to_string(captionFont) + " " + std::to_string(dataFont);
    for (const ReportColumn& c : columns)
      s += "|" + c.caption + ":" + std::to_string(c.width) + ":" + std::to_string(c.align);
    calls.push_back(s);
  }
  void WriteCell(int column, std::string_view text) override {
    calls.push_back("C" + std::to_string(column) + " " + std::string(text));
  }
  void NextRow() override { calls.push_back("R"); }
  void HorizontalLine() override { calls.push_back("L"); }
  void PageBreak() override { calls.push_back("P"); }
};

}  // namespace zep::test
