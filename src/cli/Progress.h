#pragma once
// Progress on stderr: one redrawn bar line when stderr is a terminal, plain lines otherwise.
#include <functional>
#include <string>

#include "link/Session.h"

namespace zep::cli {

class Progress : public SessionObserver {
 public:
  Progress();  // detects the terminal
  explicit Progress(bool terminal) : terminal_(terminal) {}
  ~Progress() override;

  // General use (any long job): percent 0..100, text beside the bar.
  void Update(int percent, const std::string& text);
  void SetText(const std::string& text);
  // Ends the bar line, so that other output starts on a fresh line.
  void EndLine();
  bool isTerminal() const { return terminal_; }
  // On a terminal, the session's status texts (the commands sent) pass through `say`, which may
  // put them in the user's words; an empty answer keeps the text as it was.
  void SetStatusWords(std::function<std::string(const std::string&)> say) { statusWords_ = std::move(say); }

  // The session's notifications.
  void ShowConnectionState(ConnectionState state) override;
  void ShowStatusMessage(const std::string& text) override;
  void ShowIdleMessage() override {}
  void SetProgress(int percent) override;

 private:
  void Draw();
  void Line(const std::string& text);

  bool terminal_;
  bool lineOpen_ = false;
  std::size_t drawnWidth_ = 0;
  int percent_ = 0;
  int lastPlainPercent_ = -1;
  std::string text_;
  std::string lastPlainText_;
  int lastState_ = -1;
  std::function<std::string(const std::string&)> statusWords_;
};

}  // namespace zep::cli
