/*
 * Shows a session's or a long job's progress on stderr. Update is the single path: on a terminal
 * it redraws the bar through Draw; otherwise it prints a line whenever the text changes and one
 * per tenth of the percentage. Line and the destructor call EndLine first, so other text never
 * follows the bar on its line.
 */
#include "Progress.h"

#include <unistd.h>

#include <algorithm>
#include <iostream>

#include "app/Strings.h"
#include "link/LinkStrings.h"

namespace zep::cli {

namespace {
constexpr int kBarWidth = 30;
constexpr int kPlainStepPercent = 10;  // plain output: one line per step

int StateString(ConnectionState state) {
  switch (state) {
    case ConnectionState::Searching: return str::kSearching;
    case ConnectionState::Connecting: return str::kConnecting;
    case ConnectionState::Connected: return str::kConnected;
    case ConnectionState::Disconnected: return str::kDisconnected;
  }
  // Reached only for a value outside the listed states.
  return str::kDisconnected;
}
}  // namespace

Progress::Progress() : terminal_(::isatty(STDERR_FILENO) != 0) {}

Progress::~Progress() { EndLine(); }

void Progress::Line(const std::string& text) {
  EndLine();
  std::cerr << text << std::endl;
}

void Progress::Draw() {
  int filled = std::clamp(percent_, 0, 100) * kBarWidth / 100;
  // Built by appending: "[" + std::string(...) trips a false -Wrestrict in g++ 12 release builds.
  std::string line(1, '[');
  line.append(static_cast<std::size_t>(filled), '#');
  line.append(static_cast<std::size_t>(kBarWidth - filled), '.');
  line += "] " + std::to_string(percent_) + "% " + text_;
  std::size_t width = line.size();
  // Pads a shorter line with spaces to cover what is left of the previously drawn, longer line.
  if (width < drawnWidth_) line += std::string(drawnWidth_ - width, ' ');
  drawnWidth_ = width;
  std::cerr << '\r' << line << std::flush;
  lineOpen_ = true;
}

void Progress::Update(int percent, const std::string& text) {
  percent_ = percent;
  text_ = text;
  if (terminal_) {
    Draw();
    return;
  }
  if (text != lastPlainText_ && !text.empty()) {
    lastPlainText_ = text;
    Line(text);
  }
  // Plain output logs one line per new tenth. From -1, 5 % prints nothing, since both give tenth
  // 0, while 15 % prints "15%". A percentage of 0 is never logged.
  if (percent / kPlainStepPercent != lastPlainPercent_ / kPlainStepPercent && percent > 0) {
    lastPlainPercent_ = percent;
    Line(std::to_string(percent) + "%");
  }
}

void Progress::SetText(const std::string& text) { Update(percent_, text); }

void Progress::ShowStatusMessage(const std::string& text) {
  if (terminal_ && statusWords_) {
    if (std::string words = statusWords_(text); !words.empty()) return SetText(words);
  }
  SetText(text);
}

void Progress::SetProgress(int percent) {
  // Without this reset, a second job climbing to the same tenth the previous job reached would
  // print nothing for that step.
  if (percent == 0 && percent_ > 0) lastPlainPercent_ = -1;  // a reset starts the next count afresh
  Update(percent, text_);
}

void Progress::ShowConnectionState(ConnectionState state) {
  // "Connecting..." comes with every tick; show each state once when it changes.
  int s = static_cast<int>(state);
  // The state is compared as an int against lastState_, which starts at -1, so the first state is
  // always shown.
  if (s == lastState_) return;
  lastState_ = s;
  if (terminal_) {
    Update(percent_, LoadString(StateString(state)));
  } else {
    Line(LoadString(StateString(state)));
  }
}

void Progress::EndLine() {
  if (!lineOpen_) return;
  // Unlike a plain newline, the bar is blanked with spaces and the cursor returned, so the next
  // text reuses that line.
  std::cerr << '\r' << std::string(drawnWidth_, ' ') << '\r' << std::flush;
  lineOpen_ = false;
  drawnWidth_ = 0;
}

}  // namespace zep::cli
