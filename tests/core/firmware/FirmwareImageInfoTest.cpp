/*
 * Tests FindVersionText, which takes the first "V" followed by three dot-separated groups of
 * digits that does not sit inside a word or run into one. It also tests DescribeFirmwareImage,
 * which reports size, type code and version. The type code is still reported for a file that
 * cannot be read.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "firmware/FirmwareFile.h"
#include "firmware/FirmwareImageInfo.h"

namespace zep {
namespace {

TEST(FirmwareImageInfo, VersionTextInTheImage) {
  const struct {
    std::string bytes;
    std::string version;
  } cases[] = {
      {std::string("\x01\x02ZEP V1.5.9\0more", 16), "V1.5.9"},
      {"build V12.3.456 of", "V12.3.456"},
      {"V2.0.1", "V2.0.1"},
      {"REV1.5.9 then V1.4.0.", "V1.4.0"},  // part of a word: skipped
      {"V1.5 and V1.5.1234", ""},           // too few parts, too many digits
      {"V1.5.9x", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FindVersionText(c.bytes), c.version) << c.bytes;
}

TEST(FirmwareImageInfo, DescribesAFile) {
  const std::string path = ::testing::TempDir() + "/zep-info.bld";
  std::ofstream(path, std::ios::binary) << std::string(5000, '\xff') << "LOADER V3.1.4" << std::string(10, '\0');
  const FirmwareImageInfo info = DescribeFirmwareImage(path);
  EXPECT_TRUE(info.readable);
  // 5000 + 13 + 10 = 5023 bytes.
  EXPECT_EQ(info.size, 5023u);
  EXPECT_EQ(info.typeCode, kBootLoaderImageCode);
  EXPECT_EQ(info.version, "V3.1.4");
  std::remove(path.c_str());

  // With the file removed, only the name-derived type code is left to report.
  const FirmwareImageInfo missing = DescribeFirmwareImage(path);
  EXPECT_FALSE(missing.readable);
  EXPECT_EQ(missing.typeCode, kBootLoaderImageCode);
}

}  // namespace
}  // namespace zep
