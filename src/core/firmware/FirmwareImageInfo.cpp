/*
 * Reports a firmware file's size, loader code and embedded version text. It reads at most the
 * first kFirmwareInfoScanBytes through FirmwareFile and scans them for the first well-formed "V"
 * version.
 */
#include "firmware/FirmwareImageInfo.h"

#include <algorithm>
#include <vector>

#include "firmware/FirmwareFile.h"

namespace zep {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlnum(char c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Digits at `pos` (1 to 3 of them); returns the position after them, or npos.
std::size_t Number(std::string_view s, std::size_t pos) {
  std::size_t end = pos;
  while (end < s.size() && IsDigit(s[end]) && end - pos < 4) ++end;
  return end == pos || end - pos > 3 ? std::string_view::npos : end;
}

}  // namespace

std::string FindVersionText(std::string_view bytes) {
  for (std::size_t v = bytes.find('V'); v != std::string_view::npos; v = bytes.find('V', v + 1)) {
    // A 'V' after a letter or digit, as in "REV1.2.3", belongs to a longer word and is skipped.
    if (v > 0 && IsAlnum(bytes[v - 1])) continue;
    std::size_t pos = v + 1;
    bool ok = true;
    for (int part = 0; part < 3 && ok; ++part) {
      pos = Number(bytes, pos);
      ok = pos != std::string_view::npos;
      if (ok && part < 2) {
        ok = pos < bytes.size() && bytes[pos] == '.';
        ++pos;
      }
    }
    // The text must end at a non-alphanumeric byte or at the end: "V1.5.9 " yields "V1.5.9", while
    // "V1.5.9a" fails and the search moves on to the next 'V'.
    if (ok && (pos >= bytes.size() || !IsAlnum(bytes[pos]))) return std::string(bytes.substr(v, pos - v));
  }
  return {};
}

FirmwareImageInfo DescribeFirmwareImage(const std::string& path) {
  FirmwareImageInfo info;
  info.typeCode = FirmwareFileTypeCode(path);
  FirmwareFile file;
  // An unopenable file still reports its type code, with readable false and size 0.
  if (!file.Open(path)) return info;
  info.readable = true;
  info.size = file.Size();
  std::vector<std::uint8_t> buffer(std::min<std::uint64_t>(info.size, kFirmwareInfoScanBytes));
  std::size_t filled = 0;
  while (filled < buffer.size()) {
    const long n = file.Read(buffer.data() + filled, buffer.size() - filled);
    if (n <= 0) break;
    filled += static_cast<std::size_t>(n);
  }
  info.version = FindVersionText(std::string_view(reinterpret_cast<const char*>(buffer.data()), filled));
  return info;
}

}  // namespace zep
