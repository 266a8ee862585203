#pragma once
// Prompts that record every message instead of showing it.
#include <string>
#include <vector>

#include "app/Prompts.h"

namespace zep::test {

class RecordingPrompts : public Prompts {
 public:
  int ShowMessage(const std::string& text, unsigned typeWord) override {
    messages.push_back(text);
    types.push_back(typeWord);
    return id::kOk;
  }
  int AskReplaceFile(const std::string&) override { return id::kYes; }
  std::vector<std::string> messages;
  std::vector<unsigned> types;
};

}  // namespace zep::test
