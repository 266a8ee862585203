#pragma once
// The check of a setup written to the device ("SU_CHECK?") and its repair: the reading of the
// check reply, the choice the user makes (a model that the GUI dialog and the CLI both drive) and
// the repair command it yields ("SU_CHANGE" or "SU_CLR").
#include <array>
#include <string>
#include <vector>

#include "config/ConfigDoc.h"

namespace zep {

constexpr int kSetupCheckTokens = 27;
constexpr int kSetupGroupCount = 5;  // antenna, cable, standard, service table, cell name table
// A reference that is not set: one above the highest device slot.
constexpr int kNotSetSlot = 21;

// One component reference of a checked setup.
struct SetupCheckGroup {
  std::string status;
  int expectedNumber = 0;
  std::string expectedName;
  int actualNumber = 0;
  std::string actualName;
  bool problem = false;
  bool notSet = false;       // the actual number is 21
  std::string expectedText;  // the text the dialog shows
};

struct SetupCheckReply {
  std::string setupName;
  std::array<SetupCheckGroup, kSetupGroupCount> groups;

  bool AnyProblem() const;
  // Any group whose expected or actual number is 21.
  bool AnyNotSetNumber() const;
};

// Reads a check reply. False when it does not have exactly 27 tokens or a number is unreadable
// (such a reply is ignored). A service-table problem counts only when `hasServiceTables`.
bool ParseSetupCheckReply(const std::string& reply, bool hasServiceTables, SetupCheckReply& out);

// What AnalyseSetupCheck did.
constexpr int kSetupCheckNothing = 0;   // nothing follows
constexpr int kSetupCheckDialog = 1;    // the user was asked
constexpr int kSetupCheckRepaired = 2;  // stored without asking (only references that are not set)

// The command a setup check leaves to send; empty name: none.
struct RepairCommand {
  std::string name;
  std::string parameter;
  bool empty() const { return name.empty(); }
};

// How the user ends the "Setup Error" choice.
enum class SetupAction {
  Ignore,  // the setup stays on the device as it is
  Store,   // "SU_CHANGE" with the chosen replacements
  Delete,  // "SU_CLR"
  Cancel,  // the front end cannot decide (the CLI without --setups): the whole run ends here
};

// The "Setup Error" choice for one setup: five rows, each with an expected text and a list.
class SetupCheckDialogModel {
 public:
  struct Group {
    std::string label;  // "Expected: &Antenna "..."" (with the mnemonic marker)
    bool enabled = false;
    std::vector<std::string> entries;
    // Per entry: -1 the prompt, 0 the "none" entry, 1..20 the device slot of a listed item;
    // for a group without a problem the single entry has -1.
    std::vector<int> slots;
    int selection = 0;
  };

  // `remembered` are the document's replacement choices: they preset the lists and follow every
  // change of a selection.
  SetupCheckDialogModel(const CAbstractConfigDoc& doc, int setupNumber, const SetupCheckReply& reply,
                        std::array<int, kSetupGroupCount>& remembered);

  int setupNumber() const { return setupNumber_; }
  const std::string& setupName() const { return setupName_; }
  std::string Caption() const;  // "Setup Error"
  std::string Message() const;  // the text naming the setup
  std::string Notes() const;
  static std::string ButtonText(SetupAction action);  // "&Ignore", "&Store", "&Delete"

  const std::array<Group, kSetupGroupCount>& groups() const { return groups_; }
  const Group& group(int g) const { return groups_[static_cast<size_t>(g)]; }
  // Selects an entry of an enabled list; false (nothing changes) for a disabled list or a bad index.
  bool Select(int g, int index);
  // Every enabled list has a selection other than its prompt.
  bool CanStore() const;
  std::array<int, kSetupGroupCount> Selections() const;

  RepairCommand StoreCommand() const;
  RepairCommand DeleteCommand() const;
  // The command for the way the dialog ended (empty for Ignore, Cancel, or Store while !CanStore()).
  RepairCommand CommandFor(SetupAction action) const;

 private:
  int setupNumber_;
  std::string setupName_;
  std::array<bool, kSetupGroupCount> notSet_{};
  std::array<Group, kSetupGroupCount> groups_;
  std::array<int, kSetupGroupCount>& remembered_;
};

// The parameter of "SU_CHANGE" for a setup whose only irregularities are references that are not
// set: ",REPLACED,21" for those, ",NOT_SET,0" for the others.
std::string SilentStoreParameter(int setupNumber, const SetupCheckReply& reply);

// The table a setup group refers to.
TableKind SetupGroupTable(int group);

}  // namespace zep

namespace zep {

class TransferPrompts;

// Handles one "SU_CHECK?" reply of setup n: answers kSetupCheckNothing, kSetupCheckDialog (the
// choice was put to `prompts`) or kSetupCheckRepaired, and fills `repair` with the command to send
// (empty when nothing follows). The document's replacement choices are updated after a choice.
// `cancelled` is set when the front end answered SetupAction::Cancel.
int AnalyseSetupCheck(CAbstractConfigDoc& doc, int setupNumber, const std::string& reply, TransferPrompts& prompts,
                      RepairCommand& repair, bool* cancelled = nullptr);

}  // namespace zep
