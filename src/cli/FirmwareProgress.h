#pragma once
// Shows the transfer's notifications on stderr: the countdown, the transfer and the programming
// progress. On a terminal one line is rewritten in place; otherwise a line is printed at every
// tenth of the way, so that logs stay short.
#include <cstdint>
#include <ostream>
#include <string>

#include "firmware/FirmwareNotification.h"

namespace zep::cli {

class FirmwareProgress {
 public:
  FirmwareProgress(std::ostream& out, bool terminal) : out_(out), terminal_(terminal) {}
  // Step 1 with the full countdown.
  void Begin(int seconds);
  void Show(FirmwareNotification code, std::int32_t value);
  // Ends a line being rewritten, so that other text starts on a line of its own.
  void EndLine();

 private:
  void Step(const std::string& caption);
  void Percent(int percent);
  // Puts `text` on the live line; `milestone` says whether a log (not a terminal) gets it too.
  void Render(const std::string& text, bool milestone);

  std::ostream& out_;
  bool terminal_;
  bool lineOpen_ = false;
  std::size_t lineLength_ = 0;
  std::string estimate_;
  int percent_ = -1;
};

}  // namespace zep::cli
