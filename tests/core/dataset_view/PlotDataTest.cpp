#include "dataset_view/PlotData.h"

#include <gtest/gtest.h>

namespace zep {
namespace {

TEST(PlotData, ReductionKeepsEveryExtremeOfAColumn) {
  // 1000 points over 10 columns; column 3 holds a single spike, column 7 a single dip.
  std::vector<double> x, y;
  for (int i = 0; i < 1000; ++i) {
    x.push_back(i);
    y.push_back(i == 350 ? 100 : i == 777 ? -100 : (i % 2 ? 1 : -1));
  }
  const auto spans = ReduceToColumns(x, y, 0, 1000, 10);
  ASSERT_EQ(spans.size(), 10u);
  EXPECT_EQ(spans[3].high, 100);
  EXPECT_EQ(spans[7].low, -100);
  EXPECT_EQ(spans[0].first, -1);  // x = 0
  EXPECT_EQ(spans[0].last, 1);    // x = 99
  EXPECT_EQ(spans[5].high, 1);
  EXPECT_EQ(spans[5].low, -1);

  // A zoomed range sees only its own points; columns without points stay unused.
  const auto zoomed = ReduceToColumns(x, y, 348.5, 352.5, 8);
  EXPECT_FALSE(zoomed[0].used);
  EXPECT_TRUE(zoomed[3].used);
  EXPECT_EQ(zoomed[3].high, 100);
  EXPECT_TRUE(ReduceToColumns(x, y, 5, 5, 10)[0].used == false);
}

TEST(PlotData, NearestPointAndFrequencyAxis) {
  const std::vector<double> x = {0, 10, 20};
  EXPECT_EQ(NearestPoint(x, -5), 0u);
  EXPECT_EQ(NearestPoint(x, 14), 1u);
  EXPECT_EQ(NearestPoint(x, 16), 2u);
  EXPECT_EQ(NearestPoint(x, 99), 2u);
  EXPECT_FALSE(NearestPoint({}, 1));
  EXPECT_EQ(FrequencyAxisScale(3e9).unit, "GHz");
  EXPECT_EQ(FrequencyAxisScale(935.2e6).unit, "MHz");
  EXPECT_EQ(FrequencyAxisScale(100e3).unit, "kHz");
  EXPECT_EQ(FrequencyAxisScale(50).unit, "Hz");
}

}  // namespace
}  // namespace zep
