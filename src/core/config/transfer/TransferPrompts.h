#pragma once
// The two questions of a configuration transfer that need more than a message box. The GUI
// answers with its dialogs, the CLI from its flags; every plain message goes through zep::Prompts.
#include <vector>

#include "config/ConfigItem.h"

namespace zep {

class SetupCheckDialogModel;
enum class SetupAction;

class TransferPrompts {
 public:
  virtual ~TransferPrompts() = default;
  // "Configuration Status Error": one line per row table with too few rows; the transfer to the
  // device does not start.
  virtual void ShowStatusError(const std::vector<StatusLine>& lines) = 0;
  // "Setup Error": the front end may change the model's selections (Select) and answers how the
  // choice ended. Store is only taken when dialog.CanStore().
  virtual SetupAction ChooseSetupRepair(SetupCheckDialogModel& dialog) = 0;
};

}  // namespace zep
