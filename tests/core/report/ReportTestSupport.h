/*
 * Gives report tests a text measurer whose widths and heights can be worked out by hand, plus a
 * ReportWriter that keeps every call it receives as one short string in `calls`. The report code
 * measures text through StubMetrics and writes through CallLog, so a test can compare the whole
 * output against a list of expected strings.
 */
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
  // The pair is read as character width and line height: font 0 gives {10, 30}, and font 2 gives
  // {10, 50}.
  ReportFontMetrics Measure(int font) const override { return {10, 30 + 10 * font}; }
  std::size_t FitBytes(int, std::string_view text, int width) const override {
    // Only whole 10-wide characters fit, and the font argument is ignored. With width 95 and a
    // 20-byte text this returns min(20, 9) = 9, and a width below 10 gives 0.
    return std::min(text.size(), static_cast<std::size_t>(width / 10));
  }
};

// "T c d|Caption:width:align|...", "C0 text", "R", "L", and one short text per other element.
class CallLog : public ReportWriter {
 public:
  // One entry is added per call, in call order, so the sequence itself can be compared.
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
  // Only the shape count is logged, not what the shapes are.
  void Picture(const Drawing& d) override { calls.push_back("D " + std::to_string(d.shapes.size())); }
  void ImageFile(std::string_view path, int width, int height) override {
    calls.push_back("I " + std::string(path) + " " + std::to_string(width) + "x" + std::to_string(height));
  }
  void Section(std::string_view name) override { calls.push_back("S " + std::string(name)); }
  void BandTable(std::string_view caption, const std::vector<ReportColumn>& columns,
                 const std::vector<std::string>& cells, bool onePage) override {
    // onePage shows as 1 or 0 after the caption. Columns add only their captions, and every cell
    // follows in order.
    std::string s = "B " + std::string(caption) + (onePage ? " 1" : " 0");
    for (const ReportColumn& c : columns) s += "|" + c.caption;
    for (const std::string& c : cells) s += "|" + c;
    calls.push_back(s);
  }
  void Fields(const std::vector<ReportField>& fields, int perRow) override {
    // perRow leads the entry, and each field is then appended as label=value.
    std::string s = "F " + std::to_string(perRow);
    for (const ReportField& f : fields) s += "|" + f.label + "=" + f.value;
    calls.push_back(s);
  }
  void HeaderNote(std::string_view text) override { calls.push_back("H " + std::string(text)); }
  void PageNumberFormat(std::string_view id) override { calls.push_back("N " + std::string(id)); }
};

}  // namespace zep::test
