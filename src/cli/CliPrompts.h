#pragma once
// Prompts for the command line: messages go to stderr, questions are answered from the flags.
#include <functional>
#include <string>

#include "app/Prompts.h"

namespace zep::cli {

class CliPrompts : public Prompts {
 public:
  struct Answers {
    bool yes = false;        // Yes/OK/Retry for questions; otherwise No/Cancel
    bool overwrite = false;  // replace existing files
  };

  CliPrompts() = default;
  explicit CliPrompts(Answers answers) : answers_(answers) {}

  // Writes the text (and nothing else) as one message to stderr; questions get the answer of the flags.
  int ShowMessage(const std::string& text, unsigned typeWord) override;
  int AskReplaceFile(const std::string& path) override;

  void setAnswers(Answers answers) { answers_ = answers; }
  // Messages with the error or warning icon so far: a command that saw one fails.
  int errorCount() const { return errors_; }
  int messageCount() const { return messages_; }
  // Called before anything is written, e.g. to end a progress line.
  void setBeforeMessage(std::function<void()> hook) { beforeMessage_ = std::move(hook); }

 private:
  Answers answers_;
  int errors_ = 0;
  int messages_ = 0;
  std::function<void()> beforeMessage_;
};

}  // namespace zep::cli
