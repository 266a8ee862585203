/*
 * Tests TransferEstimate, which turns the bytes left and the time per block into the seconds
 * remaining, returning -1 when nothing new should be shown. Also tests the packing of seconds into
 * minutes and seconds.
 */
#include "firmware/TransferEstimate.h"

#include <gtest/gtest.h>

namespace zep {
namespace {

using namespace std::chrono_literals;

TEST(TransferEstimate, ShownOncePerSecondAndOnlyWhenLower) {
  TransferEstimate estimate;
  const auto t0 = TransferEstimate::Clock::time_point{} + 100s;
  // 10240 bytes left at 100 ms per 1024-byte block: 1 s.
  EXPECT_EQ(estimate.AfterBlock(10240, 100ms, 1024, t0), 1);
  EXPECT_EQ(estimate.AfterBlock(0, 100ms, 1024, t0 + 500ms), -1);    // too soon
  EXPECT_EQ(estimate.AfterBlock(20480, 100ms, 1024, t0 + 1500ms), -1);  // higher than shown
  // Shown because a second has passed and 0 is below the 1 last shown; the rejected estimate
  // before it did not change what counts as shown.
  EXPECT_EQ(estimate.AfterBlock(0, 100ms, 1024, t0 + 1500ms), 0);
}

TEST(TransferEstimate, FirstEstimateIsAlwaysShown) {
  TransferEstimate estimate;
  // 1,000,000 / 1024 is about 976.6 blocks at 90 ms, about 87.9 s, truncated to 87.
  EXPECT_EQ(estimate.AfterBlock(1'000'000, 90ms, 1024, TransferEstimate::Clock::time_point{}), 87);
}

TEST(TransferEstimate, EncodesMinutesAndSeconds) {
  // 87 s is 1 min 27 s, with the minutes above the low 16 bits.
  EXPECT_EQ(EncodeEstimate(87), 1 * 65536 + 27);
  EXPECT_EQ(EstimateMinutes(EncodeEstimate(3599)), 59);
  EXPECT_EQ(EstimateSeconds(EncodeEstimate(3599)), 59);
  // A huge value must not wrap to a negative code.
  EXPECT_GT(EncodeEstimate(std::int64_t{1} << 40), 0);
}

}  // namespace
}  // namespace zep
