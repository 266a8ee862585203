/*
 * Turns the boot loader's text lines into a programming percentage with a five-step state machine
 * in step_: checksum check started, checksum passed, blocks erased, blocks written, final check
 * passed. Block numbers taken from the lines are kept in start_, end_ and current_, and
 * BlockPercent maps them onto 10–50 for erasing and 50–90 for writing. Outside the erase step, a
 * line without the step's keyword gives -1.
 */
#include "firmware/ProgrammingProgress.h"

#include <charconv>

namespace zep {
namespace {

constexpr std::string_view kVerifyStart = "Verify checksums";
constexpr std::string_view kVerified = "Checksums verified correct";
constexpr std::string_view kStartBlock = "dwStartBlock=";
constexpr std::string_view kEndBlock = "dwEndBlock=";
constexpr std::string_view kErased = "BLOCK_ERASED:";
constexpr std::string_view kWritten = "FlashWrite: Block";

// The decimal number after the last occurrence of `keyword` on the line (blanks skipped);
// false when the keyword is missing or no number follows it.
bool NumberAfter(std::string_view line, std::string_view keyword, std::int64_t& value) {
  // The last occurrence counts, so a line that repeats the keyword yields the number after its
  // final copy.
  const auto pos = line.rfind(keyword);
  if (pos == std::string_view::npos) return false;
  std::size_t i = pos + keyword.size();
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  std::int64_t n = 0;
  auto [end, ec] = std::from_chars(line.data() + i, line.data() + line.size(), n);
  if (ec != std::errc() || end == line.data() + i) return false;
  value = n;
  return true;
}

bool Contains(std::string_view line, std::string_view part) { return line.find(part) != std::string_view::npos; }

}  // namespace

int ProgrammingProgress::BlockPercent(int base, int span) const {
  // Example: start 1, end 100 gives 100 blocks; current 51 gives done 50, so BlockPercent(10, 40)
  // returns 10 + 50% of 40 = 30.
  const std::int64_t blocks = end_ - start_ + 1;
  if (blocks <= 0) return -1;  // a loader reporting end before start: nothing sensible to show
  std::int64_t done = current_ - start_;
  if (done < 0) done = 0;
  if (done > blocks) done = blocks;
  return base + static_cast<int>(static_cast<double>(done) / static_cast<double>(blocks) * 100.0 *
                                 (static_cast<double>(span) / 100.0));
}

int ProgrammingProgress::OnLine(std::string_view line) {
  switch (step_) {
    case 0:
      if (!Contains(line, kVerifyStart)) return -1;
      step_ = 1;
      return 0;
    case 1:
      if (!Contains(line, kVerified)) return -1;
      step_ = 2;
      return 10;
    case 2: {
      // Each value changes only when its keyword is on the line and keeps its earlier value
      // otherwise. Once all three are known, every later line in this step returns the percentage
      // again.
      NumberAfter(line, kStartBlock, start_);
      NumberAfter(line, kEndBlock, end_);
      NumberAfter(line, kErased, current_);
      if (!BlocksKnown()) return -1;
      const int percent = BlockPercent(10, 40);
      // Erasing ends when the erased block reaches the last block; the next step then waits for
      // "FlashWrite: Block" lines.
      if (current_ >= end_) step_ = 3;
      return percent;
    }
    case 3:
      if (!NumberAfter(line, kWritten, current_) || !BlocksKnown()) return -1;
      // Writing the last block jumps straight to 90 and starts the wait for the final "Checksums
      // verified correct".
      if (current_ < end_) return BlockPercent(50, 40);
      step_ = 4;
      return 90;
    case 4:
      if (!Contains(line, kVerified)) return -1;
      step_ = kDone;
      return 100;
    default:
      return -1;
  }
}

}  // namespace zep
