/*
 * Builds the command sequences that read a configuration from the meter, write one to it and read
 * it back, and runs them as a ConfigTransferOperation. Pre-checks refuse a document with status
 * errors, non-finite numbers or texts holding separators or control characters. Begin enqueues the
 * first sequence, and OnReply handles each reply: it stores read records or counts read-backs,
 * then decrements doc_.transfer.pendingCommands. When that count reaches zero, NextStage queues
 * the next stage: per-setup checks, a setup re-read after repairs, the verify read-back, then a
 * mode query and restore. OnFinished resets the document's shared transfer state.
 */
#include "config/transfer/ConfigTransfer.h"

#include <algorithm>
#include <cmath>

#include "app/NumberParse.h"
#include "app/Strings.h"
#include "base/TextHelpers.h"
#include "config/SetupItem.h"
#include "config/transfer/SlotPlacement.h"
#include "config/transfer/TransferKeywords.h"
#include "link/Keywords.h"

namespace zep {
namespace {

// The first five TableKind values are the component tables, indexed like kw::kTableRead and
// kw::kTableWrite. Setups take index 5, which is why the count arrays have six entries.
constexpr int kComponentTables = 5;

// rfind starting at position 0 can only match at the start, so this is a prefix test.
bool StartsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

// The component table a slot query reads; -1 for other commands (SU_LOAD? is table 5).
int ReadTableOf(const std::string& name) {
  for (int t = 0; t < kComponentTables; ++t)
    if (name == kw::kTableRead[t]) return t;
  if (name == kw::kSetupRead) return ToInt(TableKind::Setups);
  return -1;
}

// Slots are numbered 1 to kTransferSlotCount, and each slot gets a query whether or not it holds
// anything.
void AddSlotQueries(std::vector<TransferCommand>& commands, const char* name) {
  for (int slot = 1; slot <= kTransferSlotCount; ++slot) commands.push_back({name, std::to_string(slot)});
}

}  // namespace

// Returns the unique name of the first item, in table order, whose properties or row fields hold a
// NaN or infinite frequency or real value. It returns empty when all values are finite.
std::string FirstNonFiniteItem(const CAbstractConfigDoc& doc) {
  auto bad = [](const CProperty* p) {
    // The Kind tag decides the cast; no other property kind is ever counted as non-finite.
    if (p->Kind() == PropertyKind::Frequency) return !std::isfinite(static_cast<const CFrequencyProperty*>(p)->Value());
    if (p->Kind() == PropertyKind::Real) return !std::isfinite(static_cast<const CRealProperty*>(p)->Value());
    return false;
  };
  for (TableKind kind : kAllTableKinds)
    for (const auto& item : doc.GetTable(kind)) {
      for (const CProperty* property : static_cast<const CConfigItem&>(*item).Properties())
        if (bad(property)) return item->UniqueName().Value();
      for (int table = 0; table < item->RowTableCount(); ++table)
        for (int row = 0; row < item->RowCount(table); ++row)
          for (const CProperty* field : item->RowFields(table, row))
            if (bad(field)) return item->UniqueName().Value();
    }
  return {};
}

// Only the five component tables are checked, so setups never contribute here. Each CTableItem
// appends its own lines when it has too few rows.
std::vector<StatusLine> CollectStatusErrors(const CAbstractConfigDoc& doc) {
  std::vector<StatusLine> lines;
  for (int t = 0; t < kComponentTables; ++t)
    for (const auto& item : doc.GetTable(static_cast<TableKind>(t)))
      if (auto* tableItem = dynamic_cast<const CTableItem*>(item.get())) tableItem->CheckMinRows(lines);
  return lines;
}

std::vector<std::string> CollectUnsafeTexts(const CAbstractConfigDoc& doc) {
  auto unsafe = [](const std::string& text) {
    // ReadRecord splits replies on commas and carriage returns, so these would break a record
    // apart. Semicolons, line feeds and control characters are refused as well.
    return text.find_first_of(",;\r\n") != std::string::npos || HasControlChars(text);
  };
  std::vector<std::string> names;
  for (TableKind kind : kAllTableKinds) {
    for (const auto& item : doc.GetTable(kind)) {
      // Once bad is set, the remaining checks short-circuit, and an item's name is recorded at
      // most once.
      bool bad = false;
      for (const CProperty* property : static_cast<const CConfigItem&>(*item).Properties())
        bad = bad || unsafe(property->ToText());
      for (int table = 0; table < item->RowTableCount() && !bad; ++table)
        for (int row = 0; row < item->RowCount(table) && !bad; ++row)
          for (const CProperty* field : item->RowFields(table, row)) bad = bad || unsafe(field->ToText());
      if (auto* setup = dynamic_cast<const CSetupItem*>(item.get())) bad = bad || unsafe(setup->SetupText());
      if (bad) names.push_back(item->UniqueName().Value());
    }
  }
  return names;
}

// The checks run in order and the first failure stops: status errors, then non-finite numbers,
// then unsafe texts. Only the first unsafe item is named.
bool CheckTransferable(const CAbstractConfigDoc& doc, Prompts& prompts, TransferPrompts& transferPrompts) {
  std::vector<StatusLine> lines = CollectStatusErrors(doc);
  if (!lines.empty()) {
    transferPrompts.ShowStatusError(lines);
    return false;
  }
  // Never sent as "nan" or "inf": such a value is no number the meter can take back.
  if (std::string name = FirstNonFiniteItem(doc); !name.empty()) {
    prompts.ShowMessage(Substitute(LoadString("transfer.NotANumber"), {name}), mb::kOk | mb::kIconStop);
    return false;
  }
  std::vector<std::string> unsafe = CollectUnsafeTexts(doc);
  if (!unsafe.empty()) {
    prompts.ShowMessage(Substitute(LoadString("transfer.UnsafeText"), {unsafe.front()}), mb::kOk | mb::kIconStop);
    return false;
  }
  return true;
}

// Table selections come first, then one query for every slot of each component table, then one for
// every setup slot.
std::vector<TransferCommand> ReadSequence() {
  std::vector<TransferCommand> commands;
  for (const char* name : kw::kTableSelection) commands.push_back({name, {}});
  for (const char* name : kw::kTableRead) AddSlotQueries(commands, name);
  AddSlotQueries(commands, kw::kSetupRead);
  return commands;
}

std::vector<TransferCommand> WriteSequence(const CAbstractConfigDoc& doc) {
  // Everything is cleared before any write. Three tables are cleared in one command each,
  // standards slot by slot, then all setups.
  std::vector<TransferCommand> commands = {{kw::kAntennaClearAll, {}}, {kw::kCableClearAll, {}},
                                           {kw::kCellNameClearAll, {}}};
  AddSlotQueries(commands, kw::kStandardClear);
  commands.push_back({kw::kSetupClearAll, {}});

  // Indexed by slot number, with entry 0 unused. It marks service-table slots that get written, so
  // only the other slots are cleared at the end.
  std::vector<bool> serviceSlotUsed(kTransferSlotCount + 1, false);
  for (int t = 0; t < kComponentTables; ++t) {
    const TableKind kind = static_cast<TableKind>(t);
    // Gives one slot per item of the table, with 0 when no slot is left.
    const std::vector<int> slots = PlaceTableItems(doc, kind);
    const auto& table = doc.GetTable(kind);
    for (size_t i = 0; i < table.size(); ++i) {
      if (slots[i] == 0) continue;  // no slot left: not sent
      // The parameter is the slot, a comma, then the record; slot 3 with record R sends "3,R".
      commands.push_back({kw::kTableWrite[t], std::to_string(slots[i]) + ',' + table[i]->WriteDeviceRecord()});
      if (kind == TableKind::ServiceTables) serviceSlotUsed[static_cast<size_t>(slots[i])] = true;
    }
  }
  const auto& setups = doc.GetTable(TableKind::Setups);
  // Setups beyond kTransferSlotCount are dropped. The rest go to slots 1..count in table order,
  // whatever their position on the meter before.
  const size_t setupCount = std::min(setups.size(), static_cast<size_t>(kTransferSlotCount));
  for (size_t j = 0; j < setupCount; ++j)
    commands.push_back({kw::kSetupSave, std::to_string(j + 1) + ',' + setups[j]->WriteDeviceRecord()});
  for (int slot = 1; slot <= kTransferSlotCount; ++slot)
    if (!serviceSlotUsed[static_cast<size_t>(slot)]) commands.push_back({kw::kServiceTableClear, std::to_string(slot)});
  return commands;
}

std::vector<TransferCommand> VerifySequence(bool setups) {
  std::vector<TransferCommand> commands;
  for (const char* name : kw::kTableRead) AddSlotQueries(commands, name);
  if (setups) AddSlotQueries(commands, kw::kSetupRead);
  return commands;
}

// Entry t counts the kTableWrite[t] commands and entry 5 counts setup saves. CheckReadBack later
// compares these counts with the read-back.
std::array<int, 6> WrittenCounts(const std::vector<TransferCommand>& writeSequence) {
  std::array<int, 6> counts{};
  for (const auto& command : writeSequence) {
    for (int t = 0; t < kComponentTables; ++t)
      if (command.name == kw::kTableWrite[t]) ++counts[static_cast<std::size_t>(t)];
    if (command.name == kw::kSetupSave) ++counts[kComponentTables];
  }
  return counts;
}

// ConfigTransferOperation

ConfigTransferOperation::ConfigTransferOperation(CAbstractConfigDoc& doc, Direction direction, Prompts& prompts,
                                                 TransferPrompts& transferPrompts)
    : doc_(doc), direction_(direction), prompts_(prompts), transferPrompts_(transferPrompts) {}

// pendingCommands starts at the full sequence length, and OnReply moves on to the next stage when
// it reaches zero. shared_from_this requires the operation to be owned by a shared_ptr, as both
// factory functions below ensure.
void ConfigTransferOperation::Begin(CommandLink& link, const std::vector<TransferCommand>& commands) {
  doc_.transfer.pendingCommands = static_cast<int>(commands.size());
  DeviceOperation::Start(link, shared_from_this(), static_cast<int>(commands.size()));
  for (const auto& command : commands) Enqueue(command.name, command.parameter);
}

// Used for every later stage; the caller sets pendingCommands before queuing, since this only sets
// the progress total.
void ConfigTransferOperation::QueueStage(const std::vector<TransferCommand>& commands) {
  if (link()) link()->SetOperationTotal(static_cast<int>(commands.size()));
  for (const auto& command : commands) Enqueue(command.name, command.parameter);
}

// Sets the outcome before End, so OnFinished does not overwrite it with Interrupted.
void ConfigTransferOperation::Finish(Outcome outcome) {
  outcome_ = outcome;
  End();
}

// Placeholder replies for empty or built-in slots add nothing and succeed. Otherwise the nth
// stored item gets deviceSlot n (count so far + 1), whichever meter slot the record came from.
bool ConfigTransferOperation::ReadRecord(TableKind kind, const std::string& reply) {
  std::vector<std::string> tokens = SplitFields(reply, ",\r");
  if (!tokens.empty() && (StartsWith(tokens[0], kw::kNoData) || StartsWith(tokens[0], kw::kBuiltIn))) return true;
  std::unique_ptr<CConfigItem> item = doc_.CreateItem(ToInt(kind));
  // A reply no item can parse ends the whole run with InvalidRecord. Returning false tells OnReply
  // not to count this reply down.
  if (!item || !item->ReadDeviceRecord(tokens)) {
    Finish(Outcome::InvalidRecord);
    prompts_.ShowMessage(LoadString("transfer.InternalError"), mb::kOk | mb::kIconStop);
    return false;
  }
  if (auto* tableItem = dynamic_cast<CTableItem*>(item.get())) tableItem->deviceSlot = doc_.ItemCount(kind) + 1;
  doc_.AppendItem(kind, std::move(item));
  doc_.SetModifiedFlag(true);
  return true;
}

// Counts only replies that carry a record, per table, for comparison with written_.
void ConfigTransferOperation::CountReadBack(int table, const std::string& reply) {
  std::vector<std::string> tokens = SplitFields(reply, ",\r");
  const bool empty = tokens.empty() || StartsWith(tokens[0], kw::kNoData) || StartsWith(tokens[0], kw::kBuiltIn);
  if (!empty) ++readBack_[static_cast<std::size_t>(table)];
}

// Lists the captions of tables whose read-back count differs from what was written. For example,
// if 4 antennas were written but only 3 read back, the antenna table is named.
void ConfigTransferOperation::CheckReadBack() {
  std::string tables;
  for (std::size_t t = 0; t < written_.size(); ++t) {
    // Setups deleted by their repair were read again into the document: nothing to compare.
    if (written_[t] == readBack_[t] || (setupsReread_ && t == static_cast<std::size_t>(ToInt(TableKind::Setups))))
      continue;
    if (!tables.empty()) tables += ", ";
    tables += TableCaption(static_cast<TableKind>(t));
  }
  if (tables.empty()) return;
  Finish(Outcome::VerifyFailed);
  prompts_.ShowMessage(Substitute(LoadString("transfer.VerifyFailed"), {tables}), mb::kOk | mb::kIconStop);
}

void ConfigTransferOperation::OnReply(const CommandRequest& command, int /*result*/) {
  // Replies arriving after Finish, or after the device operation stopped, are ignored.
  if (outcome_ != Outcome::Running || !IsRunning()) return;
  // During verification, table queries only count. Otherwise they store records, which is how a
  // read from the device fills the document. Write commands and other commands get table -1 and
  // only count down.
  const int table = ReadTableOf(command.name);
  if (verifying_ && table >= 0)
    CountReadBack(table, command.reply);
  else if (table >= 0 && !ReadRecord(static_cast<TableKind>(table), command.reply))
    return;
  if (command.name == kw::kSetupCheck) {
    HandleSetupCheck(command);
    return;
  }
  // The stage advances only on its last pending reply. NextStage receives that reply, because the
  // mode refresh needs the mode query's answer.
  if (--doc_.transfer.pendingCommands > 0) return;
  NextStage(command);
}

void ConfigTransferOperation::HandleSetupCheck(const CommandRequest& command) {
  int setupNumber = 0;
  // A parameter that does not parse gives setup number 0.
  if (!ParseInteger(command.parameter, setupNumber)) setupNumber = 0;
  RepairCommand repair;
  bool cancelled = false;
  AnalyseSetupCheck(doc_, setupNumber, command.reply, transferPrompts_, repair, &cancelled);
  // The choice may have been open for a while: the run can have ended meanwhile.
  if (!IsRunning()) return;
  if (cancelled) {
    Finish(Outcome::Cancelled);
    return;
  }
  // Setting setupChanged makes NextStage later clear the document's setups and read them all back
  // from the meter.
  if (!repair.empty()) {
    // The repair's reply counts instead of the check's.
    doc_.transfer.setupChanged = true;
    QueueStage({{repair.name, repair.parameter}});
    return;
  }
  if (--doc_.transfer.pendingCommands > 0) return;
  NextStage(command);
}

// Stages run in a fixed order, each queued only after the previous one has drained: setup checks
// one at a time, the setup re-read, verification, then the mode refresh. Completed comes only
// after all of them.
void ConfigTransferOperation::NextStage(const CommandRequest& last) {
  TransferState& state = doc_.transfer;
  if (state.setupsToCheck > 0) {
    // Checks setups 1..setupCount_ in order. With setupCount_ 3, setupsToCheck going 3, 2, 1 gives
    // n = 1, 2, 3.
    const int n = setupCount_ - state.setupsToCheck + 1;
    --state.setupsToCheck;
    state.pendingCommands = 1;
    QueueStage({{kw::kSetupCheck, std::to_string(n)}});
    return;
  }
  if (state.setupChanged) {
    state.setupChanged = false;
    setupsReread_ = true;
    if (doc_.ItemCount(TableKind::Setups) > 0) {
      doc_.ClearTable(TableKind::Setups);
      doc_.SetModifiedFlag(true);
    }
    std::vector<TransferCommand> reread;
    // Re-reads up to the document's per-table maximum, or kTransferSlotCount when that maximum is
    // not positive.
    const int slots = doc_.GetMaxItemsPerTable() > 0 ? doc_.GetMaxItemsPerTable() : kTransferSlotCount;
    for (int slot = 1; slot <= slots; ++slot) reread.push_back({kw::kSetupRead, std::to_string(slot)});
    state.pendingCommands = static_cast<int>(reread.size());
    QueueStage(reread);
    return;
  }
  if (verifyPending_) {
    // Every setting was acknowledged, but one can still have been lost on the way (a device that
    // dropped it says nothing): what the device holds now is counted against what was sent.
    verifyPending_ = false;
    verifying_ = true;
    readBack_ = {};
    // After a re-read, the setups already came from the meter, so only the component tables are
    // verified.
    const std::vector<TransferCommand> readBack = VerifySequence(!setupsReread_);
    state.pendingCommands = static_cast<int>(readBack.size());
    QueueStage(readBack);
    return;
  }
  if (verifying_) {
    verifying_ = false;
    CheckReadBack();
    // A verification that failed has already finished the run.
    if (outcome_ != Outcome::Running) return;
  }
  // This takes two more round trips. The mode is queried, then its reply is sent back as
  // kw::kMode; the flag clears only on that second step.
  if (state.refreshModeAfterTransfer) {
    state.pendingCommands = 1;
    if (last.name == kw::kModeQuery) {
      state.refreshModeAfterTransfer = false;
      QueueStage({{kw::kMode, last.reply}});
    } else {
      QueueStage({{kw::kModeQuery, {}}});
    }
    return;
  }
  Finish(Outcome::Completed);
}

// Runs on every end. An operation that never reached Finish is reported as Interrupted. Clearing
// the transfer state lets the next operation start from zero, and a modified document makes its
// views reload.
void ConfigTransferOperation::OnFinished() {
  if (outcome_ == Outcome::Running) outcome_ = Outcome::Interrupted;
  TransferState& state = doc_.transfer;
  state.pendingCommands = 0;
  state.setupsToCheck = 0;
  state.setupChanged = false;
  state.refreshModeAfterTransfer = false;
  if (doc_.IsModified()) doc_.UpdateAllViews(UpdateHint::DocumentOpened);
}

std::shared_ptr<ConfigTransferOperation> ReadConfigurationFromDevice(CAbstractConfigDoc& doc, CommandLink& link,
                                                                    Prompts& prompts,
                                                                    TransferPrompts& transferPrompts) {
  // Reads only into a configuration whose tables are all empty; otherwise no operation starts and
  // nullptr is returned.
  if (!doc.IsConfiguration() || doc.IsAnyTableNonEmpty()) return nullptr;
  auto operation = std::make_shared<ConfigTransferOperation>(doc, ConfigTransferOperation::Direction::FromDevice,
                                                             prompts, transferPrompts);
  doc.transfer = TransferState{};
  operation->Begin(link, ReadSequence());
  return operation;
}

std::shared_ptr<ConfigTransferOperation> WriteConfigurationToDevice(CAbstractConfigDoc& doc, CommandLink& link,
                                                                   bool checkSetups, Prompts& prompts,
                                                                   TransferPrompts& transferPrompts) {
  // Never a partial configuration on the device: the pre-check must pass.
  if (!doc.IsConfiguration() || !CollectStatusErrors(doc).empty() || !CollectUnsafeTexts(doc).empty() ||
      !FirstNonFiniteItem(doc).empty())
    return nullptr;
  auto operation = std::make_shared<ConfigTransferOperation>(doc, ConfigTransferOperation::Direction::ToDevice,
                                                             prompts, transferPrompts);
  // Capped the same way WriteSequence caps setup saves, so checks never ask about a setup that was
  // not sent.
  operation->setupCount_ = std::min(doc.ItemCount(TableKind::Setups), kTransferSlotCount);
  doc.transfer = TransferState{};
  // With checkSetups false, no setup checks are queued at all.
  doc.transfer.setupsToCheck = checkSetups ? operation->setupCount_ : 0;
  doc.transfer.refreshModeAfterTransfer = true;
  const std::vector<TransferCommand> commands = WriteSequence(doc);
  // Taken from the actual commands, so items left without a slot and dropped setups are not
  // expected in the read-back.
  operation->written_ = WrittenCounts(commands);
  operation->verifyPending_ = true;
  operation->Begin(link, commands);
  return operation;
}

}  // namespace zep
