/*
 * Tests the text format of settings files. SerializeSettingsFile writes a "ZEPTOOLS-SETTINGS\t1"
 * header and then one tab-separated line per setting: section, name, kind and value.
 * ParseSettingsFile reads that text back into SettingsData, counts each line it cannot read in
 * damagedLines, and keeps every other line.
 */
#include "app/SettingsFile.h"

#include <gtest/gtest.h>

namespace zep {
namespace {

TEST(SettingsFile, EveryKindAndAwkwardNameRoundTrips) {
  SettingsData data;
  // Covers each kind (dword, binary, sz) with awkward content. This includes names containing a
  // tab, a backslash and a line break, an empty name, an empty blob, and text with control
  // characters, a non-ASCII character and a '#'. All of it must come back identical, so nothing
  // may split a line or a field.
  data.Set("General Settings", "Default Mode", SettingValue::FromDword(0xFFFFFFFEu));
  data.Set("Tab\there", "back\\slash\r\n", SettingValue::FromBytes({0x00, 0xAB, 0xFF}));
  data.Set("S", "", SettingValue::FromBytes({}));
  data.Set("S", "sz", SettingValue::FromSz("line\nbell\x07 del\x7f µ #not a comment"));
  const std::string text = SerializeSettingsFile(data);
  EXPECT_EQ(text.rfind("ZEPTOOLS-SETTINGS\t1\n", 0), 0u);
  const SettingsData back = ParseSettingsFile(text);
  EXPECT_EQ(back.damagedLines, 0u);
  EXPECT_EQ(back.values, data.values);
}

TEST(SettingsFile, LinesAreJudgedOneByOne) {
  struct Case { const char* line; bool valid; };
  const Case cases[] = {
      {"S\tn\tdword\t0", true},
      {"S\tn\tdword\t4294967295", true},
      {"S\tn\tdword\t-2147483648", true},
      {"S\tn\tdword\t4294967296", false},
      {"S\tn\tdword\t-2147483649", false},
      {"S\tn\tdword\t-0", false},
      {"S\tn\tdword\t", false},
      {"S\tn\tdword\t+1", false},
      {"S\tn\tbinary\t", true},
      {"S\tn\tbinary\tAbCd", true},
      {"S\tn\tbinary\tabc", false},
      {"S\tn\tbinary\tzz", false},
      {"S\tn\tsz\t", true},
      {"S\tn\tsz\t\\x41\\\\", true},
      {"S\tn\tsz\t\\x4", false},
      {"S\tn\tsz\t\\q", false},
      {"S\tn\tsz\ta\tb", false},
      {"\tn\tsz\ta", false},  // a value needs a section
      {"S\t\tsz\ta", true},   // the unnamed value of a section
      {"S\tn\tqword\t1", false},
      {"S\tn\tdword", false},
  };
  for (const auto& c : cases) {
    const SettingsData data = ParseSettingsFile(std::string("ZEPTOOLS-SETTINGS\t1\n") + c.line + "\n");
    EXPECT_EQ(data.values.size(), c.valid ? 1u : 0u) << c.line;
    EXPECT_EQ(data.damagedLines, c.valid ? 0u : 1u) << c.line;
  }
}

// Lines starting with '#', blank lines, CRLF endings and a last line without a newline are all
// read, and the header is optional. When a value appears twice, the later line wins.
TEST(SettingsFile, HandWrittenMachineFileNeedsNoHeader) {
  const SettingsData data = ParseSettingsFile(
      "# installed by the administrator\r\n"
      "\r\n"
      "General Settings\tServicePasswordHash\tsz\t$zep$argon2id$abc\r\n"
      "General Settings\tServicePasswordHash\tsz\tlater wins");
  ASSERT_NE(data.Find("General Settings", "ServicePasswordHash"), nullptr);
  EXPECT_EQ(data.Find("General Settings", "ServicePasswordHash")->text, "later wins");
  EXPECT_EQ(data.damagedLines, 0u);
}

// One valid line is followed by '#' padding past kSettingsFileMaxBytes. The line before the cut is
// still read, and the cut counts as damage.
TEST(SettingsFile, OversizedInputIsCutAndCounted) {
  std::string text = "S\tn\tdword\t1\n";
  text.resize(kSettingsFileMaxBytes + 10, '#');
  const SettingsData data = ParseSettingsFile(text);
  EXPECT_EQ(data.values.size(), 1u);
  EXPECT_GE(data.damagedLines, 1u);
}

}  // namespace
}  // namespace zep
