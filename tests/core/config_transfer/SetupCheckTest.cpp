/*
 * Tests the setup-check part of configuration transfer: slot placement for table items, parsing
 * the device's setup-check reply into five groups that each have an expected text and a problem
 * flag, the analysis that answers or repairs without prompting, and the dialog model. The dialog
 * model builds the choice lists, presets remembered choices and composes the SU_CHANGE or SU_CLR
 * command. The dialog tests share one fixture whose reply reports a missing antenna and a missing
 * standard.
 */
#include <gtest/gtest.h>

#include "config/transfer/SetupCheck.h"
#include "config/transfer/SlotPlacement.h"
#include "config/transfer/TransferPrompts.h"
#include "core/config_transfer/DocBuilder.h"
#include "support/DeviceRecords.h"

namespace zep {
namespace {

using test::AddItem;
using test::CheckReply;
using test::Group;

// Kept slots inside 1..20 are reserved before anything is placed, then each other item takes the
// lowest free slot in order. For {25, -1, 2}, slot 2 is reserved, so the two out-of-range items
// get 1 and 3.
TEST(SlotPlacementTest, KeptSlotsReservedFirstThenLowestFree) {
  struct Case {
    std::vector<int> deviceSlots;
    std::vector<int> expected;
  } cases[] = {
      // Three cables from the device, the one in slot 2 deleted, a new one added at the end.
      {{1, 3, 0}, {1, 3, 2}},
      // A new item before kept ones still leaves the kept slots alone.
      {{0, 1, 2}, {3, 1, 2}},
      // Slots outside 1..20 count as none.
      {{25, -1, 2}, {1, 3, 2}},
      // The same slot named twice: the second item is placed like a new one.
      {{2, 2}, {2, 1}},
      {{}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(PlaceInSlots(c.deviceSlots), c.expected);
}

// Slot 7 is reserved first, leaving 19 free slots: items 0..5 get 1..6, items 6..18 get 8..20, and
// the two new items after them get 0, meaning not placed.
TEST(SlotPlacementTest, ItemsBeyondTheLastFreeSlotAreNotPlaced) {
  std::vector<int> slots(20, 0);
  slots.push_back(0);
  slots.push_back(7);  // keeps its slot even though it comes last
  std::vector<int> placed = PlaceInSlots(slots);
  ASSERT_EQ(placed.size(), 22u);
  EXPECT_EQ(placed[21], 7);
  EXPECT_EQ(placed[6], 8);
  EXPECT_EQ(placed[18], 20);
  EXPECT_EQ(placed[19], 0);
  EXPECT_EQ(placed[20], 0);
}

// One analysis case: the reply text, whether the document holds a service table, the expected
// answer, and the repair command expected afterwards, empty when none.
struct AnalysisCase {
  const char* what;
  std::string reply;
  bool withServiceTables;
  int answer;
  std::string repairName;
  std::string repairParameter;
};

// Counts calls to ChooseSetupRepair and answers Ignore; each analysis case expects zero calls, so
// every outcome there is reached without a prompt.
class NeverAsked : public TransferPrompts {
 public:
  int asked = 0;
  void ShowStatusError(const std::vector<StatusLine>&) override {}
  SetupAction ChooseSetupRepair(SetupCheckDialogModel&) override {
    ++asked;
    return SetupAction::Ignore;
  }
};

// The cable-not-set case is repaired without asking: the SU_CHANGE parameter names setup 4, sends
// that group as REPLACED with its reported 21, and sends every other group as NOT_SET,0.
TEST(SetupCheckTest, AnalysisAnswersAndSilentRepair) {
  const Group ok{"OK", 1, "Loop", 1, "Loop"};
  const Group none{"OK", 0, "", 0, ""};
  const Group cableNotSet{"NOT_SET", 21, "", 21, ""};
  const Group moved{"MOVED", 3, "Loop", 2, "Loop"};
  const Group serviceMissing{"MISSING", 2, "Bands", 0, ""};
  // A reply with the wrong token count or an unreadable number counts as nothing to do, and a
  // missing service table is not reported when the document configures none.
  const AnalysisCase cases[] = {
      {"all fine", CheckReply("S1", {ok, ok, ok, ok, none}), true, kSetupCheckNothing, "", ""},
      {"moved is fine", CheckReply("S1", {moved, ok, none, none, none}), true, kSetupCheckNothing, "", ""},
      {"cable not set", CheckReply("S1", {ok, cableNotSet, ok, ok, none}), true, kSetupCheckRepaired, "SU_CHANGE",
       "4,NOT_SET,0,REPLACED,21,NOT_SET,0,NOT_SET,0,NOT_SET,0"},
      {"service table missing, none configured", CheckReply("S1", {ok, ok, ok, serviceMissing, none}), false,
       kSetupCheckNothing, "", ""},
      {"26 tokens", CheckReply("S1", {ok, ok, ok, ok, none}).substr(2), true, kSetupCheckNothing, "", ""},
      {"unreadable number", CheckReply("S1", {{"LOST", 1, "Loop", 1, "Loop"}, ok, ok, ok, none}).replace(17, 1, "x"),
       true, kSetupCheckNothing, "", ""},
  };
  for (const auto& c : cases) {
    CConfigDoc doc;
    if (c.withServiceTables) AddItem(doc, TableKind::ServiceTables, test::ServiceTableRecord("B", "Bands"), 1);
    NeverAsked prompts;
    // Prefilled with stale text so the test shows that the command is cleared when nothing is
    // repaired.
    RepairCommand repair{"stale", "stale"};
    EXPECT_EQ(AnalyseSetupCheck(doc, 4, c.reply, prompts, repair), c.answer) << c.what;
    EXPECT_EQ(repair.name, c.repairName) << c.what;
    EXPECT_EQ(repair.parameter, c.repairParameter) << c.what;
    EXPECT_EQ(prompts.asked, 0) << c.what;
  }
}

// A reported number of 0 reads as "No Antenna/Sensor" in the antenna group and "No Service Table"
// in the service group, whatever the status; the other groups take the reported name. MISSING and
// CHANGED groups are problems, OK groups are not.
TEST(SetupCheckTest, ExpectedTextsPerGroup) {
  SetupCheckReply check;
  ASSERT_TRUE(ParseSetupCheckReply(CheckReply("Safety", {{"MISSING", 0, "", 0, ""},
                                                         {"MISSING", 4, "Cable 5m", 0, ""},
                                                         {"CHANGED", 0, "Std", 2, "Other"},
                                                         {"OK", 0, "", 0, ""},
                                                         {"OK", 2, "Cells", 2, "Cells"}}),
                                   true, check));
  EXPECT_EQ(check.setupName, "Safety");
  const char* expected[] = {"No Antenna/Sensor", "Cable 5m", "Std", "No Service Table", "Cells"};
  const bool problem[] = {true, true, true, false, false};
  for (int g = 0; g < kSetupGroupCount; ++g) {
    EXPECT_EQ(check.groups[static_cast<size_t>(g)].expectedText, expected[g]) << g;
    EXPECT_EQ(check.groups[static_cast<size_t>(g)].problem, problem[g]) << g;
  }
}

// A configuration with antennas in device slots 1 and 3 only, and the dialog for a setup whose
// antenna and standard are missing.
class SetupDialogTest : public ::testing::Test {
 protected:
  // The antenna in slot 3 is added before the one in slot 1, so the dialog's order can be told
  // apart from insertion order.
  SetupDialogTest() {
    AddItem(doc, TableKind::Antennas, test::AntennaRecord("A3", "Third"), 3);
    AddItem(doc, TableKind::Antennas, test::AntennaRecord("A1", "First"), 1);
    AddItem(doc, TableKind::Standards, test::StandardRecord("S", "Site"), 0);
    EXPECT_TRUE(ParseSetupCheckReply(CheckReply("Roof", {{"MISSING", 2, "Gone", 0, ""},
                                                          {"NOT_SET", 21, "", 21, ""},
                                                          {"MISSING", 5, "Old Std", 0, ""},
                                                          {"OK", 0, "", 0, ""},
                                                          {"OK", 0, "", 0, ""}}),
                                     true, check));
  }
  CConfigDoc doc;
  SetupCheckReply check;
  std::array<int, kSetupGroupCount> remembered{};
};

// A choice list starts with a prompt entry, then a none entry where the group allows one, then the
// names ordered by device slot; selection 0 is the prompt. The not-set cable group is disabled as
// well.
TEST_F(SetupDialogTest, ListsHoldPromptNoneEntryAndNamesBySlot) {
  SetupCheckDialogModel dialog(doc, 2, check, remembered);
  EXPECT_EQ(dialog.Caption(), "Setup Error");
  EXPECT_EQ(dialog.Message().find("The following components in setup \"Roof\" are missing"), 0u);
  const auto& antenna = dialog.group(0);
  EXPECT_TRUE(antenna.enabled);
  EXPECT_EQ(antenna.label, "Expected: &Antenna \"Gone\"");
  EXPECT_EQ(antenna.entries,
            (std::vector<std::string>{"--- Please select antenna ---", "No Antenna/Sensor", "First", "Third"}));
  EXPECT_EQ(antenna.selection, 0);
  // Standards have no "none" entry.
  EXPECT_EQ(dialog.group(2).entries, (std::vector<std::string>{"--- Please select standard ---", "Site"}));
  // A group without a problem shows only its expected text, disabled.
  EXPECT_FALSE(dialog.group(3).enabled);
  EXPECT_EQ(dialog.group(3).entries, (std::vector<std::string>{"No Service Table"}));
  EXPECT_FALSE(dialog.group(1).enabled);
}

// Store needs each enabled list moved off its prompt. Antenna index 3 is "Third", so slot 3 is
// sent, the standard at index 1 sends 1, and the cable group keeps REPLACED,21. The remembered
// array holds list indices and is updated on each Select.
TEST_F(SetupDialogTest, StoreNeedsEveryListChosenAndSendsDeviceSlots) {
  SetupCheckDialogModel dialog(doc, 2, check, remembered);
  EXPECT_FALSE(dialog.CanStore());
  EXPECT_TRUE(dialog.StoreCommand().empty());
  EXPECT_FALSE(dialog.Select(3, 0));  // disabled
  EXPECT_FALSE(dialog.Select(0, 4));  // outside the list
  ASSERT_TRUE(dialog.Select(0, 3));   // the second listed antenna sits in slot 3
  EXPECT_FALSE(dialog.CanStore());
  ASSERT_TRUE(dialog.Select(2, 1));
  EXPECT_TRUE(dialog.CanStore());
  RepairCommand store = dialog.CommandFor(SetupAction::Store);
  EXPECT_EQ(store.name, "SU_CHANGE");
  EXPECT_EQ(store.parameter, "2,REPLACED,3,REPLACED,21,REPLACED,1,NOT_SET,0,NOT_SET,0");
  // Each change is remembered at once.
  EXPECT_EQ(remembered, (std::array<int, kSetupGroupCount>{3, 0, 1, 0, 0}));

  // Index 1 is the none entry, which sends 0 for the antenna.
  ASSERT_TRUE(dialog.Select(0, 1));
  EXPECT_EQ(dialog.StoreCommand().parameter.substr(0, 12), "2,REPLACED,0");

  RepairCommand del = dialog.CommandFor(SetupAction::Delete);
  EXPECT_EQ(del.name, "SU_CLR");
  EXPECT_EQ(del.parameter, "2");
  EXPECT_TRUE(dialog.CommandFor(SetupAction::Ignore).empty());
}

// A remembered index that lies within its list becomes the preset selection; one past the end
// falls back to the prompt entry.
TEST_F(SetupDialogTest, RememberedChoicePresetsWhenValid) {
  remembered = {2, 0, 7, 0, 0};  // 7 is past the standards list: the prompt
  SetupCheckDialogModel dialog(doc, 1, check, remembered);
  EXPECT_EQ(dialog.group(0).selection, 2);
  EXPECT_EQ(dialog.group(2).selection, 0);
}

}  // namespace
}  // namespace zep
