/*
 * Answers the program's prompts for a command-line run. Messages go to stderr and are counted,
 * with stop and exclamation icons also counted as errors. Questions get their answers from the
 * Answers flags. Replacing a file is asked on a terminal and refused otherwise, and dataset
 * selection comes from the choice string instead of the user. The hook set with setBeforeMessage
 * runs before each prompt writes anything.
 */
#include "base/TextHelpers.h"
#include "CliPrompts.h"

#include <unistd.h>

#include <iostream>
#include <vector>

#include "CliStrings.h"
#include "DatasetChoice.h"
#include "app/Strings.h"

namespace zep::cli {

void CliPrompts::BeforeOutput() const {
  if (beforeMessage_) beforeMessage_();
}

int CliPrompts::ShowMessage(const std::string& text, unsigned typeWord) {
  BeforeOutput();
  ++messages_;
  // The icon bits decide whether a message counts as an error; the button bits below decide the
  // answer.
  const unsigned icon = typeWord & mb::kIconMask;
  if (icon == mb::kIconStop || icon == mb::kIconExclamation) ++errors_;
  std::cerr << EscapeControlChars(text, true) << std::endl;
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
  // --overwrite, or an earlier "all" answer, replaces without asking.
  if (answers_.overwrite || replaceAll_) return id::kYes;
  BeforeOutput();
  // Only a terminal is asked. An empty or unknown answer, or end of input, gives Cancel.
  if (::isatty(STDIN_FILENO)) {
    std::cerr << Substitute(LoadString(text::kReplaceQuestion), {EscapeControlChars(path)}) << std::flush;
    std::string answer;
    std::getline(std::cin, answer);
    if (answer == "y" || answer == "yes") return id::kYes;
    if (answer == "a" || answer == "all") {
      replaceAll_ = true;
      return id::kYes;
    }
    if (answer == "n" || answer == "no") return id::kNo;
    return id::kCancel;
  }
  // Off a terminal, the file-exists message is printed and the answer is Cancel.
  std::cerr << Substitute(LoadString(text::kFileExists), {EscapeControlChars(path)}) << std::endl;
  return id::kCancel;
}

bool CliPrompts::SelectDatasets(DatasetSelectionModel& model) {
  BeforeOutput();
  // The table goes to stdout: a header of column titles, then one tab-separated line per dataset
  // row.
  for (int c = 0; c < DatasetSelectionModel::kColumnCount; ++c)
    std::cout << (c ? "\t" : "") << DatasetSelectionModel::ColumnTitle(c);
  std::cout << '\n';
  for (std::size_t r = 0; r < model.RowCount(); ++r) {
    for (int c = 0; c < DatasetSelectionModel::kColumnCount; ++c)
      std::cout << (c ? "\t" : "") << EscapeControlChars(model.Text(r, c));
    std::cout << '\n';
  }
  std::cout << std::flush;

  std::vector<std::size_t> rows;
  std::string error;
  // A choice that does not fit the row count is refused and marked, so the caller can report it as
  // a usage error.
  if (!ParseDatasetChoice(datasetChoice_, model.RowCount(), rows, error)) {
    std::cerr << error << std::endl;
    selectionRefused_ = true;
    return false;
  }
  // After the chosen rows are selected, the model decides whether the selection can be confirmed.
  model.AllSelected(rows);
  return model.CanConfirm();
}

}  // namespace zep::cli
