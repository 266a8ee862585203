// The settings-file reader must take any bytes, and whatever it reads must survive a write and a
// second read unchanged.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const zep::SettingsData first = zep::ParseSettingsFile(input);
  const zep::SettingsData second = zep::ParseSettingsFile(zep::SerializeSettingsFile(first));
  if (second.damagedLines != 0 || second.values != first.values) std::abort();
  return 0;
}
