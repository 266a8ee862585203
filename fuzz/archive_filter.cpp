// The archive's filter field and its id lists ("all", "1,3-5"), typed by the user in the window and
// on the command line. The first byte chooses which; ids are whole, in range and in the order given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "archive/MeasurementArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] % 2 == 0) {
    const zep::ArchiveFilter filter = zep::ParseArchiveFilter(text);
    for (const auto& word : filter.words)
      if (word.empty()) std::abort();
    if (filter.typeMask < 0 || filter.readoutId < 0) std::abort();
    return 0;
  }
  std::vector<std::int64_t> ids;
  bool all = false;
  if (!zep::ParseArchiveIds(text, ids, all)) return 0;
  if (all && !ids.empty()) std::abort();
  for (const std::int64_t id : ids)
    if (id < 1) std::abort();
  return 0;
}
