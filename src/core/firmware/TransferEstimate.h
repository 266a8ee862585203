#pragma once
// The "Estimated time remaining" of the transfer: worked out after every block from the time the
// block took, shown at most once a second and only when it went down.
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace zep {

class TransferEstimate {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kMinIntervalMs{1000};

  // After a block of `blockSize` data bytes that took `blockTime`; returns the seconds to show,
  // or -1 when the label keeps its value.
  std::int64_t AfterBlock(std::uint64_t remainingBytes, std::chrono::milliseconds blockTime,
                          std::size_t blockSize, Clock::time_point now);

 private:
  bool shown_ = false;
  std::int64_t lastSeconds_ = 0;
  Clock::time_point lastShownAt_{};
};

// The notification value of an estimate: minutes * 65536 + seconds.
std::int32_t EncodeEstimate(std::int64_t seconds);
inline int EstimateMinutes(std::int32_t value) { return value >> 16; }
inline int EstimateSeconds(std::int32_t value) { return value & 0xFFFF; }

}  // namespace zep
