/*
 * Checks the byte-string text helpers: counting, cutting and validating UTF-8, ASCII-only case
 * comparison and folding, escaping terminal controls, removing menu mnemonic markers, and parsing
 * comma lists of numbers and ranges. Each test runs a table of inputs against expected outputs, so
 * a new rule is one more row.
 */
#include <gtest/gtest.h>

#include "base/Text.h"
#include "base/TextHelpers.h"

namespace zep {
namespace {

TEST(Utf8, LengthAndPrefixCountCharactersNotBytes) {
  const std::string text = "d\xC2\xB5V/m \xE2\x82\xAC\xF0\x9F\x93\xA1";  // "dµV/m €📡"
  // "d", the two-byte µ, "V/m ", the three-byte euro sign and one four-byte character make 8
  // characters from 14 bytes, so a prefix of 7 stops just before the four-byte sequence.
  EXPECT_EQ(Utf8Length(text), 8u);
  EXPECT_EQ(Utf8Prefix(text, 2), "d\xC2\xB5");
  EXPECT_EQ(Utf8Prefix(text, 7), "d\xC2\xB5V/m \xE2\x82\xAC");
  EXPECT_EQ(Utf8Prefix(text, 99), text);
  EXPECT_EQ(Utf8Prefix(text, 0), "");
  // Offsets are the bytes where characters begin: "a" at 0, the two-byte µ at 1, "b" at 3.
  EXPECT_EQ(Utf8CharStarts("a\xC2\xB5" "b"), (std::vector<std::size_t>{0, 1, 3}));
}

TEST(Utf8, Validity) {
  struct Case {
    const char* bytes;
    bool valid;
  } cases[] = {
      {"plain", true},          {"\xC2\xB5", true},         {"\xE2\x82\xAC", true},
      {"\xF4\x8F\xBF\xBF", true},  // U+10FFFF
      {"\xB5", false},             // Windows-1252 micro sign
      {"\xC2", false},             // cut short
      {"\xC0\xAF", false},         // overlong
      {"\xE0\x80\xAF", false},     // overlong
      {"\xED\xA0\x80", false},     // surrogate
      {"\xF4\x90\x80\x80", false}, // beyond U+10FFFF
      {"\xE2\x28\xA1", false},     // bad continuation
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes;
}

TEST(AsciiCase, ComparesAndFoldsAsciiOnly) {
  EXPECT_TRUE(EqualsNoCase("dBuV/m", "DBUV/M"));
  EXPECT_FALSE(EqualsNoCase("dBuV", "dBuV/m"));
  EXPECT_FALSE(EqualsNoCase("\xC3\xA4", "\xC3\x84"));  // ä and Ä: not ASCII, not folded
  EXPECT_TRUE(StartsWithNoCase("ZEP-FW 1.5", "zep-"));
  EXPECT_FALSE(StartsWithNoCase("ZE", "zep"));
  EXPECT_TRUE(EndsWithNoCase("update.BIN", ".bin"));
  EXPECT_FALSE(EndsWithNoCase("bin", ".bin"));
  EXPECT_EQ(AsciiUpperCopy("am \xC3\xA4"), "AM \xC3\xA4");
  EXPECT_EQ(AsciiLowerCopy("Gain"), "gain");
}

TEST(EscapeControlChars, ShowsEveryTerminalControlAndKeepsOtherText) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"plain \xC2\xB5V/m", "plain \xC2\xB5V/m"},     // printable UTF-8 stays
      {"a\nb\x1B[2J\x7F", "a\\x0Ab\\x1B[2J\\x7F"},  // C0 and DEL
      {std::string("n\0ul", 4), "n\\x00ul"},
      {"csi\xC2\x9B" "2J", "csi\\u009B2J"},             // C1 in UTF-8
      {"back\\slash", "back\\\\slash"},
      {"cut\xC2", "cut\xC2"},                              // a lone lead byte is left alone
      {"raw\x9B" "2J \xE2\x82\xAC", "raw\\x9B2J \xE2\x82\xAC"},  // 8-bit CSI outside UTF-8
      {"bad\xFF\xFE.pdf", "bad\xFF\xFE.pdf"},
  };
  for (const Case& c : cases) EXPECT_EQ(EscapeControlChars(c.in), c.out) << c.in;
  // A whole message keeps its own lines and columns.
  EXPECT_EQ(EscapeControlChars("one\ttwo\nname \x1B[2J\r", true), "one\ttwo\nname \\x1B[2J\\x0D");
}

TEST(StripMnemonic, DropsMarkersAndKeepsLiteralAmpersands) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"&Antenna", "Antenna"}, {"A&vailable datasets:", "Available datasets:"}, {"R&&D", "R&D"},
      {"&&&Save", "&Save"},    {"end&", "end"},                            {"", ""},
      {"\xc3\xa4&\xc3\xb6", "\xc3\xa4\xc3\xb6"}};
  // "&" is dropped with its marking role, "&&" leaves one literal ampersand, and a trailing "&"
  // vanishes, so "&&&Save" gives "&Save".
  for (const auto& c : cases) EXPECT_EQ(StripMnemonic(c.in), c.out) << c.in;
}

TEST(NumberRanges, ItemsInOrderOrTheFirstBadItem) {
  struct Case {
    std::string_view list;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> items;
    std::string_view bad;
  };
  // Each item is a number or a low-high pair, kept in list order. Any failure yields no items and
  // points bad at the offending item, or at an empty view when the list or an item is empty;
  // leading spaces, a third bound and a number beyond 64 bits are refused.
  const Case cases[] = {
      {"7", {{7, 7}}, {}},
      {"1,3-5,2", {{1, 1}, {3, 5}, {2, 2}}, {}},
      {"5-3", {{5, 3}}, {}},  // bounds and order are the caller's
      {"", {}, ""},
      {"1,,2", {}, ""},
      {"1,x", {}, "x"},
      {"1-", {}, "1-"},
      {"-2", {}, "-2"},
      {"2-3-4", {}, "2-3-4"},
      {" 1", {}, " 1"},
      {"99999999999999999999", {}, "99999999999999999999"},
  };
  for (const auto& c : cases) {
    std::vector<NumberRange> items;
    // Starts non-empty, so a case expecting an empty bad view proves that the parser wrote it.
    std::string_view bad = "unset";
    const bool ok = ParseNumberRanges(c.list, items, bad);
    // Every success case has at least one item, so an empty expectation stands for failure.
    EXPECT_EQ(ok, !c.items.empty()) << c.list;
    if (!ok) {
      EXPECT_EQ(bad, c.bad) << c.list;
      continue;
    }
    std::vector<std::pair<std::uint64_t, std::uint64_t>> got;
    for (const auto& r : items) got.emplace_back(r.first, r.last);
    EXPECT_EQ(got, c.items) << c.list;
  }
}

}  // namespace
}  // namespace zep
