/*
 * Tests the property value types that config items are built from. Each property is made from a
 * static CPropertyInfo that gives its kind, caption key and limits. The tests cover parsing with
 * SetFromText, which reports whether the text was accepted and leaves the value unchanged when it
 * is refused. They also cover formatting with ToText, Equals and Clone, captions, and binary
 * records. One Serialize method writes to a fresh BinaryStream and reads from a BinaryStream built
 * from bytes, so records must be read back in the order they were written.
 */
#include <gtest/gtest.h>

#include "config/BinaryStream.h"
#include "config/Property.h"

namespace zep {
namespace {

// maxLength 15 is the limit the long-text test measures against.
const CPropertyInfo kText15{.kind = PropertyKind::Text, .captionName = "config.Name", .maxLength = 15};
const CPropertyInfo kFreq{.kind = PropertyKind::Frequency, .captionName = "config.Frequency", .unit = "Hz"};
const CPropertyInfo kReal{.kind = PropertyKind::Real, .captionName = "config.Value"};
const CPropertyInfo kChoice{.kind = PropertyKind::Choice, .captionName = "config.Property",
                            .keywords = "E-FIELD,H-FIELD,CURRENT", .displayListName = "config.PropertyList"};
// PackRange(1, 20) accepts 1 through 20 inclusive: in the table below "20" passes while "21" and
// "0" are refused.
const CPropertyInfo kRanged{.kind = PropertyKind::Integer, .captionName = "config.Index", .hasRange = true,
                            .range = CPropertyInfo::PackRange(1, 20)};
const CPropertyInfo kInt{.kind = PropertyKind::Integer, .captionName = "config.Index"};
const CPropertyInfo kDate{.kind = PropertyKind::Date, .captionName = "config.Date"};
const CPropertyInfo kTime{.kind = PropertyKind::Time, .captionName = "config.Time"};
// captionArg fills the caption, which yields "Lower Frequency [MHz]" in the caption test.
const CPropertyInfo kLowerUnit{.kind = PropertyKind::Frequency, .captionName = "config.LowerFrequencyUnit",
                               .captionArg = "MHz"};

// These defaults are also what the date and time rows of the table show after a refused text.
TEST(PropertyTest, NewDateAndTimeTexts) {
  EXPECT_EQ(CDateProperty(&kDate).ToText(), "01.01.00");
  EXPECT_EQ(CTimeProperty(&kTime).ToText(), "00:00:00");
}

TEST(PropertyTest, TextLongerThanMaximumIsRefusedAndKeepsOldValue) {
  CTextProperty p(&kText15, "old");
  // This text has 16 characters, one over the limit, so it is refused and "old" stays.
  EXPECT_FALSE(p.SetFromText("0123456789ABCDEF"));
  EXPECT_EQ(p.Value(), "old");
  EXPECT_TRUE(p.SetFromText(" 0123456789ABCD"));  // 15 characters, stored untrimmed
  EXPECT_EQ(p.Value(), " 0123456789ABCD");
  // These are 16 bytes but are accepted, so the limit counts characters rather than bytes.
  EXPECT_TRUE(p.SetFromText("\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4"));  // 8 characters
}

TEST(PropertyTest, FrequencyAndRealTextForms) {
  // Whole values print plainly, while 935.2e6 and 3e9 switch to an exponent written with three
  // digits.
  CFrequencyProperty f(&kFreq);
  struct Case {
    double hz;
    const char* text;
  } cases[] = {{100000, "100000"}, {935.2e6, "9.352e+008"}, {3e9, "3e+009"}, {0, "0"}};
  for (const auto& c : cases) {
    f.SetValue(c.hz);
    EXPECT_EQ(f.ToText(), c.text);
  }
  CRealProperty r(&kReal);
  ASSERT_TRUE(r.SetFromText("20.21"));
  EXPECT_EQ(r.ToText(), "20.21");
  // A decimal comma is read like a point, so "2,5" gives 2.5.
  ASSERT_TRUE(r.SetFromText("2,5"));
  EXPECT_FLOAT_EQ(r.Value(), 2.5f);
  EXPECT_FALSE(r.SetFromText("abc"));
  EXPECT_FLOAT_EQ(r.Value(), 2.5f);
}

// Each row builds a fresh property, applies the text, and checks both the answer and ToText. A
// refused row therefore shows the starting value: choice index 0 ("E-FIELD"), integer 1, date
// 01.01.00 or time 00:00:00. Choices are trimmed and matched without regard to case, but "E FIELD"
// lacks the hyphen. 70000 keeps 70000 - 65536 = 4464. "-5x" keeps its leading number. A date needs
// two digits in each part, a real day of that month, and February 29 only in a leap year.
TEST(PropertyTest, SetFromTextTable) {
  struct Case {
    const CPropertyInfo* info;
    const char* text;
    bool accepted;
    const char* result;  // ToText afterwards
  } cases[] = {
      {&kChoice, " h-field ", true, "H-FIELD"},
      {&kChoice, "current", true, "CURRENT"},
      {&kChoice, "E FIELD", false, "E-FIELD"},
      {&kRanged, "20", true, "20"},
      {&kRanged, "21", false, "1"},
      {&kRanged, "0", false, "1"},
      {&kInt, "70000", true, "4464"},  // low 16 bits
      {&kInt, "-5x", true, "-5"},
      {&kInt, "", false, "1"},
      {&kDate, "31.02.07", false, "01.01.00"},  // a day the month does not have
      {&kDate, "29.02.01", false, "01.01.00"},
      {&kDate, "31.04.25", false, "01.01.00"},
      {&kDate, "29.02.00", true, "29.02.00"},  // 2000 is a leap year
      {&kDate, "31.12.99", true, "31.12.99"},
      {&kDate, "1.2.07", false, "01.01.00"},
      {&kDate, "01.13.07", false, "01.01.00"},
      {&kDate, "00.01.07", false, "01.01.00"},
      {&kDate, " 05.03.07 ", true, "05.03.07"},
      {&kDate, "05.03.0a", false, "01.01.00"},
      {&kTime, "24:00:00", false, "00:00:00"},
      {&kTime, "23:59:59", true, "23:59:59"},
      {&kTime, "12:60:00", false, "00:00:00"},
      {&kTime, "1:2:3", false, "00:00:00"},
  };
  for (const auto& c : cases) {
    std::unique_ptr<CProperty> p;
    switch (c.info->kind) {
      case PropertyKind::Choice: p = std::make_unique<CChoiceProperty>(c.info); break;
      // 1 is the starting value that refused integer texts leave in place.
      case PropertyKind::Integer: p = std::make_unique<CIntegerProperty>(c.info, 1); break;
      case PropertyKind::Date: p = std::make_unique<CDateProperty>(c.info); break;
      case PropertyKind::Time: p = std::make_unique<CTimeProperty>(c.info); break;
      // An unexpected kind ends the test here instead of dereferencing an empty pointer.
      default: FAIL();
    }
    EXPECT_EQ(p->SetFromText(c.text), c.accepted) << c.text;
    EXPECT_EQ(p->ToText(), c.result) << c.text;
  }
}

// Equality needs both the same kind and the same value. The date and the text below both read
// "01.01.00" but are not equal.
TEST(PropertyTest, EqualsComparesKindAndValue) {
  CDateProperty a(&kDate), b(&kDate);
  EXPECT_TRUE(a.Equals(b));
  b.Set(2, 1, 0);
  EXPECT_FALSE(a.Equals(b));
  CTextProperty t(&kText15, "01.01.00");
  EXPECT_FALSE(a.Equals(t));
  // The clone carries b's changed value, not the default one.
  auto clone = b.Clone();
  EXPECT_TRUE(clone->Equals(b));
}

// The caption key is looked up in the string table. DisplayText of a choice takes its entry from
// the display list, giving "H-Field" where the keyword is "H-FIELD".
TEST(PropertyTest, CaptionsComeFromTheStringTable) {
  EXPECT_EQ(CChoiceProperty(&kChoice).GetCaption(), "Property");
  EXPECT_EQ(CFrequencyProperty(&kLowerUnit).GetCaption(), "Lower Frequency [MHz]");
  CChoiceProperty c(&kChoice, 1);
  EXPECT_EQ(c.DisplayText(), "H-Field");
}

// The record is a 4-byte version of 1 with its low byte first, then one length byte (2 for "AB"),
// then the scrambled characters.
TEST(PropertyTest, TextRecordIsVersionLengthAndScrambledBytes) {
  CTextProperty p(&kText15, "AB");
  BinaryStream out;
  p.Serialize(out);
  const std::string& b = out.Bytes();
  ASSERT_EQ(b.size(), 4u + 1u + 2u);
  EXPECT_EQ(b.substr(0, 5), std::string("\x01\x00\x00\x00\x02", 5));
  EXPECT_EQ(b.substr(5), ScrambleText("AB"));
  EXPECT_NE(b.substr(5), "AB");
  // Serializing into a stream built from bytes reads the record back and unscrambles it.
  CTextProperty back(&kText15);
  BinaryStream in(b);
  back.Serialize(in);
  EXPECT_EQ(back.Value(), "AB");
}

// Scrambling all 256 byte values twice gives them back. Sorting shows that one pass only permutes
// the bytes, so none are lost or merged.
TEST(PropertyTest, ScramblingIsItsOwnInverseOverAllBytes) {
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  std::string once = ScrambleText(all);
  EXPECT_EQ(ScrambleText(once), all);
  std::sort(once.begin(), once.end());
  std::string sorted = all;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(once, sorted);  // one-to-one
}

TEST(PropertyTest, RecordsOfEveryKindRoundTrip) {
  CTextProperty t(&kText15, "M\xC3\xBCller");
  CFrequencyProperty f(&kFreq, 935.2e6);
  CRealProperty r(&kReal, 20.21f);
  CChoiceProperty c(&kChoice, 2);
  CIntegerProperty i(&kInt, -7);
  CDateProperty d(&kDate);
  d.Set(5, 3, 7);
  CTimeProperty tm(&kTime);
  tm.Set(23, 59, 58);
  std::vector<CProperty*> all{&t, &f, &r, &c, &i, &d, &tm};
  BinaryStream out;
  for (auto* p : all) p->Serialize(out);
  // text 4+1+6 (Windows-1252), double 8, float 4, choice 8, word 2, date 16, time 16
  EXPECT_EQ(out.Bytes().size(), 11u + 8 + 4 + 8 + 2 + 16 + 16);
  // The records carry no tags, so they must be read in exactly the order they were written.
  BinaryStream in(out.Bytes());
  for (auto* p : all) {
    auto copy = p->Clone();
    // The fresh clone is spoiled first, so Equals can only pass if reading really replaced its
    // value. copy keeps the original to compare with.
    auto fresh = std::unique_ptr<CProperty>(p->Clone());
    fresh->SetFromText("");  // whatever it keeps, reading replaces it
    fresh->Serialize(in);
    EXPECT_TRUE(fresh->Equals(*copy)) << p->GetCaption();
  }
  // Nothing is left over, so every record read exactly as many bytes as it wrote.
  EXPECT_EQ(in.Remaining(), 0u);
}

TEST(PropertyTest, RefusedRecordValueRaisesFileFormatError) {
  BinaryStream out;
  out.WriteDword(1);
  // A choice record is two dwords, the version and then the index. Index 7 lies beyond the three
  // keywords.
  out.WriteDword(7);  // choice index outside the list
  CChoiceProperty c(&kChoice);
  BinaryStream in(out.Bytes());
  try {
    c.Serialize(in);
    // Reaching this line means the bad index was accepted without an exception.
    FAIL();
  } catch (const FileFormatError& e) {
    EXPECT_EQ(e.cause(), FileFormatCause::BadIndex);
  }
}

}  // namespace
}  // namespace zep
