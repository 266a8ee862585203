// The measurement report's cover file (`zep report --cover FILE`): any text is taken or refused with
// a reason, and a refused one leaves the cover as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "report/MeasurementReport.h"

namespace {

bool Same(const zep::ReportCover& a, const zep::ReportCover& b) {
  return a.company == b.company && a.project == b.project && a.site == b.site && a.address == b.address &&
         a.operatorName == b.operatorName && a.remarks == b.remarks && a.logo == b.logo;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  zep::ReportCover before;
  before.company = "Company";
  before.remarks = "Remarks";
  zep::ReportCover cover = before;
  std::string error;
  if (!zep::ParseReportCover(text, cover, error)) {
    if (error.empty() || !Same(cover, before)) std::abort();
    return 0;
  }
  // Reading the same file again changes nothing more.
  zep::ReportCover twice = cover;
  std::string again;
  if (!zep::ParseReportCover(text, twice, again) || !Same(twice, cover)) std::abort();
  return 0;
}
