#pragma once
// Prompts that record every message and every file question instead of showing them.
#include <string>
#include <vector>

#include "app/Prompts.h"

namespace zep::test {

class RecordingPrompts : public Prompts {
 public:
  // `replaceAnswer`: what every "replace the file?" question is answered.
  explicit RecordingPrompts(int replaceAnswer = id::kNo) : replaceAnswer_(replaceAnswer) {}

  int ShowMessage(const std::string& text, unsigned typeWord) override {
    messages.push_back(text);
    types.push_back(typeWord);
    return id::kOk;
  }
  int AskReplaceFile(const std::string& path) override {
    replaceQuestions.push_back(path);
    return replaceAnswer_;
  }

  std::vector<std::string> messages;
  std::vector<unsigned> types;  // of each message
  std::vector<std::string> replaceQuestions;

 private:
  int replaceAnswer_;
};

}  // namespace zep::test
