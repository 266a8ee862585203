#pragma once
// What a firmware file is, shown before the update starts: size, kind and the version text that
// the image carries, if any.
#include <cstdint>
#include <string>
#include <string_view>

namespace zep {

struct FirmwareImageInfo {
  bool readable = false;
  std::uint64_t size = 0;
  char typeCode = 0;    // kFirmwareImageCode, kBootLoaderImageCode or 0
  std::string version;  // "V1.5.9", or empty when the image names none
};

// The first version text in the bytes: "V" and major.minor.build (1-3 digits each), not part of a
// longer word or number.
std::string FindVersionText(std::string_view bytes);

// Reads at most the first kFirmwareInfoScanBytes of the file.
constexpr std::size_t kFirmwareInfoScanBytes = 4 * 1024 * 1024;
FirmwareImageInfo DescribeFirmwareImage(const std::string& path);

}  // namespace zep
