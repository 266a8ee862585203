/*
 * Parses the version text that the FirmwareVersion checks compare, as three non-negative numbers.
 */
#include "Firmware.h"

#include <cctype>
#include <charconv>

namespace zep::sim {

std::optional<FirmwareVersion> FirmwareVersion::Parse(std::string_view text) {
  // One leading letter is dropped, so "V1.5.9" gives 1, 5, 9. The texts "1.5", "1.5.9x" and
  // "1.-5.9" are refused.
  if (!text.empty() && std::isalpha(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  FirmwareVersion v;
  int* parts[3] = {&v.major, &v.minor, &v.build};
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (int i = 0; i < 3; ++i) {
    auto [next, ec] = std::from_chars(p, end, *parts[i]);
    if (ec != std::errc() || *parts[i] < 0) return std::nullopt;
    p = next;
    if (i < 2) {
      if (p == end || *p != '.') return std::nullopt;
      ++p;
    }
  }
  if (p != end) return std::nullopt;
  return v;
}

}  // namespace zep::sim
