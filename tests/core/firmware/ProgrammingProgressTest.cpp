#include "firmware/ProgrammingProgress.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zep {
namespace {

// Feeds a loader transcript and collects the percentages shown.
std::vector<int> Shown(ProgrammingProgress& progress, const std::vector<std::string>& lines) {
  std::vector<int> shown;
  for (const auto& line : lines) {
    const int percent = progress.OnLine(line);
    if (percent >= 0) shown.push_back(percent);
  }
  return shown;
}

TEST(ProgrammingProgress, FollowsAWholeTranscript) {
  ProgrammingProgress progress;
  const std::vector<std::string> lines = {
      "Checksums verified correct",  // before the verify step: ignored
      "Verify checksums ...",
      "noise",
      "Checksums verified correct",
      "dwStartBlock=3 dwEndBlock=6",
      "BLOCK_ERASED: 3",
      "BLOCK_ERASED:4 BLOCK_ERASED:5",
      "BLOCK_ERASED:6",
      "FlashWrite: Block 3",
      "FlashWrite: Block 5",
      "FlashWrite: Block 6",
      "Checksums verified correct",
  };
  // erase: 10 + (c-3)/4*40 -> 10, 30 (the last number of the line counts), 40;
  // write: 50 + (c-3)/4*40 -> 50, 70, then 90 at the end block.
  EXPECT_EQ(Shown(progress, lines), (std::vector<int>{0, 10, 10, 30, 40, 50, 70, 90, 100}));
  EXPECT_TRUE(progress.Complete());
}

TEST(ProgrammingProgress, WaitsForAllThreeBlockNumbers) {
  ProgrammingProgress progress;
  Shown(progress, {"Verify checksums", "Checksums verified correct"});
  EXPECT_EQ(progress.OnLine("BLOCK_ERASED:1"), -1);  // start and end still unknown
  EXPECT_EQ(progress.OnLine("dwStartBlock=1"), -1);
  EXPECT_EQ(progress.OnLine("dwEndBlock=10"), 10);
  EXPECT_EQ(progress.OnLine("BLOCK_ERASED:"), 10);  // no number: the current block stays
  EXPECT_EQ(progress.Step(), 2);
}

TEST(ProgrammingProgress, TruncatesAndNeverLeavesItsRange) {
  struct Case {
    std::int64_t start, end, erased;
    int percent;
  };
  // 10 + 99/100*40 = 49.6 -> 49; a block before the start counts as the start; an end before the
  // start shows nothing rather than dividing by zero.
  for (const Case c : {Case{1, 100, 100, 49}, Case{5, 8, 2, 10}, Case{5, 3, 4, -1}}) {
    ProgrammingProgress progress;
    Shown(progress, {"Verify checksums", "Checksums verified correct"});
    progress.OnLine("dwStartBlock=" + std::to_string(c.start) + " dwEndBlock=" + std::to_string(c.end));
    EXPECT_EQ(progress.OnLine("BLOCK_ERASED:" + std::to_string(c.erased)), c.percent)
        << c.start << ".." << c.end << " at " << c.erased;
  }
}

}  // namespace
}  // namespace zep
