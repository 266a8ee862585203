#pragma once
// Follows the boot loader's text lines after the image was received: checksum check, erasing the
// flash blocks, writing them, the final check. Turns them into the programming percentage.
#include <cstdint>
#include <string_view>

namespace zep {

class ProgrammingProgress {
 public:
  // Feeds one non-empty line; returns the percentage to show, or -1 when the line changes nothing.
  int OnLine(std::string_view line);
  // The loader reported the final checksum check: the update is done.
  bool Complete() const { return step_ == kDone; }
  int Step() const { return step_; }

 private:
  static constexpr int kDone = 5;
  // Percentage of a block within start..end, scaled to `span` percent from `base`.
  int BlockPercent(int base, int span) const;
  bool BlocksKnown() const { return start_ >= 1 && end_ >= 1 && current_ >= 1; }

  int step_ = 0;
  std::int64_t start_ = 0;
  std::int64_t end_ = 0;
  std::int64_t current_ = 0;
};

}  // namespace zep
