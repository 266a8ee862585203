#include "CliPrompts.h"

#include <iostream>

#include "app/Strings.h"

namespace zep::cli {

int CliPrompts::ShowMessage(const std::string& text, unsigned typeWord) {
  if (beforeMessage_) beforeMessage_();
  ++messages_;
  const unsigned icon = typeWord & mb::kIconMask;
  if (icon == mb::kIconStop || icon == mb::kIconExclamation) ++errors_;
  std::cerr << text << std::endl;
  switch (typeWord & mb::kButtonMask) {
    case mb::kOkCancel:
      return answers_.yes ? id::kOk : id::kCancel;
    case mb::kYesNo:
      return answers_.yes ? id::kYes : id::kNo;
    case mb::kYesNoCancel:
      return answers_.yes ? id::kYes : id::kCancel;
    case mb::kRetryCancel:
      return id::kCancel;  // a script cannot fix the cause: never retry for ever
    case mb::kAbortRetryIgnore:
      return 3;  // abort
    default:
      return id::kOk;
  }
}

int CliPrompts::AskReplaceFile(const std::string& path) {
  if (answers_.overwrite) return id::kYes;
  if (beforeMessage_) beforeMessage_();
  std::cerr << Substitute(LoadString("cli_file_exists"), {path}) << std::endl;
  return id::kCancel;
}

}  // namespace zep::cli
