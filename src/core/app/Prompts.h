#pragma once
// Questions and messages that the core puts to the user. The GUI answers with dialogs, the CLI
// from its flags and on the terminal. Subsystems with questions of their own (dataset selection,
// the setup error choice) declare small interfaces beside their code.
#include <string>

namespace zep {

// The message type word: button set in the low nibble, icon in the next.
namespace mb {
constexpr unsigned kOk = 0x00;
constexpr unsigned kOkCancel = 0x01;
constexpr unsigned kAbortRetryIgnore = 0x02;
constexpr unsigned kYesNoCancel = 0x03;
constexpr unsigned kYesNo = 0x04;
constexpr unsigned kRetryCancel = 0x05;
constexpr unsigned kIconStop = 0x10;
constexpr unsigned kIconQuestion = 0x20;
constexpr unsigned kIconExclamation = 0x30;
constexpr unsigned kIconInformation = 0x40;
constexpr unsigned kButtonMask = 0x0F;
constexpr unsigned kIconMask = 0xF0;
}  // namespace mb

// Button ids that end a message or question.
namespace id {
constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr int kYes = 6;
constexpr int kNo = 7;
constexpr int kYesToAll = 11;
}  // namespace id

class Prompts {
 public:
  virtual ~Prompts() = default;
  // Every message of the program; returns the id of the button that ended it.
  virtual int ShowMessage(const std::string& text, unsigned typeWord) = 0;
  // "The file ... already exists": id::kYes, id::kYesToAll, id::kNo or id::kCancel.
  virtual int AskReplaceFile(const std::string& path) = 0;
};

}  // namespace zep
