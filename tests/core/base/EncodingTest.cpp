#include "base/Encoding.h"

#include <gtest/gtest.h>

namespace zep {

TEST(Encoding, Windows1252RoundTripsThroughUtf8) {
  const std::string bytes = "dB\xB5V/m \x80 W/m\xB2 \x9F";
  const std::string utf8 = Win1252ToUtf8(bytes);
  EXPECT_EQ(utf8, "dB\xC2\xB5V/m \xE2\x82\xAC W/m\xC2\xB2 \xC5\xB8");
  EXPECT_EQ(Utf8ToWin1252(utf8), bytes);
}

TEST(Encoding, UnmappableAndMalformedInputIsReplaced) {
  EXPECT_EQ(Utf8ToWin1252("\xE4\xB8\xAD"), "?");  // CJK has no Windows-1252 byte
  EXPECT_EQ(Utf8ToWin1252("a\xFF"), "a?");
  EXPECT_EQ(Win1252ToUtf8("\x81"), "\xEF\xBF\xBD");
}

TEST(Encoding, NamesTheCharactersItCouldNotMap) {
  std::string unmapped;
  // "Ant✓ € 中✓" : the euro sign maps, the check mark (twice) and the CJK sign do not.
  EXPECT_EQ(Utf8ToWin1252("Ant\xE2\x9C\x93 \xE2\x82\xAC \xE4\xB8\xAD\xE2\x9C\x93", unmapped), "Ant? \x80 ??");
  EXPECT_EQ(unmapped, "\xE2\x9C\x93\xE4\xB8\xAD");
  EXPECT_EQ(UnmappableInWin1252("dB\xC2\xB5V/m \xC5\xB8"), "");
  EXPECT_EQ(UnmappableInWin1252("a\xFF"), "\xEF\xBF\xBD");
}

TEST(Encoding, Utf16HandlesSurrogatePairs) {
  const std::string text = "A\xC2\xB5\xF0\x9F\x98\x80";
  const std::u16string wide = Utf8ToUtf16(text);
  ASSERT_EQ(wide.size(), 4u);
  EXPECT_EQ(wide[2], 0xD83D);
  EXPECT_EQ(Utf16ToUtf8(wide), text);
}

}  // namespace zep
