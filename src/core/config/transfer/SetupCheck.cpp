/*
 * Reads the device's reply to a setup check, decides whether the setup needs the user, a silent
 * repair or nothing, and builds the repair command. ParseSetupCheckReply turns the 27 tokens into
 * five group records. AnalyseSetupCheck then either puts a SetupCheckDialogModel to the prompts or
 * sends a silent SU_CHANGE. For each group with a problem, the dialog model lists the prompt, an
 * optional none entry and the table's items in the slot order PlaceTableItems gives, so the slots
 * sent back match where the write placed the items. The model shares the document's remembered
 * replacement choices by reference and updates them on every selection.
 */
#include "config/transfer/SetupCheck.h"

#include <algorithm>
#include <utility>

#include "app/NumberParse.h"
#include "app/Strings.h"
#include "base/TextHelpers.h"
#include "config/transfer/SlotPlacement.h"
#include "config/transfer/TransferKeywords.h"
#include "config/transfer/TransferPrompts.h"

namespace zep {
namespace {

// Index of the service-table group in kGroupTexts and in the reply; its problems are dropped when
// the configuration holds no service table.
constexpr int kServiceGroup = 3;

struct GroupTexts {
  const char* expected;  // row label
  const char* prompt;
  const char* none;      // nullptr: the group has no "none" text
  // Only groups marked true get a "none" list entry with slot 0; the service group has a none text
  // for its row label but no such entry.
  bool noneEntry;        // the list offers the "none" entry
};

constexpr GroupTexts kGroupTexts[kSetupGroupCount] = {
    {"transfer.ExpectedAntenna", "transfer.PromptAntenna", "transfer.NoAntenna", true},
    {"transfer.ExpectedCable", "transfer.PromptCable", "transfer.NoCable", true},
    {"transfer.ExpectedStandard", "transfer.PromptStandard", nullptr, false},
    {"transfer.ExpectedService", "transfer.PromptService", "transfer.NoServiceTable", false},
    {"transfer.ExpectedCellName", "transfer.PromptCellName", "transfer.NoCellNameTable", true},
};

// A status of OK or MOVED needs no repair, whatever the numbers say.
bool IsFine(const std::string& status) { return status == "OK" || status == "MOVED"; }

// A group without a none text, such as the standard, falls back to the name the device reported.
std::string NoneTextOr(int group, const std::string& fallback) {
  const char* none = kGroupTexts[group].none;
  return none ? LoadString(none) : fallback;
}

// The part for a group sent back unchanged: a reference the device reports as not set (actual
// number 21) goes as REPLACED with slot 21, any other as NOT_SET with 0.
std::string GroupParameter(bool notSet) { return notSet ? ",REPLACED,21" : ",NOT_SET,0"; }

}  // namespace

// Casts the group index directly, so group g maps to the TableKind whose value is g.
TableKind SetupGroupTable(int group) { return static_cast<TableKind>(group); }

bool SetupCheckReply::AnyProblem() const {
  return std::any_of(groups.begin(), groups.end(), [](const SetupCheckGroup& g) { return g.problem; });
}

bool SetupCheckReply::AnyNotSetNumber() const {
  return std::any_of(groups.begin(), groups.end(), [](const SetupCheckGroup& g) {
    return g.expectedNumber == kNotSetSlot || g.actualNumber == kNotSetSlot;
  });
}

bool ParseSetupCheckReply(const std::string& reply, bool hasServiceTables, SetupCheckReply& out) {
  // The setup name is token 0, and five groups of five tokens start at token 2 (status, expected
  // number, expected name, actual number, actual name): 2 + 5 × 5 = 27 tokens.
  std::vector<std::string> tokens = SplitFields(reply, ",\r");
  if (tokens.size() != static_cast<size_t>(kSetupCheckTokens)) return false;
  SetupCheckReply result;
  result.setupName = tokens[0];
  for (int g = 0; g < kSetupGroupCount; ++g) {
    // Group 4 starts at token 22 and ends at token 26, the last one.
    const size_t at = 2 + 5 * static_cast<size_t>(g);
    SetupCheckGroup& group = result.groups[static_cast<size_t>(g)];
    group.status = Trim(tokens[at]);
    group.expectedName = tokens[at + 2];
    group.actualName = tokens[at + 4];
    if (!ParseInteger(tokens[at + 1], group.expectedNumber) || !ParseInteger(tokens[at + 3], group.actualNumber))
      return false;
    // A group with number 21 on either side is never a problem here; AnyNotSetNumber leads to the
    // silent repair instead.
    group.problem = !IsFine(group.status) && group.expectedNumber != kNotSetSlot && group.actualNumber != kNotSetSlot;
    if (g == kServiceGroup && !hasServiceTables) group.problem = false;
    group.notSet = group.actualNumber == kNotSetSlot;
    // With a problem the dialog shows what the setup expected, otherwise what the device holds;
    // number 0 means no component and shows the group's none text where it has one.
    if (group.problem)
      group.expectedText = group.expectedNumber == 0 ? NoneTextOr(g, group.expectedName) : group.expectedName;
    else
      group.expectedText = group.actualNumber != 0 ? group.actualName : NoneTextOr(g, group.actualName);
  }
  // out is written only on success, so a rejected reply leaves it untouched.
  out = std::move(result);
  return true;
}

// Example: setup 3 with only the cable not set gives
// "3,NOT_SET,0,REPLACED,21,NOT_SET,0,NOT_SET,0,NOT_SET,0".
std::string SilentStoreParameter(int setupNumber, const SetupCheckReply& reply) {
  std::string parameter = std::to_string(setupNumber);
  for (const auto& group : reply.groups) parameter += GroupParameter(group.notSet);
  return parameter;
}

// SetupCheckDialogModel

SetupCheckDialogModel::SetupCheckDialogModel(const CAbstractConfigDoc& doc, int setupNumber,
                                             const SetupCheckReply& reply,
                                             std::array<int, kSetupGroupCount>& remembered)
    : setupNumber_(setupNumber), setupName_(reply.setupName), remembered_(remembered) {
  for (int g = 0; g < kSetupGroupCount; ++g) {
    const SetupCheckGroup& check = reply.groups[static_cast<size_t>(g)];
    Group& group = groups_[static_cast<size_t>(g)];
    notSet_[static_cast<size_t>(g)] = check.notSet;
    group.label = Substitute(LoadString(kGroupTexts[g].expected), {check.expectedText});
    // Only groups with a problem get a list the user can change; the others keep one fixed entry
    // with slot -1, which CanStore skips because the group is disabled.
    group.enabled = check.problem;
    if (!check.problem) {
      group.entries = {check.expectedText};
      group.slots = {-1};
      group.selection = 0;
      continue;
    }
    // Entry 0 is always the prompt with slot -1, so a list left on it blocks Store.
    group.entries.push_back(LoadString(kGroupTexts[g].prompt));
    group.slots.push_back(-1);
    if (kGroupTexts[g].noneEntry) {
      group.entries.push_back(LoadString(kGroupTexts[g].none));
      group.slots.push_back(0);
    }
    // The items by the slot they were given on the device.
    const TableKind kind = SetupGroupTable(g);
    const std::vector<int> placed = PlaceTableItems(doc, kind);
    std::vector<std::pair<int, std::string>> bySlot;
    // placed has one slot per table entry in table order, so placed[i] belongs to entry i; entries
    // that found no free slot (0) are not offered.
    for (size_t i = 0; i < placed.size(); ++i) {
      if (placed[i] == 0) continue;
      auto* item = dynamic_cast<const CTableItem*>(doc.GetTable(kind)[i].get());
      if (item) bySlot.emplace_back(placed[i], item->LongName().Value());
    }
    // Orders the list by device slot; placed slots are distinct, so names never decide the order.
    std::sort(bySlot.begin(), bySlot.end());
    for (auto& [slot, name] : bySlot) {
      group.entries.push_back(std::move(name));
      group.slots.push_back(slot);
    }
    // The remembered choice is an entry index, reused only when it fits this list; otherwise the
    // prompt is selected.
    const int preset = remembered_[static_cast<size_t>(g)];
    group.selection = preset >= 0 && preset < static_cast<int>(group.entries.size()) ? preset : 0;
  }
}

std::string SetupCheckDialogModel::Caption() const { return LoadString("transfer.SetupErrorCaption"); }

std::string SetupCheckDialogModel::Message() const {
  return Substitute(LoadString("transfer.SetupErrorText"), {setupName_});
}

std::string SetupCheckDialogModel::Notes() const { return LoadString("transfer.SetupErrorNotes"); }

std::string SetupCheckDialogModel::ButtonText(SetupAction action) {
  switch (action) {
    case SetupAction::Store: return LoadString("transfer.ButtonStore");
    case SetupAction::Delete: return LoadString("transfer.ButtonDelete");
    default: return LoadString("transfer.ButtonIgnore");
  }
}

bool SetupCheckDialogModel::Select(int g, int index) {
  if (g < 0 || g >= kSetupGroupCount) return false;
  Group& group = groups_[static_cast<size_t>(g)];
  if (!group.enabled || index < 0 || index >= static_cast<int>(group.entries.size())) return false;
  group.selection = index;
  // Each accepted change is written through to the document's choices at once, so the next setup's
  // dialog starts from it.
  remembered_ = Selections();
  return true;
}

bool SetupCheckDialogModel::CanStore() const {
  return std::all_of(groups_.begin(), groups_.end(), [](const Group& g) {
    // The prompt's slot -1 blocks the store; the none entry (0) and any item slot are allowed.
    return !g.enabled || g.slots[static_cast<size_t>(g.selection)] >= 0;
  });
}

std::array<int, kSetupGroupCount> SetupCheckDialogModel::Selections() const {
  std::array<int, kSetupGroupCount> selections{};
  for (size_t g = 0; g < groups_.size(); ++g) selections[g] = groups_[g].selection;
  return selections;
}

RepairCommand SetupCheckDialogModel::StoreCommand() const {
  // An empty command while a list still shows its prompt; CommandFor passes this on for Store.
  if (!CanStore()) return {};
  std::string parameter = std::to_string(setupNumber_);
  for (size_t g = 0; g < groups_.size(); ++g) {
    const Group& group = groups_[g];
    // Disabled groups are sent back as they stand, in the same form as the silent repair.
    if (group.enabled)
      parameter += ",REPLACED," + std::to_string(group.slots[static_cast<size_t>(group.selection)]);
    else
      parameter += GroupParameter(notSet_[g]);
  }
  return {kw::kSetupChange, parameter};
}

RepairCommand SetupCheckDialogModel::DeleteCommand() const {
  return {kw::kSetupClear, std::to_string(setupNumber_)};
}

RepairCommand SetupCheckDialogModel::CommandFor(SetupAction action) const {
  switch (action) {
    case SetupAction::Store: return StoreCommand();
    case SetupAction::Delete: return DeleteCommand();
    default: return {};
  }
}

// The analysis of one check reply.

int AnalyseSetupCheck(CAbstractConfigDoc& doc, int setupNumber, const std::string& reply, TransferPrompts& prompts,
                      RepairCommand& repair, bool* cancelled) {
  // Outputs are reset first, so every early return leaves no command and no cancel flag.
  repair = {};
  if (cancelled) *cancelled = false;
  SetupCheckReply check;
  // An unreadable reply means nothing to do; service-table problems count only when the
  // configuration holds a service table.
  if (!ParseSetupCheckReply(reply, doc.ItemCount(TableKind::ServiceTables) > 0, check)) return kSetupCheckNothing;
  if (check.AnyProblem()) {
    // The dialog reads and updates this reference to the document's choices, and the final
    // selections are stored again after the choice.
    auto& remembered = doc.transfer.replacementChoices;
    SetupCheckDialogModel dialog(doc, setupNumber, check, remembered);
    const SetupAction action = prompts.ChooseSetupRepair(dialog);
    remembered = dialog.Selections();
    // Cancel sends nothing but tells the caller to end the run; Ignore also leaves repair empty.
    if (action == SetupAction::Cancel && cancelled) *cancelled = true;
    repair = dialog.CommandFor(action);
    return kSetupCheckDialog;
  }
  // Reached only without problems: when some reference is 21, the setup is stored again without
  // asking.
  if (check.AnyNotSetNumber()) {
    repair = {kw::kSetupChange, SilentStoreParameter(setupNumber, check)};
    return kSetupCheckRepaired;
  }
  return kSetupCheckNothing;
}

}  // namespace zep
