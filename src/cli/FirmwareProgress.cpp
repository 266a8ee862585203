/*
 * Turns FirmwareTransfer notifications into progress text on a stream. Step prints a caption on
 * its own line and resets the percent and the estimate. The countdown and the percentages go
 * through Render, which rewrites one line on a terminal or, in a log, prints only milestone lines.
 * EndLine must run before any other output so that the output starts on a fresh line.
 */
#include "FirmwareProgress.h"

#include "app/Strings.h"
#include "firmware/FirmwareMessages.h"
#include "firmware/TransferEstimate.h"

namespace zep::cli {
namespace {

constexpr int kBarWidth = 30;
constexpr int kLogEverySeconds = 10;
constexpr int kLogEveryPercent = 10;

std::string Bar(int percent) {
  // Percent clamps its value to 0..100 before this is called. At 45 %, 45 * 30 / 100 = 13 '#'
  // followed by 17 '.'.
  const int filled = percent * kBarWidth / 100;
  // Built by appending: a chain of "+" on temporaries trips a false -Wrestrict in g++ 12 at -O2.
  std::string bar(1, '[');
  bar.append(static_cast<std::size_t>(filled), '#');
  bar.append(static_cast<std::size_t>(kBarWidth - filled), '.');
  bar += "] ";
  bar += std::to_string(percent);
  bar += " %";
  return bar;
}

}  // namespace

void FirmwareProgress::Begin(int seconds) {
  Step(LoadString("firmware.SwitchOn"));
  Render("  " + LoadString("firmware.TimeRemaining") + " " + CountdownLabel(seconds), true);
}

void FirmwareProgress::Show(FirmwareNotification code, std::int32_t value) {
  switch (code) {
    case FirmwareNotification::kCountdown:
      Render("  " + LoadString("firmware.TimeRemaining") + " " + CountdownLabel(value),
             value % kLogEverySeconds == 0 && value > 0);
      break;
    case FirmwareNotification::kDeviceFound:
      Step(LoadString("firmware.Transferring"));
      break;
    case FirmwareNotification::kEstimate:
      // The estimate is stored and shown beside the bar until it reaches 100 %; the next Step
      // clears it.
      estimate_ = LoadString("firmware.EstimatedTime") + " " +
                  EstimateLabel(EstimateMinutes(value), EstimateSeconds(value));
      break;
    case FirmwareNotification::kTransferProgress:
    case FirmwareNotification::kProgramProgress:
      Percent(value);
      break;
    case FirmwareNotification::kTransferDone:
      Step(LoadString("firmware.Programming"));
      break;
    case FirmwareNotification::kNoDevice:
    case FirmwareNotification::kSuccess:
    case FirmwareNotification::kFailure:
      EndLine();
      break;
  }
}

void FirmwareProgress::Step(const std::string& caption) {
  EndLine();
  out_ << caption << '\n';
  estimate_.clear();
  percent_ = -1;
}

void FirmwareProgress::Percent(int percent) {
  if (percent < 0) percent = 0;
  if (percent > 100) percent = 100;
  // A log gets a line when a new tenth is reached; a terminal every change.
  const bool milestone = percent_ < 0 || percent / kLogEveryPercent != percent_ / kLogEveryPercent;
  percent_ = percent;
  std::string text = "  " + Bar(percent);
  if (!estimate_.empty() && percent < 100) text += "  " + estimate_;
  Render(text, milestone);
}

void FirmwareProgress::Render(const std::string& text, bool milestone) {
  if (!terminal_) {
    if (milestone) out_ << text << '\n' << std::flush;
    return;
  }
  out_ << '\r' << text;
  // Pads a shorter text with spaces so that no characters of the previous, longer text stay
  // visible.
  if (text.size() < lineLength_) out_ << std::string(lineLength_ - text.size(), ' ');
  out_ << std::flush;
  lineLength_ = text.size();
  lineOpen_ = true;
}

void FirmwareProgress::EndLine() {
  if (lineOpen_) out_ << '\n' << std::flush;
  lineOpen_ = false;
  lineLength_ = 0;
}

}  // namespace zep::cli
