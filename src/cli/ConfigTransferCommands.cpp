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
#include "ConfigTransferCommands.h"
#include "DeviceRunner.h"
#include "app/Strings.h"
#include "archive/ArchiveStrings.h"
#include "archive/ConfigHistory.h"
#include "config/ConfigFile.h"
#include "config/transfer/ConfigSend.h"
#include "config/transfer/ConfigTransfer.h"
#include "config/transfer/TransferActions.h"
#include "link/Session.h"

namespace zep::cli {
namespace {

using Outcome = ConfigTransferOperation::Outcome;

// Taken from --setups; `Ask` applies when the option is missing.
enum class SetupPolicy { Ask, Ignore, Store, Delete };

// Texts are UTF-8: the column width counts characters, not bytes.
size_t TextWidth(const std::string& text) { return Utf8Length(text); }

// Each column is as wide as its widest cell, and rows may have different lengths. Every cell
// except a row's last is padded to that width plus two spaces. Example: if "ab" and "abcd" share
// column 0, the width is 4 and "ab" is followed by 4 spaces.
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

  // `Before()` runs first so that a progress line still open is ended before the table starts on
  // stderr.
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

  // `Ignore` and `Delete` are taken without looking at the dialog. `Store` first picks
  // replacements and cancels with an explanation if it cannot store. `Ask` prints the dialog and a
  // hint at --setups, then cancels.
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
    // Groups that are disabled, or whose selected slot already holds a component, are left alone.
    // Any other group takes its entry 1, the same entry that `PrintDialog` lists first; a group
    // with fewer than two entries has nothing to take, so storing fails. `CanStore` has the final
    // say.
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
      // Entry 0 is left out of the choices, which are joined as "a | b | c".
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
  std::string archive;  // where the history is kept
  std::string file;
  bool force = false;
};

struct PushOptions {
  DeviceOptions device;
  std::string archive;  // where the history is kept
  std::string file;
  std::string setups;
  bool yes = false;
  bool noBackup = false;
};

// Anything else, including an empty string, gives `Ask`; the command line itself admits only the
// three named values.
SetupPolicy PolicyOf(const std::string& text) {
  if (text == "ignore") return SetupPolicy::Ignore;
  if (text == "store") return SetupPolicy::Store;
  if (text == "delete") return SetupPolicy::Delete;
  return SetupPolicy::Ask;
}

// Runs one transfer of `doc`; true when it ran to its end.
bool RunTransfer(DeviceRunner& runner, int pendingAction, CAbstractConfigDoc& doc, TransferPrompts& transferPrompts) {
  // `run` stays null when no transfer operation starts, and that counts as not completed.
  std::shared_ptr<ConfigTransferOperation> run;
  RegisterConfigTransferActions(runner.session(), doc, transferPrompts,
                                [&run](std::shared_ptr<ConfigTransferOperation> started) { run = std::move(started); });
  const bool ok = runner.Run(pendingAction);
  const bool completed = run && run->outcome() == Outcome::Completed;
  // After an interruption the runner has already said what happened, so no second message is
  // printed.
  if (!completed && !runner.interrupted()) {
    runner.progress().EndLine();
    std::cerr << LoadString("transfer.CliNotCompleted") << std::endl;
  }
  return ok && completed;
}

// Keeps a configuration in the history; a failure is told but does not undo the transfer.
std::int64_t KeepInHistory(const std::string& archive, const CAbstractConfigDoc& doc, const std::string& serial,
                           ConfigDirection direction) {
  std::string message;
  // An id of 0 means the configuration was not kept; any other value is the id of the new entry.
  const std::int64_t id = KeepConfigurationInHistory(archive, doc, serial, direction, message);
  if (id == 0) std::cerr << Substitute(LoadString(zep::text::kHistoryKeepFailed), {message}) << std::endl;
  return id;
}

// The questions of a push: a yes/no question (the overwrite warning) takes --yes, else a "y" typed
// on a terminal; without a terminal it is refused with a hint at --yes.
class PushPrompts : public CliPrompts {
 public:
  explicit PushPrompts(bool yes) : CliPrompts(Answers{yes, false}), yes_(yes) {}
  int ShowMessage(const std::string& text, unsigned typeWord) override {
    const int answer = CliPrompts::ShowMessage(text, typeWord);
    // Questions other than yes/no, and every question when --yes was given, keep the base class's
    // answer.
    if ((typeWord & mb::kButtonMask) != mb::kYesNo || yes_) return answer;
    // Without a terminal the question is answered No, and `needsYes_` makes `PushDocument` return
    // `kExitUsage`.
    if (!::isatty(STDIN_FILENO)) {
      std::cerr << LoadString("transfer.CliNeedsYes") << std::endl;
      needsYes_ = true;
      return id::kNo;
    }
    std::cerr << LoadString("transfer.CliAskContinue") << std::flush;
    std::string line;
    std::getline(std::cin, line);
    // Only "y", "Y" and "yes" count as yes; "YES" or an empty line means no.
    return line == "y" || line == "Y" || line == "yes" ? id::kYes : id::kNo;
  }
  bool needsYes() const { return needsYes_; }

 private:
  bool yes_;
  bool needsYes_ = false;
};

// The meter of a push: each run is a connection of its own, run to its end before it returns.
class CliSendMeter : public ConfigSendMeter {
 public:
  // Holds `options` by reference, so the options must outlive the meter, as they do inside
  // `PushDocument`.
  explicit CliSendMeter(const PushOptions& options) : options_(options) {}
  void ReadConfiguration(CAbstractConfigDoc& doc, Done done) override {
    MeterRunResult result;
    result.completed = ReadMeterConfiguration(options_.device, doc, result.serialNumber);
    done(result);
  }
  void WriteConfiguration(CAbstractConfigDoc& doc, Done done) override {
    // The runner answers the meter's own questions from --yes, and its setup policy comes from
    // --setups.
    DeviceRunner runner(options_.device, CliPrompts::Answers{options_.yes, false});
    CliTransferPrompts transferPrompts(PolicyOf(options_.setups));
    transferPrompts.setBeforeOutput([&runner] { runner.progress().EndLine(); });
    MeterRunResult result;
    result.completed = RunTransfer(runner, action::kConfigToDevice, doc, transferPrompts);
    // The serial number is read from the session even when the transfer did not complete.
    result.serialNumber = runner.session().deviceInfo().serialNumber;
    done(result);
  }

 private:
  const PushOptions& options_;
};

// The steps of a push on the terminal: the backup step and where the backup is kept; the changes
// themselves are for zep config diff.
class CliSendPrompts : public ConfigSendPrompts {
 public:
  CliSendPrompts(SetupPolicy policy, bool restoring) : policy_(policy), restoring_(restoring) {}
  void ShowStep(const std::string& text) override { std::cerr << text << std::endl; }
  // The changes are not shown, and the push always goes on; only the backup note is printed.
  bool ConfirmChanges(const ConfigComparison&, const std::string& backupNote) override {
    std::cerr << backupNote << std::endl;
    return true;
  }
  // A restore puts back what was kept, broken or not; a push stops unless --setups says what to
  // do with such a setup once the meter has checked it.
  bool AcceptBrokenSetups(const std::vector<BrokenSetup>& broken) override {
    std::cerr << EscapeControlChars(BrokenSetupsText(broken)) << '\n';
    if (restoring_) {
      std::cerr << LoadString("transfer.BrokenSetupsKept") << std::endl;
      return true;
    }
    // Any --setups value accepts the broken setups, because `CliTransferPrompts` then decides for
    // each one when the meter checks it.
    if (policy_ != SetupPolicy::Ask) return true;
    std::cerr << LoadString("transfer.BrokenSetupsStop") << std::endl;
    return false;
  }

 private:
  SetupPolicy policy_;
  bool restoring_;
};

// Sends a configuration through the one send sequence of both front ends.
int PushDocument(CConfigDoc& doc, const PushOptions& options, bool restoring = false) {
  PushPrompts prompts(options.yes);
  CliTransferPrompts checkPrompts(PolicyOf(options.setups));
  CliSendMeter meter(options);
  ArchiveSendHistory history(options.archive);
  CliSendPrompts sendPrompts(PolicyOf(options.setups), restoring);
  ConfigSend send(doc, !options.noBackup && BackUpBeforeSend(), meter, history, prompts, checkPrompts, sendPrompts);
  send.Start();
  switch (send.outcome()) {
    case ConfigSend::Outcome::Sent:
      std::cout << LoadString("transfer.CliPushed") << std::endl;
      return kExitOk;
    case ConfigSend::Outcome::Declined:
      // A push refused for want of --yes is a usage error; any other refusal is a failure.
      return prompts.needsYes() ? kExitUsage : kExitFailure;
    default:
      return kExitFailure;
  }
}

struct RestoreOptions {
  PushOptions push;
  std::string reference;
};

int RunRestore(const RestoreOptions& options) {
  // A reference that does not parse gives 0 and is reported as a usage error.
  const std::int64_t id = ParseHistoryReference(options.reference);
  if (id == 0) {
    std::cerr << "zep config restore: " << Substitute(LoadString(zep::text::kHistoryNoEntry), {options.reference})
              << std::endl;
    return kExitUsage;
  }
  CConfigDoc doc;
  CLibraryDoc library;
  // The configuration is linked to a library document before anything is loaded into it, the same
  // order used by pull and push.
  LinkDocuments(doc, library);
  std::string message;
  if (!LoadKeptConfiguration(options.push.archive, id, doc, message)) {
    std::cerr << "zep config restore: " << message << std::endl;
    return kExitFailure;
  }
  // Put back exactly what was kept: a setup the meter finds broken stays as it was.
  PushOptions push = options.push;
  // An explicit --setups value is kept; only a missing one is replaced by "ignore".
  if (push.setups.empty()) push.setups = "ignore";
  return PushDocument(doc, push, true);
}

int RunPull(const PullOptions& options) {
  std::error_code ec;
  // The `error_code` overload does not throw; if the test itself fails it returns false, so the
  // pull goes ahead.
  if (!options.force && std::filesystem::exists(options.file, ec)) {
    std::cerr << Substitute(LoadString(text::kFileExists), {EscapeControlChars(options.file)}) << std::endl;
    return kExitFailure;
  }
  // The output target is checked before the meter is contacted, so a file that cannot be written
  // does not cost a transfer.
  if (!CheckOutputBeforeWork(options.file)) return kExitFailure;
  DeviceRunner runner(options.device);
  CConfigDoc doc;
  CLibraryDoc library;
  LinkDocuments(doc, library);
  std::string serial;
  // Half a configuration is not written over a file: the device still holds all of it.
  if (!ReadMeterConfiguration(options.device, doc, serial)) return kExitFailure;
  // The configuration is kept in the history before it is saved, and a failure to keep it does not
  // stop the save.
  KeepInHistory(options.archive, doc, serial, ConfigDirection::Read);
  try {
    SaveConfigFile(doc, options.file);
  } catch (const FileFormatError& e) {
    std::cerr << EscapeControlChars(options.file) << ": " << EscapeControlChars(SaveFailureMessage(e)) << std::endl;
    return kExitFailure;
  }
  std::cout << Substitute(LoadString("transfer.CliPulled"), {options.file}) << '\n';
  std::vector<std::vector<std::string>> rows;
  // After the save, one line per table is printed, giving its name and item count.
  for (TableKind kind : kAllTableKinds) rows.push_back({TableCaption(kind), std::to_string(doc.ItemCount(kind))});
  PrintTable(std::cout, rows);
  return kExitOk;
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
  } catch (const FileFormatError& e) {
    std::cerr << EscapeControlChars(options.file) << ": " << LoadFailureMessage(e) << std::endl;
    return kExitFailure;
  }
  // `PushDocument` is called with `restoring` false, so broken setups stop the push unless
  // --setups is given.
  return PushDocument(doc, options);
}

void Register(CLI::App& app, Context& context) {
  int& exitCode = context.exitCode;
  CLI::App* config = ConfigCommand(app);

  auto pull = std::make_shared<PullOptions>();
  CLI::App* pullCommand = config->add_subcommand("pull", "transfer the configuration from the device into a .zep file");
  pullCommand->add_option("FILE", pull->file, "the configuration file to write")->required();
  // --overwrite and --force write into the same flag.
  AddOverwriteFlag(*pullCommand, pull->force);
  pullCommand->add_flag("--force", pull->force, "the same as --overwrite");
  AddDeviceOptions(*pullCommand, pull->device);
  pullCommand->callback([pull, &exitCode, &context] {
    pull->archive = context.archive;
    exitCode = RunPull(*pull);
  });

  auto push = std::make_shared<PushOptions>();
  CLI::App* pushCommand = config->add_subcommand(
      "push", "transfer a .zep file to the device, replacing its whole configuration (not its measurements)");
  // CLI11 rejects a FILE that does not exist before the callback runs.
  pushCommand->add_option("FILE", push->file, "the configuration file to send")->required()->check(CLI::ExistingFile);
  pushCommand->add_option("--setups", push->setups,
                          "a setup whose components are missing after the transfer: ignore (leave it), store "
                          "(replace them by \"none\" where allowed, else the first listed component) or delete; "
                          "without it the transfer stops at such a setup and lists the choices")
      ->check(CLI::IsMember({"ignore", "store", "delete"}));
  pushCommand->add_flag("--yes,-y", push->yes, "overwrite the device's configuration without asking");
  pushCommand->add_flag("--no-backup", push->noBackup,
                        "do not read the device's present configuration into the configuration history first");
  AddDeviceOptions(*pushCommand, push->device);
  pushCommand->callback([push, &exitCode, &context] {
    push->archive = context.archive;
    exitCode = RunPush(*push);
  });

  auto restore = std::make_shared<RestoreOptions>();
  CLI::App* restoreCommand = config->add_subcommand(
      "restore", "send a kept configuration (history:ID, see zep config history) back to the device");
  restoreCommand->add_option("REF", restore->reference, "the kept configuration, history:ID")->required();
  // `restore` fills the same `PushOptions` that `push` uses, so both commands go through
  // `PushDocument`.
  restoreCommand->add_option("--setups", restore->push.setups,
                             "a setup whose components are missing after the transfer: ignore, store or delete")
      ->check(CLI::IsMember({"ignore", "store", "delete"}));
  restoreCommand->add_flag("--yes,-y", restore->push.yes, "overwrite the device's configuration without asking");
  restoreCommand->add_flag("--no-backup", restore->push.noBackup,
                           "do not read the device's present configuration into the configuration history first");
  AddDeviceOptions(*restoreCommand, restore->push.device);
  restoreCommand->callback([restore, &exitCode, &context] {
    restore->push.archive = context.archive;
    exitCode = RunRestore(*restore);
  });
}

}  // namespace

// Declared outside the anonymous namespace, so `zep config diff` can use it as well as the pushing
// meter. The setup policy is always `Ask`, and the serial number is filled in even when the read
// fails.
bool ReadMeterConfiguration(const DeviceOptions& device, CAbstractConfigDoc& doc, std::string& serialNumber) {
  DeviceRunner runner(device);
  CliTransferPrompts transferPrompts(SetupPolicy::Ask);
  transferPrompts.setBeforeOutput([&runner] { runner.progress().EndLine(); });
  const bool done = RunTransfer(runner, action::kConfigFromDevice, doc, transferPrompts);
  serialNumber = runner.session().deviceInfo().serialNumber;
  return done;
}

ZEP_CLI_COMMAND(410, Register);

}  // namespace zep::cli
