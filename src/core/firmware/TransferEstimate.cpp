/*
 * Works out the remaining transfer time from each block's duration, shows it only when it falls
 * and at most once per kMinIntervalMs, and packs it into a minutes/seconds notification value.
 */
#include "firmware/TransferEstimate.h"

namespace zep {

std::int64_t TransferEstimate::AfterBlock(std::uint64_t remainingBytes, std::chrono::milliseconds blockTime,
                                          std::size_t blockSize, Clock::time_point now) {
  if (blockSize == 0) return -1;
  const auto ms = static_cast<std::uint64_t>(blockTime.count() < 0 ? 0 : blockTime.count());
  // Example: 102400 bytes left after a 1024-byte block that took 200 ms gives 102400 * 200 / 1000
  // / 1024 = 20 seconds.
  const auto seconds = static_cast<std::int64_t>(remainingBytes * ms / 1000 / blockSize);
  // The first estimate is always shown; later ones only when a second has passed and the value
  // went down.
  if (shown_ && (now - lastShownAt_ < kMinIntervalMs || seconds >= lastSeconds_)) return -1;
  shown_ = true;
  lastSeconds_ = seconds;
  lastShownAt_ = now;
  return seconds;
}

std::int32_t EncodeEstimate(std::int64_t seconds) {
  constexpr std::int64_t kMaxMinutes = 0x7FFF;  // keeps the value positive in 32 bits
  if (seconds < 0) seconds = 0;
  std::int64_t minutes = seconds / 60;
  // Estimates over 0x7FFF minutes are shown as 0x7FFF:59.
  if (minutes > kMaxMinutes) return static_cast<std::int32_t>((kMaxMinutes << 16) | 59);
  return static_cast<std::int32_t>((minutes << 16) | (seconds % 60));
}

}  // namespace zep
