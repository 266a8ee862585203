#pragma once
// Prompts of a configuration transfer that record the status errors and the setup choices too.
#include <functional>
#include <string>
#include <vector>

#include "config/transfer/SetupCheck.h"
#include "config/transfer/TransferPrompts.h"
#include "support/RecordingPrompts.h"

namespace zep::test {

class RecordingTransferPrompts : public RecordingPrompts, public TransferPrompts {
 public:
  std::vector<std::vector<StatusLine>> statusErrors;
  std::vector<std::string> dialogs;  // the setup name of each "Setup Error" choice
  std::function<SetupAction(SetupCheckDialogModel&)> choose = [](SetupCheckDialogModel&) {
    return SetupAction::Ignore;
  };

  void ShowStatusError(const std::vector<StatusLine>& lines) override { statusErrors.push_back(lines); }
  SetupAction ChooseSetupRepair(SetupCheckDialogModel& dialog) override {
    dialogs.push_back(dialog.setupName());
    return choose(dialog);
  }
};

}  // namespace zep::test
