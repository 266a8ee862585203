/*
 * Tests CurrentDataset, which holds a copy of one sub-dataset picked from a UTAB dataset node, and
 * its display options. Each Fixture builds a device with one dataset of two UTAB records that
 * differ only in setting 343. Record settings 379, 394, 396 and 395 are read back through
 * EffectiveUnit, SortColumn, ExtrapolationOn and ExtrapolationFactorText. The last tests check
 * that CDisplaySettings starts each option on the recorded value and that an own value in the
 * header wins.
 */
#include "app/Units.h"
#include "datalog/DatasetTree.h"
#include "dataset_view/CurrentDataset.h"
#include "datalog/DisplaySettings.h"
#include "support/RecordText.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zep {
namespace {

// A UTAB dataset node with two sub-datasets read from records with these settings.
struct Fixture {
  CDatasetTree tree;
  CDatasetNode* node = nullptr;

  // In `rows`, the leading 4 is the row count; each row then has code, value, max value, cell text
  // and a YES/NO flag. For example, code 30 has value -5 and max -1.
  explicit Fixture(std::map<int, std::string> settings,
                   const std::string& rows = "4,30,-5,-1,Beta,YES,10,-7,-2,alpha,YES,20,-5,-3,Gamma,NO,5,-9,-1,Beta,YES") {
    node = tree.AddDevice(std::make_unique<CDevice>("A"))->AddDataset();
    auto h = std::make_unique<CDatasetHeader>();
    EXPECT_TRUE(h->ParseInfo("2,UTAB,MAN,07.03.07,14:05:30,c", true));
    node->SetHeader(std::move(h));
    for (int i = 0; i < 2; ++i) {
      auto d = CreateDatasetData(dstype::kUtab);
      // `settings` is a by-value parameter, so giving each record its own 343 text leaves the
      // caller's map untouched.
      settings[343] = i == 0 ? "14:05:30" : "14:06:00";
      EXPECT_TRUE(d->ParseRecord(test::RecordText("UTAB", 3, "OK,OV,-1,-2,-3,LOW,-4,OK," + rows + ",0", settings), "c", 3));
      node->AddData(std::move(d));
    }
  }
};

TEST(CurrentDataset, PickingARowMakesACopyCurrent) {
  Fixture f({});
  CurrentDataset cur;
  EXPECT_EQ(cur.Dataset(), nullptr);
  // Row numbers are one-based: row 2 picks sub-dataset index 1, and row 3 is out of range for two
  // sub-datasets.
  ASSERT_TRUE(cur.SelectRow(*f.node, 2));
  EXPECT_EQ(cur.GetState(), CurrentDataset::kPicked);
  EXPECT_EQ(cur.SubIndex(), 1);
  EXPECT_EQ(cur.Entry(), f.node);
  ASSERT_NE(cur.Dataset(), nullptr);
  // The current dataset is a separate object equal to the tree's sub-dataset, so changes to it do
  // not reach the tree.
  EXPECT_NE(cur.Dataset(), f.node->DataAt(1));
  EXPECT_TRUE(cur.Dataset()->Equals(*f.node->DataAt(1)));
  EXPECT_EQ(cur.Dataset()->DateTimeOf(), f.node->DataAt(1)->DateTimeOf());
  EXPECT_FALSE(cur.SelectRow(*f.node, 3));  // no such sub-dataset: the previous one stays
  EXPECT_EQ(cur.SubIndex(), 1);
  cur.Clear();
  EXPECT_EQ(cur.Dataset(), nullptr);
}

TEST(CurrentDataset, RecordedOptionsApply) {
  Fixture f({{379, "V/m"}, {394, "MAX_VALUE"}, {396, "ON"}, {395, "4"}});
  CurrentDataset cur;
  ASSERT_TRUE(cur.SelectRow(*f.node, 1));
  EXPECT_EQ(cur.EffectiveUnit(), "V/m");
  EXPECT_EQ(cur.SortColumn(), 2);
  EXPECT_TRUE(cur.ExtrapolationOn());
  EXPECT_EQ(cur.ExtrapolationFactorText(), "4");
}

TEST(CurrentDataset, ConvertValueRemovesAndReappliesTheFactor) {
  Fixture on({{379, "dBm"}, {396, "ON"}, {395, "4"}});
  CurrentDataset cur;
  ASSERT_TRUE(cur.SelectRow(*on.node, 1));
  EXPECT_NEAR(cur.ConvertValue(-20, false), -20, 1e-9);
  // With dBm and factor 4, passing true subtracts 10·log10(4) ≈ 6.02 dB (-20 becomes about
  // -26.02); passing false returns the value unchanged.
  EXPECT_NEAR(cur.ConvertValue(-20, true), -20 - 10 * std::log10(4.0), 1e-6);

  Fixture off({{379, "V/m"}, {396, "OFF"}, {395, "4"}});
  // Selecting on another node replaces the earlier selection in the same object.
  ASSERT_TRUE(cur.SelectRow(*off.node, 1));
  EXPECT_DOUBLE_EQ(cur.ConvertValue(3, false), 3);
  // With extrapolation OFF, the factor 4 is ignored even when true is passed.
  EXPECT_DOUBLE_EQ(cur.ConvertValue(3, true), 3);
  EXPECT_FALSE(cur.ExtrapolationOn());
}

TEST(CurrentDataset, CodeTableSortsByTheColumn) {
  struct Case {
    const char* column;
    std::vector<int> codes;
  } cases[] = {
      {"CODE", {5, 10, 20, 30}},
      {"VALUE", {30, 20, 10, 5}},     // -5, -5 (30 met first), -7, -9
      {"MAX_VALUE", {30, 5, 10, 20}},  // -1, -1, -2, -3
      {"CELL", {30, 5, 20, 10}},       // "Beta" < "Gamma" < "alpha" (case-sensitive)
  };
  for (const auto& c : cases) {
    // Each case needs a fresh fixture because the sort column comes from the record's own setting
    // 394.
    Fixture f({{394, c.column}});
    CurrentDataset cur;
    ASSERT_TRUE(cur.SelectRow(*f.node, 1));
    std::vector<CUtabData::Row> rows;
    cur.BuildCodeTable(rows, false);
    std::vector<int> codes;
    for (auto& r : rows) codes.push_back(r.scramblingCode);
    EXPECT_EQ(codes, c.codes) << c.column;
  }
}

TEST(CurrentDataset, EqualValuesKeepTheOrderTheScanMeets) {
  // Values -5, -5, -1: the swap into position 0 moves row 1 behind row 2, which has the same value.
  Fixture f({{394, "VALUE"}}, "3,1,-5,0,a,YES,2,-5,0,b,YES,3,-1,0,c,YES");
  CurrentDataset cur;
  ASSERT_TRUE(cur.SelectRow(*f.node, 1));
  std::vector<CUtabData::Row> rows;
  cur.BuildCodeTable(rows, false);
  std::vector<int> codes;
  for (auto& r : rows) codes.push_back(r.scramblingCode);
  // For values -5, -5, -1, a stable order would be 3, 1, 2. The expected 3, 2, 1 pins the order
  // that the swapping scan produces.
  EXPECT_EQ(codes, (std::vector<int>{3, 2, 1}));
}

TEST(CurrentDataset, SummaryConvertsTotalsOnly) {
  Fixture f({{379, "dBm"}, {396, "ON"}, {395, "2"}});
  CurrentDataset cur;
  ASSERT_TRUE(cur.SelectRow(*f.node, 1));
  // Under dBm with factor 2 on, the totals -1 and -2 of the record come back unchanged.
  UtabSummary s = cur.Summary();
  EXPECT_EQ(s.overdriveFlag, 0);
  EXPECT_EQ(s.analogNoiseFlag, 1);
  EXPECT_NEAR(s.total, -1, 1e-6);
  EXPECT_NEAR(s.totalMax, -2, 1e-6);
  EXPECT_FLOAT_EQ(static_cast<float>(s.analog), -3.f);
}

TEST(DisplaySettings, EveryOptionStartsWithUseRecorded) {
  CDisplaySettings s;
  // These four keys are all the options expected in a new CDisplaySettings; 340 is not one, so
  // Lookup returns null.
  for (int key : {379, 394, 396, 395}) {
    ASSERT_NE(s.Lookup(key), nullptr);
    EXPECT_TRUE(s.Lookup(key)->useRecorded);
    EXPECT_EQ(s.Lookup(key)->value.Index(), 0);
  }
  EXPECT_EQ(s.Lookup(340), nullptr);
}

TEST(DisplaySettings, AnOwnValueOverridesTheRecord) {
  Fixture f({{379, "dBm"}});
  // The own value is written into the header before SelectRow, so the copy taken at selection sees
  // it. Index 8 gives V/m and overrides the recorded dBm.
  f.node->Header()->DisplaySettings().Lookup(379)->useRecorded = false;
  f.node->Header()->DisplaySettings().Lookup(379)->value.SetIndex(8);
  CurrentDataset cur;
  ASSERT_TRUE(cur.SelectRow(*f.node, 1));
  EXPECT_EQ(cur.EffectiveUnit(), "V/m");
}

}  // namespace
}  // namespace zep
