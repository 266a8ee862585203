// The configuration as JSON: every text converts or is refused with a message, and what converts
// is written back as JSON that converts to the same file bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "config/ConfigFile.h"
#include "config/ConfigJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  zep::CLibraryDoc doc;
  try {
    zep::ConfigFromJson(doc, text);
  } catch (const zep::ConfigJsonError&) {
    if (doc.IsAnyTableNonEmpty()) __builtin_trap();
    return 0;
  }
  std::string json = zep::ConfigToJson(doc);
  zep::CLibraryDoc again;
  zep::ConfigFromJson(again, json);  // must not throw
  if (zep::WriteConfigBytes(again) != zep::WriteConfigBytes(doc)) __builtin_trap();
  return 0;
}
