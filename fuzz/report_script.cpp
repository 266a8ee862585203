// The PDF helper's input: a recorded report. Any text is read or refused whole; what is read lays
// out on a page, and writes back as the same script.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "report/EasyReport.h"
#include "report/ReportScript.h"

namespace {

class FixedMetrics : public zep::ReportTextMetrics {
 public:
  zep::ReportFontMetrics Measure(int font) const override { return {12, 35 + 5 * font}; }
  std::size_t FitBytes(int, std::string_view text, int width) const override {
    return width <= 0 ? 0 : std::min(text.size(), static_cast<std::size_t>(width / 12));
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  zep::ReportScript script;
  if (!script.FromJson(text)) {
    if (script.CallCount() != 0 || !script.title.empty()) std::abort();  // nothing kept
    return 0;
  }
  const std::string json = script.ToJson();
  zep::ReportScript copy;
  copy.title = script.title;
  copy.paper = script.paper;
  script.Replay(copy);
  if (copy.ToJson() != json) std::abort();
  zep::ReportScript again;
  if (!again.FromJson(json) || again.ToJson() != json) std::abort();

  // The helper lays the calls out before it draws them (A4, in 0.1 mm).
  FixedMetrics metrics;
  zep::CEasyReport report;
  report.title = script.title;
  report.Start(metrics, 1900, 2770);
  script.Replay(report);
  report.End();
  if (report.PageCount() < 1) std::abort();
  for (const zep::CElement& e : report.Elements())
    if (e.kind == zep::ElementKind::Picture && e.index >= report.Drawings().size()) std::abort();
  return 0;
}
