// zep config pull / push: the whole configuration from the device into a .zep file and back.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "OutputTarget.h"
#include "base/TextHelpers.h"
#include "CliCommand.h"
#include "base/Text.h"
#include "CliStrings.h"
#include "ConfigCommand.h"
#include "DeviceRunner.h"
#include "app/Strings.h"
#include "config/ConfigFile.h"
#include "config/transfer/ConfigTransfer.h"
#include "config/transfer/TransferActions.h"
#include "link/Session.h"

namespace zep::cli {
namespace {

using Outcome = ConfigTransferOperation::Outcome;

enum class SetupPolicy { Ask, Ignore, Store, Delete };

// Texts are UTF-8: the column width counts characters, not bytes.
size_t TextWidth(const std::string& text) { return Utf8Length(text); }

void PrintTable(std::ostream& out, const std::vector<std::vector<std::string>>& rows) {
  std::vector<size_t> widths;
  for (const auto& row : rows) {
    widths.resize(std::max(widths.size(), row.size()), 0);
    for (size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], TextWidth(row[c]));
  }
  for (const auto& row : rows) {
    std::string line = "  ";
    for (size_t c = 0; c < row.size(); ++c) {
      line += row[c];
      if (c + 1 < row.size()) line += std::string(widths[c] - TextWidth(row[c]) + 2, ' ');
    }
    out << line << '\n';
  }
}

// The front end of the transfer's two questions: the status error list is printed, the setup
// choice is taken from --setups, or printed when there is none.
class CliTransferPrompts : public TransferPrompts {
 public:
  explicit CliTransferPrompts(SetupPolicy policy) : policy_(policy) {}
  void setBeforeOutput(std::function<void()> hook) { beforeOutput_ = std::move(hook); }

  void ShowStatusError(const std::vector<StatusLine>& lines) override {
    Before();
    std::cerr << LoadString("transfer.StatusErrorCaption") << '\n' << LoadString("transfer.StatusErrorText") << '\n';
    std::vector<std::vector<std::string>> rows = {
        {LoadString("transfer.ColumnTableType"), LoadString("transfer.ColumnTableName"),
         LoadString("transfer.ColumnElements"), LoadString("transfer.ColumnMinimum")}};
    for (const auto& line : lines)
      rows.push_back({line.tableType, line.tableName, std::to_string(line.rowCount), std::to_string(line.minimumRows)});
    PrintTable(std::cerr, rows);
  }

  SetupAction ChooseSetupRepair(SetupCheckDialogModel& dialog) override {
    Before();
    switch (policy_) {
      case SetupPolicy::Ignore:
        Decision(dialog, "transfer.CliIgnored");
        return SetupAction::Ignore;
      case SetupPolicy::Delete:
        Decision(dialog, "transfer.CliDeleted");
        return SetupAction::Delete;
      case SetupPolicy::Store:
        if (PickReplacements(dialog)) {
          Decision(dialog, "transfer.CliStored");
          return SetupAction::Store;
        }
        PrintDialog(dialog);
        std::cerr << Substitute(LoadString("transfer.CliSetupCannotStore"), {EscapeControlChars(dialog.setupName())})
                  << '\n';
        return SetupAction::Cancel;
      case SetupPolicy::Ask:
        break;
    }
    PrintDialog(dialog);
    std::cerr << LoadString("transfer.CliSetupsOption") << '\n';
    return SetupAction::Cancel;
  }

 private:
  void Before() {
    if (beforeOutput_) beforeOutput_();
  }

  static void Decision(const SetupCheckDialogModel& dialog, const char* what) {
    std::cerr << Substitute(LoadString("transfer.CliSetupDecision"),
                            {EscapeControlChars(dialog.setupName()), LoadString(what)})
              << '\n';
  }

  // Without a person to ask: a choice remembered from an earlier setup of this run, else the
  // "none" entry where the list has one, else the first listed component.
  static bool PickReplacements(SetupCheckDialogModel& dialog) {
    for (int g = 0; g < kSetupGroupCount; ++g) {
      const auto& group = dialog.group(g);
      if (!group.enabled || group.slots[static_cast<size_t>(group.selection)] >= 0) continue;
      if (group.entries.size() < 2) return false;
      dialog.Select(g, 1);
    }
    return dialog.CanStore();
  }

  static void PrintDialog(const SetupCheckDialogModel& dialog) {
    std::cerr << dialog.Caption() << '\n' << dialog.Message() << '\n';
    for (const auto& group : dialog.groups()) {
      std::cerr << "  " << StripMnemonic(group.label) << '\n';
      if (!group.enabled) continue;
      std::string choices;
      for (size_t i = 1; i < group.entries.size(); ++i) choices += (i > 1 ? " | " : "") + group.entries[i];
      std::cerr << Substitute(LoadString("transfer.CliChoices"), {choices}) << '\n';
    }
    std::cerr << StripMnemonic(dialog.Notes()) << '\n';
  }

  SetupPolicy policy_;
  std::function<void()> beforeOutput_;
};

struct PullOptions {
  DeviceOptions device;
  std::string file;
  bool force = false;
};

struct PushOptions {
  DeviceOptions device;
  std::string file;
  std::string setups;
  bool yes = false;
};

SetupPolicy PolicyOf(const std::string& text) {
  if (text == "ignore") return SetupPolicy::Ignore;
  if (text == "store") return SetupPolicy::Store;
  if (text == "delete") return SetupPolicy::Delete;
  return SetupPolicy::Ask;
}

// Runs one transfer of `doc`; true when it ran to its end.
bool RunTransfer(DeviceRunner& runner, int pendingAction, CAbstractConfigDoc& doc, TransferPrompts& transferPrompts) {
  std::shared_ptr<ConfigTransferOperation> run;
  RegisterConfigTransferActions(runner.session(), doc, transferPrompts,
                                [&run](std::shared_ptr<ConfigTransferOperation> started) { run = std::move(started); });
  const bool ok = runner.Run(pendingAction);
  const bool completed = run && run->outcome() == Outcome::Completed;
  if (!completed && !runner.interrupted()) {
    runner.progress().EndLine();
    std::cerr << LoadString("transfer.CliNotCompleted") << std::endl;
  }
  return ok && completed;
}

int RunPull(const PullOptions& options) {
  std::error_code ec;
  if (!options.force && std::filesystem::exists(options.file, ec)) {
    std::cerr << Substitute(LoadString(text::kFileExists), {EscapeControlChars(options.file)}) << std::endl;
    return kExitFailure;
  }
  if (!CheckOutputBeforeWork(options.file)) return kExitFailure;
  DeviceRunner runner(options.device);
  CliTransferPrompts transferPrompts(SetupPolicy::Ask);
  transferPrompts.setBeforeOutput([&runner] { runner.progress().EndLine(); });
  CConfigDoc doc;
  CLibraryDoc library;
  LinkDocuments(doc, library);
  const bool done = RunTransfer(runner, action::kConfigFromDevice, doc, transferPrompts);
  // Half a configuration is not written over a file: the device still holds all of it.
  if (!done) return kExitFailure;
  try {
    SaveConfigFile(doc, options.file);
  } catch (const ArchiveError& e) {
    std::cerr << EscapeControlChars(options.file) << ": " << EscapeControlChars(SaveFailureMessage(e)) << std::endl;
    return kExitFailure;
  }
  std::cout << Substitute(LoadString("transfer.CliPulled"), {options.file}) << '\n';
  std::vector<std::vector<std::string>> rows;
  for (TableKind kind : kAllTableKinds) rows.push_back({TableCaption(kind), std::to_string(doc.ItemCount(kind))});
  PrintTable(std::cout, rows);
  return kExitOk;
}

// The overwrite warning: always shown; --yes, or a "y" typed on a terminal, goes on.
int Confirm(bool yes) {
  std::cerr << LoadString("transfer.OverwriteWarning") << std::endl;
  if (yes) return kExitOk;
  if (!::isatty(STDIN_FILENO)) {
    std::cerr << LoadString("transfer.CliNeedsYes") << std::endl;
    return kExitUsage;
  }
  std::cerr << LoadString("transfer.CliAskContinue") << std::flush;
  std::string answer;
  std::getline(std::cin, answer);
  return answer == "y" || answer == "Y" || answer == "yes" ? kExitOk : kExitFailure;
}

int RunPush(const PushOptions& options) {
  // Read as a .zep, a JSON text would fail with a message about its first bytes read as counts.
  if (!EndsWithNoCase(options.file, ".zep")) {
    std::cerr << "zep config push: " << Substitute(LoadString(text::kPushNeedsZep), {options.file}) << std::endl;
    return kExitUsage;
  }
  CConfigDoc doc;
  CLibraryDoc library;
  LinkDocuments(doc, library);
  try {
    LoadConfigFile(doc, options.file);
  } catch (const ArchiveError& e) {
    std::cerr << EscapeControlChars(options.file) << ": " << LoadFailureMessage(e) << std::endl;
    return kExitFailure;
  }
  WarnUnmappableTexts(doc, "push");
  DeviceRunner runner(options.device, CliPrompts::Answers{options.yes, false});
  CliTransferPrompts transferPrompts(PolicyOf(options.setups));
  transferPrompts.setBeforeOutput([&runner] { runner.progress().EndLine(); });
  if (!CheckTransferable(doc, runner.prompts(), transferPrompts)) return kExitFailure;
  if (const int confirmed = Confirm(options.yes); confirmed != kExitOk) return confirmed;

  const bool done = RunTransfer(runner, action::kConfigToDevice, doc, transferPrompts);
  if (!done) return kExitFailure;
  std::cout << LoadString("transfer.CliPushed") << std::endl;
  return kExitOk;
}

void Register(CLI::App& app, int& exitCode) {
  CLI::App* config = ConfigCommand(app);

  auto pull = std::make_shared<PullOptions>();
  CLI::App* pullCommand = config->add_subcommand("pull", "transfer the configuration from the device into a .zep file");
  pullCommand->add_option("FILE", pull->file, "the configuration file to write")->required();
  AddOverwriteFlag(*pullCommand, pull->force);
  pullCommand->add_flag("--force", pull->force, "the same as --overwrite");
  AddDeviceOptions(*pullCommand, pull->device);
  pullCommand->callback([pull, &exitCode] { exitCode = RunPull(*pull); });

  auto push = std::make_shared<PushOptions>();
  CLI::App* pushCommand = config->add_subcommand(
      "push", "transfer a .zep file to the device, replacing its whole configuration (not its measurements)");
  pushCommand->add_option("FILE", push->file, "the configuration file to send")->required()->check(CLI::ExistingFile);
  pushCommand->add_option("--setups", push->setups,
                          "a setup whose components are missing after the transfer: ignore (leave it), store "
                          "(replace them by \"none\" where allowed, else the first listed component) or delete; "
                          "without it the transfer stops at such a setup and lists the choices")
      ->check(CLI::IsMember({"ignore", "store", "delete"}));
  pushCommand->add_flag("--yes,-y", push->yes, "overwrite the device's configuration without asking");
  AddDeviceOptions(*pushCommand, push->device);
  pushCommand->callback([push, &exitCode] { exitCode = RunPush(*push); });
}

}  // namespace

ZEP_CLI_COMMAND(410, Register);

}  // namespace zep::cli
