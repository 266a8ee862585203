/*
 * Tests turning one comma-separated record into the typed data object that CreateDatasetData
 * builds for a type code. Parse builds the record text with RecordText, can replace single setting
 * fields, and yields null when either the factory or ParseRecord fails. The cases cover the layout
 * of each type in generations one to three, each way a record is rejected, the defaults older
 * generations get for newer settings, the UTAB history correction keyed on the firmware setting,
 * and helpers read off the parsed object.
 */
#include "datalog/DatasetData.h"
#include "app/Units.h"
#include "support/RecordText.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zep {
namespace {

using test::RecordText;

// Null covers both failures alike: a type code without a class and a record that ParseRecord
// rejects. The override map goes from a setting's title id to the text put in that field, so
// {{377, "30000"}} later reads back as Setting(377)->Number() == 30000.
std::unique_ptr<CDatasetData> Parse(const std::string& type, int gen, const std::string& values,
                                    std::map<int, std::string> overrides = {}) {
  auto data = CreateDatasetData(test::TypeCodeOf(type));
  // The text "header comment" passed here is what every parsed object later reports as its
  // title::kComment setting.
  if (!data || !data->ParseRecord(RecordText(type, gen, values, std::move(overrides)), "header comment", gen))
    return nullptr;
  return data;
}

// Each single-bit code from 1 to 16 gets its own class reporting the same code, and only 8 and 16
// carry history; 0, the two-bit 3, 32 and -1 get no object.
TEST(DatasetRecord, CreatesOneClassPerTypeCode) {
  for (int code : {1, 2, 4, 8, 16}) {
    auto d = CreateDatasetData(code);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->GetType(), code);
    EXPECT_EQ(d->HasHistory(), code == 8 || code == 16);
  }
  for (int code : {0, 3, 32, -1}) EXPECT_FALSE(CreateDatasetData(code));
}

// The layout written out by hand, independent of the setting table.
TEST(DatasetRecord, ReadsASpecRecordOfGenerationTwo) {
  // Past the settings, the type section reads 4 as the SAVG count, OK as average flag 1, MAX_OV as
  // overdrive flag 2 and 100000 as the frequency resolution, then N = 2 and exactly two values.
  const std::string text =
      "1,2,3,SPEC,MAN,07.03.07,14:05:30,100000,300000,1000,-20,dBm,ACT,TIME,120,16,10.5,0,60,X,ICNIRP,Svc,"
      "dev,A-1,01.02.06,1.5.3,Cab1,C-9,02.02.06,Ant1,N-7,03.02.06,4,OK,MAX_OV,100000,2,-45.2,-47.85";
  CSpecData d;
  ASSERT_TRUE(d.ParseRecord(text, "roof", 2));
  EXPECT_EQ(d.Version(), 2);
  EXPECT_EQ(d.savgCount, 4);
  EXPECT_EQ(d.averageFlag, 1);
  EXPECT_EQ(d.overdriveFlag, 2);
  EXPECT_DOUBLE_EQ(d.frequencyResolution, 100000);
  EXPECT_EQ(d.values, (std::vector<float>{-45.2f, -47.85f}));
  EXPECT_EQ(d.Setting(title::kComment)->Text(), "roof");
  EXPECT_EQ(d.Setting(377)->Number(), 1000);
  EXPECT_EQ(d.Setting(769)->Keyword(), "TIME");
  EXPECT_EQ(d.Setting(400)->Text(), "Svc");
  EXPECT_EQ(d.UnitKeyword(), "dBm");
  // The average flag lives only in its field; the parsed object holds no setting with that title.
  EXPECT_FALSE(d.Setting(title::kAverageFlag));
  EXPECT_FALSE(d.Setting(312));  // Fcent is not a SPEC setting
}

struct TypeCase {
  const char* type;
  int gen;
  const char* values;
};

// One valid record of every type in every generation.
const TypeCase kValid[] = {
    {"SPEC", 1, "100000,3,-1,-2,-3"},
    {"SPEC", 2, "4,OK,OK,100000,3,-1,-2,-3"},
    {"SPEC", 3, "4,AV,OV,100000,0"},
    {"TAB", 1, "-10,-20,2,-30,FM,87500000,108000000,-40,GSM,935000000,960000000"},
    {"TAB", 2, "0,OK,OK,-10,LOW,-20,OK,1,-30,UNCHECKED,FM,87500000,108000000"},
    {"TAB", 3, "0,OK,OK,-10,LOW,-20,OK,0"},
    {"LIST", 1, "0.5,2,-1,OV,AV,-2,OK,OK"},
    {"LIST", 2, "0.5,2,-1,AV,OV,LOW,-2,OK,OK,OK"},
    {"LIST", 3, "0.5,0"},
    {"VAL", 1, "-12.5,1,0.5,-13,AV,OK,LOW"},
    {"VAL", 2, "2,OK,OK,-12.5,OK,0"},
    {"VAL", 3, "2,OK,OK,-12.5,OK,2,0,-1,AV,OV,OK,1,-2,OK,OK,UNCHECKED"},
    {"UTAB", 1, "-1,-2,-3,-4,1,17,-5,-6,Cell A,YES,0"},
    {"UTAB", 2, "OK,OK,-1,-2,-3,LOW,-4,OK,2,17,-5,-6,Cell A,YES,42,-7,-8,Cell B,NO,1,0,-9,AV,OK"},
    {"UTAB", 3, "OK,OK,-1,-2,-3,LOW,-4,OK,0,0"},
};

// Besides parsing, each valid record must end up with the header comment, with every setting the
// newest layout has for its type, and with a clone that compares equal but is a distinct object.
TEST(DatasetRecord, ReadsEveryTypeInEveryGeneration) {
  for (const auto& c : kValid) {
    auto d = Parse(c.type, c.gen, c.values);
    ASSERT_TRUE(d) << c.type << " generation " << c.gen;
    EXPECT_EQ(d->Setting(title::kComment)->Text(), "header comment");
    // Every setting of the newest layout is there, whatever the generation.
    for (const auto& row : DatasetSettingTable())
      if ((row.typeMask & d->GetType()) && row.endGeneration == 0) {
        EXPECT_TRUE(d->Setting(row.info->titleId)) << c.type << c.gen << " title " << row.info->titleId;
      }
    // A clone is an equal, separate object.
    auto clone = d->Clone();
    EXPECT_TRUE(clone->Equals(*d));
    EXPECT_NE(clone.get(), d.get());
  }
}

TEST(DatasetRecord, FailsOnEveryCause) {
  const TypeCase bad[] = {
      {"SPEC", 2, "4,OK,OK,100000,3,-1,-2,-3,-4"},  // N = 3 with four values
      {"SPEC", 2, "4,OK,OK,100000,3,-1,-2"},        // too few values
      {"SPEC", 2, "4,OK,OK,100000,-1"},             // negative count
      {"SPEC", 2, "4,BAD,OK,100000,0"},             // flag not in its list
      {"SPEC", 2, "4,OK,OK,x,0"},                   // number that does not parse
      {"TAB", 2, "0,OK,OK,-10,LOW,-20,OK,1,-30,FM,87500000,108000000"},  // 4 x R instead of 5 x R
      {"TAB", 1, "-10,-20,1,-30,A service name that is too long,1,2"},
      {"LIST", 1, "0.5,1,-1,AV,OV"},                // generation-1 order is overdrive, average
      {"VAL", 2, "2,OK,OK,-12.5,OK,1,0,-1,AV,OK"},  // VAL history needs five fields per record
      {"UTAB", 2, "OK,OK,-1,-2,-3,LOW,-4,OK,2,17,-5,-6,Cell A,YES"},  // fewer than 5 x R row fields
      {"UTAB", 2, "OK,OK,-1,-2,-3,LOW,-4,OK,0,1,0,-9,AV,OK,OK"},      // history is exactly 4 x M
  };
  for (const auto& c : bad) EXPECT_FALSE(Parse(c.type, c.gen, c.values)) << c.type << " " << c.values;

  CSpecData d;
  // Generation 0 is rejected even though the text itself is a valid SPEC record.
  EXPECT_FALSE(d.ParseRecord(RecordText("SPEC", 2, "4,OK,OK,100000,0"), "", 0));  // no generation
  EXPECT_FALSE(d.ParseRecord("", "", 2));
  EXPECT_FALSE(d.ParseRecord("1,2", "", 2));
  // The setting section runs out of fields.
  EXPECT_FALSE(d.ParseRecord("1,2,3,SPEC,MAN,07.03.07", "", 2));
  // A record of another type than the object.
  EXPECT_FALSE(d.ParseRecord(RecordText("VAL", 2, "2,OK,OK,-12.5,OK,0"), "", 2));
  // A bad setting value.
  EXPECT_FALSE(Parse("SPEC", 2, "4,OK,OK,100000,0", {{379, "dBX"}}));
  // Dates are DD.MM.YY checked against the calendar: month 13 and 31 February fail, and 29
  // February fails in 01 but passes in the leap year 04; two-digit years count from 2000, as the
  // 31.12.99 case further down shows with 2099.
  EXPECT_FALSE(Parse("SPEC", 2, "4,OK,OK,100000,0", {{342, "31.13.07"}}));
  EXPECT_FALSE(Parse("SPEC", 2, "4,OK,OK,100000,0", {{342, "31.02.99"}}));
  EXPECT_FALSE(Parse("SPEC", 2, "4,OK,OK,100000,0", {{342, "29.02.01"}}));
  EXPECT_TRUE(Parse("SPEC", 2, "4,OK,OK,100000,0", {{342, "29.02.04"}}));
  // A 15-character text is longer than setting 399 allows and fails the whole record.
  EXPECT_FALSE(Parse("SPEC", 2, "4,OK,OK,100000,0", {{399, "longer than ten"}}));
}

TEST(DatasetRecord, GenerationOneCarriesFlagsInTheSettings) {
  // Generation 1 has no flags in the type section, so settings 386 and 387 supply them: AV becomes
  // average flag 0 and MAX_OV overdrive flag 2, the SAVG count defaults to 0, and both settings
  // are gone afterwards.
  auto d = Parse("SPEC", 1, "100000,0", {{386, "AV"}, {387, "MAX_OV"}});
  ASSERT_TRUE(d);
  auto& spec = static_cast<CSpecData&>(*d);
  EXPECT_EQ(spec.averageFlag, 0);
  EXPECT_EQ(spec.overdriveFlag, 2);
  EXPECT_EQ(spec.savgCount, 0);
  EXPECT_FALSE(spec.Setting(title::kAverageFlag));
  EXPECT_FALSE(spec.Setting(title::kOverdriveFlag));
  EXPECT_TRUE(spec.values.empty());
}

TEST(DatasetRecord, GenerationOneTakesTheDefaultsOfNewerFields) {
  struct Case {
    const char* type;
    const char* values;
    int titleId;
    const char* text;
  } cases[] = {
      {"TAB", "-10,-20,0", 377, "0"},          // RBW "0.0"
      {"SPEC", "100000,0", 769, "NUMBER"},     // Average Type
      {"TAB", "-10,-20,0", 770, "60"},         // Average Time
      {"UTAB", "-1,-2,-3,-4,0,0", 769, "NUMBER"},
      {"UTAB", "-1,-2,-3,-4,0,0", 389, "60"},  // Observation Time
      {"VAL", "-1,0", 771, "0"},               // Noise Threshold Factor
      {"LIST", "1,0", 785, "OFF"},             // Noise Threshold
      {"VAL", "-1,0", 400, ""},                // Service Table Name
  };
  // Each generation-1 record lacks the field, yet the setting exists and prints as the default
  // text listed with its case.
  for (const auto& c : cases) {
    auto d = Parse(c.type, 1, c.values);
    ASSERT_TRUE(d) << c.type;
    ASSERT_TRUE(d->Setting(c.titleId)) << c.type << " " << c.titleId;
    EXPECT_EQ(d->Setting(c.titleId)->ToText(), c.text) << c.type << " " << c.titleId;
  }
  // Generation 2 reads the TAB bandwidth from the record.
  auto tab = Parse("TAB", 2, "0,OK,OK,-10,LOW,-20,OK,0", {{377, "30000"}});
  ASSERT_TRUE(tab);
  EXPECT_EQ(tab->Setting(377)->Number(), 30000);
}

TEST(DatasetRecord, ListEntryFieldOrderDependsOnGeneration) {
  // Generation 1 lists overdrive before average and has no noise flag, so OV and AV both give 0
  // and noise stays 0; generation 2 reads average OK as 1, overdrive OV as 0 and noise LOW as 1.
  auto g1 = Parse("LIST", 1, "0.5,1,-1,OV,AV");
  auto g2 = Parse("LIST", 2, "0.5,1,-1,OK,OV,LOW");
  ASSERT_TRUE(g1 && g2);
  const auto& e1 = static_cast<CListData&>(*g1).entries.at(0);
  EXPECT_EQ(e1.overdriveFlag, 0);
  EXPECT_EQ(e1.averageFlag, 0);
  EXPECT_EQ(e1.noiseFlag, 0);
  const auto& e2 = static_cast<CListData&>(*g2).entries.at(0);
  EXPECT_EQ(e2.averageFlag, 1);
  EXPECT_EQ(e2.overdriveFlag, 0);
  EXPECT_EQ(e2.noiseFlag, 1);
}

TEST(DatasetRecord, UtabHistoryIsCorrectedForFirmware153Only) {
  const std::string values = "OK,OK,-1,-2,-3,LOW,-4,OK,1,17,-5,-6,Cell A,YES,1,0,0.01,AV,OK";
  struct Case {
    const char* firmware;
    const char* extrPol;
    int gen;
    bool corrected;
    int version;
  } cases[] = {
      {"1.5.3", "OFF", 2, true, 3}, {"1.5.3", "ON", 2, true, 3},  {"1.5.7", "OFF", 3, false, 3},
      {"1.5.6", "OFF", 2, true, 3}, {"1.5.10", "OFF", 2, false, 2}, {"1.5.3b", "OFF", 2, false, 2},
  };
  // Firmware 1.5.3 and 1.5.6 in generation 2 are corrected and raised to version 3 whether setting
  // 396 is ON or OFF; 1.5.10 and 1.5.3b stay at version 2 uncorrected, and the generation-3 record
  // is left as read.
  for (const auto& c : cases) {
    auto d = Parse("UTAB", c.gen, values, {{404, c.firmware}, {379, "dBuV/m"}, {396, c.extrPol}, {395, "4"}});
    ASSERT_TRUE(d) << c.firmware;
    const auto& u = static_cast<CUtabData&>(*d);
    EXPECT_EQ(u.Version(), c.version) << c.firmware;
    double expected = 0.01;
    // A corrected history value of 0.01 is taken as linear and converted into dBuV/m by
    // FromLinear, as 0.04 when 396 is ON; uncorrected it stays 0.01.
    if (c.corrected) expected = FromLinear(std::string(c.extrPol) == "ON" ? 0.04 : 0.01, "dBuV/m");
    EXPECT_NEAR(u.history.at(0).value, expected, 1e-3) << c.firmware << c.extrPol;
    // Rows are never corrected.
    EXPECT_FLOAT_EQ(u.rows.at(0).value, -5.f);
  }
}

TEST(DatasetRecord, UtabFullTableAndValueLimits) {
  auto d = Parse("UTAB", 2, "OK,OK,-1,-2,-3,LOW,-4,OK,2,17,-5,-6,A,YES,42,-7,-8,B,NO,0");
  ASSERT_TRUE(d);
  auto& u = static_cast<CUtabData&>(*d);
  EXPECT_FALSE(u.IsFullTable());
  // Clearing the second row's selected field is what makes the table count as full.
  u.rows[1].selected = 0;
  EXPECT_TRUE(u.IsFullTable());
  // The row values are -5 and -7, so only the first lies above -5.5 and none lies strictly above
  // -5.
  EXPECT_TRUE(u.AnyValueAbove(-5.5));
  EXPECT_FALSE(u.AnyValueAbove(-5));  // total -1 is no row value
}

TEST(DatasetRecord, DateTimeOfTheRecord) {
  // Setting 342 holds the date and 343 the time; the two-digit year 99 comes out as 2099.
  auto d = Parse("VAL", 2, "2,OK,OK,-12.5,OK,0", {{342, "31.12.99"}, {343, "23:59:58"}});
  ASSERT_TRUE(d);
  auto parts = d->DateTimeOf().Parts();
  ASSERT_TRUE(parts);
  EXPECT_EQ(parts->year, 2099);
  EXPECT_EQ(parts->second, 58);
}

}  // namespace
}  // namespace zep
