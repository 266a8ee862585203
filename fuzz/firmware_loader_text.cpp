// The boot loader's programming text: any bytes, cut into lines as the transfer reads them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/TextHelpers.h"
#include "firmware/ProgrammingProgress.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  zep::ProgrammingProgress progress;
  std::size_t start = 0;
  // Using <= lets the piece after the last separator run too; "a\r\nb" gives "a", then an empty
  // piece that is skipped, then "b".
  while (start <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = zep::TrimView(text.substr(start, end - start));
    if (!line.empty()) {
      const int percent = progress.OnLine(line);
      // Any line, known or not, must give a value from 0 to 100 or -1.
      if (percent < -1 || percent > 100) std::abort();
    }
    start = end + 1;
  }
  return 0;
}
