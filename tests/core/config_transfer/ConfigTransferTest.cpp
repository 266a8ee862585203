/*
 * Tests reading a whole configuration from the simulated device into a CConfigDoc and writing one
 * back, through a TransferHarness that logs every command sent. Reads skip empty and default
 * slots, stop on an invalid record while keeping what was read, and go only into an empty
 * configuration document. Writes clear the tables, store each item in a slot, save and then check
 * the setups, read everything back and set the mode again. Pre-flight checks refuse short tables,
 * separator characters and non-finite values before any command. Scripted check replies drive the
 * setup dialog through store, delete, ignore, cancel and interruption.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "config/CableItem.h"
#include "config/SetupItem.h"
#include "config/transfer/ConfigTransfer.h"
#include "core/config_transfer/DocBuilder.h"
#include "support/DeviceRecords.h"
#include "core/config_transfer/TransferHarness.h"

namespace zep {
namespace {

using test::AddItem;
using test::CheckReply;
using test::Group;
using test::LongNameOf;
using test::SlotOf;
using Outcome = ConfigTransferOperation::Outcome;

// Keeps every update hint the document sends, so the read test can count DocumentOpened hints.
class HintCounter : public ConfigDocObserver {
 public:
  std::vector<UpdateHint> hints;
  void OnConfigDocUpdate(CAbstractConfigDoc&, UpdateHint hint, const CConfigItem*) override { hints.push_back(hint); }
};

// Formats each command as "name" or "name parameter", the same form as the harness log, so
// expected sequences compare directly.
std::vector<std::string> Joined(const std::vector<TransferCommand>& commands) {
  std::vector<std::string> out;
  for (const auto& c : commands) out.push_back(c.parameter.empty() ? c.name : c.name + " " + c.parameter);
  return out;
}

// Keeps the commands whose text before the first space is exactly the given name. "SU_CHECK?" does
// not match "SU_CHECK? 1"'s parameter, only its name.
std::vector<std::string> Named(const std::vector<std::string>& log, const std::string& name) {
  std::vector<std::string> out;
  for (const auto& c : log)
    if (c.substr(0, c.find(' ')) == name) out.push_back(c);
  return out;
}

TEST(ConfigTransferReadTest, EmptyAndBuiltInSlotsArePassedOver) {
  test::TransferHarness h;
  h.port.scenario.tables[sim::kAntennas] = {{1, test::AntennaRecord("A1", "First")},
                                            {3, test::AntennaRecord("A3", "Third")}};
  h.port.scenario.tables[sim::kStandards] = {{1, "default,ICNIRP GP,ICNIRP 1998 General Public"},
                                             {2, test::StandardRecord("Site", "Site Limit")}};
  // Standard slot 1 and setup slot 20 hold "default" records. Neither shows up in the document
  // below.
  h.port.scenario.setups = {{4, test::SetupRecord("Roof")}, {20, "default,01.01.00,00:00:00\rSPECTRUM"}};
  CConfigDoc doc;
  HintCounter observer;
  doc.AddObserver(&observer);

  auto run = ReadConfigurationFromDevice(doc, h.link, h.prompts, h.prompts);
  ASSERT_TRUE(run);
  ASSERT_TRUE(h.RunToEnd());
  EXPECT_EQ(run->outcome(), Outcome::Completed);

  // The read sends exactly the ReadSequence commands, whatever the slots hold: empty slots are
  // still asked for.
  EXPECT_EQ(h.Commands(), Joined(ReadSequence()));
  EXPECT_EQ(h.Commands().size(), 125u);
  ASSERT_EQ(doc.ItemCount(TableKind::Antennas), 2);
  EXPECT_EQ(LongNameOf(doc, TableKind::Antennas, 1), "Third");
  EXPECT_EQ(SlotOf(doc, TableKind::Antennas, 0), 1);
  // "Third" came from device slot 3 but gets slot 2 in the document, and the standard from slot 2
  // gets slot 1. The slots follow the order of the items read.
  EXPECT_EQ(SlotOf(doc, TableKind::Antennas, 1), 2);
  ASSERT_EQ(doc.ItemCount(TableKind::Standards), 1);
  EXPECT_EQ(SlotOf(doc, TableKind::Standards, 0), 1);
  ASSERT_EQ(doc.ItemCount(TableKind::Setups), 1);
  EXPECT_EQ(doc.GetTable(TableKind::Setups)[0]->Name().Value(), "Roof");
  EXPECT_TRUE(doc.IsModified());
  // One DocumentOpened hint for the whole read, not one per item.
  EXPECT_EQ(std::count(observer.hints.begin(), observer.hints.end(), UpdateHint::DocumentOpened), 1);
  EXPECT_TRUE(h.prompts.messages.empty());
  doc.RemoveObserver(&observer);
}

TEST(ConfigTransferReadTest, InvalidRecordEndsTheRunKeepingWhatWasRead) {
  test::TransferHarness h;
  h.port.scenario.tables[sim::kAntennas] = {{1, test::AntennaRecord("A1", "First")}};
  // Cable slot 2 holds a record that cannot be read. Slot 3 comes after it and must never reach
  // the document.
  h.port.scenario.tables[sim::kCables] = {{1, test::CableRecord("C1", "Cable One")},
                                          {2, "C2,Broken,,,,,02.02.24,100 kHz,3 GHz,3\r100000,0.1"},
                                          {3, test::CableRecord("C3", "Never Read")}};
  CConfigDoc doc;
  auto run = ReadConfigurationFromDevice(doc, h.link, h.prompts, h.prompts);
  ASSERT_TRUE(run);
  ASSERT_TRUE(h.RunToEnd());
  EXPECT_EQ(run->outcome(), Outcome::InvalidRecord);
  // The user sees one general message, and what was read before the invalid record stays in the
  // document.
  EXPECT_EQ(h.prompts.messages, std::vector<std::string>{"Unable to continue current task due to an internal error."});
  EXPECT_EQ(doc.ItemCount(TableKind::Antennas), 1);
  ASSERT_EQ(doc.ItemCount(TableKind::Cables), 1);
  EXPECT_EQ(LongNameOf(doc, TableKind::Cables, 0), "Cable One");
  EXPECT_TRUE(doc.IsModified());
}

TEST(ConfigTransferReadTest, OnlyIntoAnEmptyConfiguration) {
  test::TransferHarness h;
  CConfigDoc doc;
  AddItem(doc, TableKind::Cables, test::CableRecord("C", "Cable"));
  // A document that already holds an item, and a library document, are both refused with no
  // operation started.
  EXPECT_FALSE(ReadConfigurationFromDevice(doc, h.link, h.prompts, h.prompts));
  CLibraryDoc library;
  EXPECT_FALSE(ReadConfigurationFromDevice(library, h.link, h.prompts, h.prompts));
  EXPECT_FALSE(h.link.IsOperationRunning());
}

// The read-back after a write: every slot of every table, the setups unless they were read again.
std::vector<std::string> ReadBack(bool setups) {
  std::vector<std::string> commands;
  std::vector<std::string> tables = {"CT_ANT_DS?", "CT_CBL_DS?", "CT_STN_DS?", "CT_SRV_DS?", "CT_CLN_DS?"};
  if (setups) tables.push_back("SU_LOAD?");
  for (const auto& table : tables)
    for (int s = 1; s <= 20; ++s) commands.push_back(table + " " + std::to_string(s));
  return commands;
}

// Three cables that came from the device, slot 2 deleted and a new one added; two service tables
// in slots 1 and 3; two setups.
class ConfigTransferWriteTest : public ::testing::Test {
 protected:
  // The cables sit in slots 1 and 3, and "Cable New" has slot 0 (not on the device yet). The
  // service tables sit in slots 1 and 3, and the second setup has an empty name.
  ConfigTransferWriteTest() {
    AddItem(doc, TableKind::Antennas, test::AntennaRecord("A1", "First"), 1);
    AddItem(doc, TableKind::Cables, test::CableRecord("C1", "Cable One"), 1);
    AddItem(doc, TableKind::Cables, test::CableRecord("C3", "Cable Three"), 3);
    AddItem(doc, TableKind::Cables, test::CableRecord("CN", "Cable New"), 0);
    AddItem(doc, TableKind::ServiceTables, test::ServiceTableRecord("V1", "Bands One"), 1);
    AddItem(doc, TableKind::ServiceTables, test::ServiceTableRecord("V3", "Bands Three"), 3);
    AddItem(doc, TableKind::Setups, test::SetupRecord("Roof"));
    AddItem(doc, TableKind::Setups, test::SetupRecord(""));
  }
  // checkSetups chooses whether each saved setup is checked with SU_CHECK? after the write.
  std::shared_ptr<ConfigTransferOperation> Write(bool checkSetups) {
    return WriteConfigurationToDevice(doc, h.link, checkSetups, h.prompts, h.prompts);
  }
  test::TransferHarness h;
  CConfigDoc doc;
};

TEST_F(ConfigTransferWriteTest, CommandOrderAndSlots) {
  // The mode set back after the write follows the scenario's mode: SAFETY here, SPECTRUM in the
  // tests that leave it alone.
  h.port.scenario.mode = "SAFETY";
  auto run = Write(true);
  ASSERT_TRUE(run);
  ASSERT_TRUE(h.RunToEnd());
  EXPECT_EQ(run->outcome(), Outcome::Completed);

  // Antennas, cables and cell names are cleared at once, standards slot by slot, then all setups.
  // Service tables are not cleared before the write.
  std::vector<std::string> expected = {"CT_ANT_CLR_ALL", "CT_CBL_CLR_ALL", "CT_CLN_CLR_ALL"};
  for (int s = 1; s <= 20; ++s) expected.push_back("CT_STN_CLR " + std::to_string(s));
  expected.push_back("SU_CLR_ALL");
  expected.push_back("CT_ANT_DS 1," + test::AntennaRecord("A1", "First") + "\r");
  expected.push_back("CT_CBL_DS 1," + test::CableRecord("C1", "Cable One") + "\r");
  expected.push_back("CT_CBL_DS 3," + test::CableRecord("C3", "Cable Three") + "\r");
  // The new cable takes slot 2, the gap between the cables in slots 1 and 3.
  expected.push_back("CT_CBL_DS 2," + test::CableRecord("CN", "Cable New") + "\r");
  expected.push_back("CT_SRV_DS 1," + test::ServiceTableRecord("V1", "Bands One") + "\r");
  expected.push_back("CT_SRV_DS 3," + test::ServiceTableRecord("V3", "Bands Three") + "\r");
  expected.push_back("SU_SAVE 1," + test::SetupRecord("Roof"));
  expected.push_back("SU_SAVE 2, ,12.05.25,09:30:00\rSPECTRUM|A01:x");  // an empty name is one blank
  // Only the service slots that were not written (2 and 4 to 20) are cleared after the write.
  expected.push_back("CT_SRV_CLR 2");
  for (int s = 4; s <= 20; ++s) expected.push_back("CT_SRV_CLR " + std::to_string(s));
  expected.push_back("SU_CHECK? 1");
  expected.push_back("SU_CHECK? 2");
  for (const auto& query : ReadBack(true)) expected.push_back(query);
  expected.push_back("MODE?");
  expected.push_back("MODE SAFETY");
  // The mode is read, set, and read once more.
  expected.push_back("MODE?");  // the link's own check of a mode setting
  EXPECT_EQ(h.Commands(), expected);
  EXPECT_EQ(h.failures, 0);
  // The device slots of the document stay as they were.
  EXPECT_EQ(SlotOf(doc, TableKind::Cables, 2), 0);
}

TEST_F(ConfigTransferWriteTest, OlderFirmwareGoesStraightToTheModeRefresh) {
  // Without the setup check, the last service clear is followed directly by the full read-back and
  // the mode commands.
  auto run = Write(false);
  ASSERT_TRUE(run);
  ASSERT_TRUE(h.RunToEnd());
  EXPECT_EQ(run->outcome(), Outcome::Completed);
  auto log = h.Commands();
  EXPECT_TRUE(Named(log, "SU_CHECK?").empty());
  std::vector<std::string> tail = {"CT_SRV_CLR 20"};
  for (const auto& query : ReadBack(true)) tail.push_back(query);
  for (const char* command : {"MODE?", "MODE SPECTRUM", "MODE?"}) tail.push_back(command);
  ASSERT_GE(log.size(), tail.size());
  // Compares only the last tail.size() commands of the log.
  EXPECT_EQ(std::vector<std::string>(log.end() - static_cast<std::ptrdiff_t>(tail.size()), log.end()), tail);
}

TEST_F(ConfigTransferWriteTest, ItemShortOfRowsIsRefusedBeforeAnyCommand) {
  auto antenna = doc.CreateItem(ToInt(TableKind::Antennas));
  // One data row is below the antenna minimum of two rows checked just below.
  ASSERT_TRUE(antenna->ReadDeviceRecord(SplitFields("A2,One Point,,,,,05.03.07,100 kHz,100 kHz,E-FIELD,0,1CH,1\r100000,20", ",\r")));
  doc.AppendItem(TableKind::Antennas, std::move(antenna));

  EXPECT_FALSE(CheckTransferable(doc, h.prompts, h.prompts));
  ASSERT_EQ(h.prompts.statusErrors.size(), 1u);
  ASSERT_EQ(h.prompts.statusErrors[0].size(), 1u);
  const StatusLine& line = h.prompts.statusErrors[0][0];
  EXPECT_EQ(line.tableType, "Antenna");
  EXPECT_EQ(line.tableName, "One Point");
  EXPECT_EQ(line.rowCount, 1);
  EXPECT_EQ(line.minimumRows, 2);
  // The same refusal stops the write itself: no operation is started and no command is logged.
  EXPECT_FALSE(Write(true));
  EXPECT_FALSE(h.link.IsOperationRunning());
  EXPECT_TRUE(h.Commands().empty());
}

TEST_F(ConfigTransferWriteTest, TextsHoldingSeparatorsAreRefusedBeforeAnyCommand) {
  // Each would cut its record apart, and ";" would end the command and start another one.
  struct Case {
    TableKind kind;
    std::string record;
  } cases[] = {
      {TableKind::CellNameTables, "N,Cells,1\r11,Alex;SU_CLR_ALL"},
      {TableKind::ServiceTables, "V,Bands,1\r9.25e+008,9.6e+008,GSM\n900"},
  };
  // The fixture's document has no such characters and passes.
  EXPECT_TRUE(CheckTransferable(doc, h.prompts, h.prompts));
  for (const auto& c : cases) {
    CConfigDoc bad;
    AddItem(bad, c.kind, c.record);
    EXPECT_FALSE(CheckTransferable(bad, h.prompts, h.prompts)) << c.record;
    EXPECT_FALSE(WriteConfigurationToDevice(bad, h.link, true, h.prompts, h.prompts));
  }
  CConfigDoc named;
  AddItem(named, TableKind::Antennas, test::AntennaRecord("A1", "First"));
  // A comma in a long name would split its record field, so CollectUnsafeTexts reports the name as
  // it stands.
  static_cast<CTableItem&>(*named.GetTable(TableKind::Antennas)[0]).LongName().SetFromText("Loop, 3 GHz");
  EXPECT_EQ(CollectUnsafeTexts(named), std::vector<std::string>{"Loop, 3 GHz"});
  // The explicit length 4 keeps the embedded NUL in the string, and that text is reported too.
  static_cast<CTableItem&>(*named.GetTable(TableKind::Antennas)[0]).LongName().SetFromText(std::string("Lo\0p", 4));
  EXPECT_EQ(CollectUnsafeTexts(named).size(), 1u);
  EXPECT_EQ(h.prompts.messages.size(), 2u);
  EXPECT_TRUE(h.prompts.statusErrors.empty());
  EXPECT_TRUE(h.Commands().empty());
}

// A value that is no finite number (a MNOL beyond a float, set in code) is never sent as "inf".
TEST_F(ConfigTransferWriteTest, ValuesThatAreNotNumbersAreNeverSent) {
  CConfigDoc bad;
  AddItem(bad, TableKind::Antennas, test::AntennaRecord("A1", "First"));
  // 1e300 does not fit in a float, so the item counts as holding a non-finite value.
  static_cast<CAntennaItem&>(*bad.GetTable(TableKind::Antennas)[0]).Mnol().SetValue(1e300);
  EXPECT_EQ(FirstNonFiniteItem(bad), "First");
  EXPECT_FALSE(CheckTransferable(bad, h.prompts, h.prompts));
  ASSERT_EQ(h.prompts.messages.size(), 1u);
  EXPECT_NE(h.prompts.messages[0].find("is not a number"), std::string::npos) << h.prompts.messages[0];
  EXPECT_FALSE(WriteConfigurationToDevice(bad, h.link, true, h.prompts, h.prompts));
  EXPECT_TRUE(h.Commands().empty());
}

TEST_F(ConfigTransferWriteTest, ChoiceStoreDeleteAndSilentRepairThenSetupsReadAgain) {
  h.UseScript();  // check replies as scripted, not as the model works them out
  AddItem(doc, TableKind::Setups, test::SetupRecord("Third"));
  // The scripted check replies decide what each setup reports. The model's own checking is not
  // used.
  const Group ok{"OK", 1, "First", 1, "First"};
  const Group none{"OK", 0, "", 0, ""};
  // Setup 1 misses its antenna: the user picks "First" (slot 1) and stores.
  h.script.replies["SU_CHECK? 1"] = CheckReply("Roof", {{"MISSING", 4, "Gone", 0, ""}, none, none, none, none});
  // Setup 2 misses its cable: deleted.
  h.script.replies["SU_CHECK? 2"] = CheckReply("Blank", {ok, {"MISSING", 2, "Old", 0, ""}, none, none, none});
  // Setup 3 has a cable that is not set: repaired without asking.
  h.script.replies["SU_CHECK? 3"] = CheckReply("Third", {ok, {"NOT_SET", 21, "", 21, ""}, none, none, none});
  h.script.replies["SU_LOAD? 1"] = test::SetupRecord("Roof fixed");
  h.script.replies["SU_LOAD? 2"] = test::SetupRecord("Third fixed");
  h.script.replies["SU_LOAD? 3"] = "noData";  // the device closed the gap of the deleted setup
  int calls = 0;
  // The first dialog ("Roof") selects option 2 of group 0 and stores it. The second ("Blank")
  // deletes its setup. "Third" never opens a dialog.
  h.prompts.choose = [&](SetupCheckDialogModel& dialog) {
    if (calls++ == 0) {
      EXPECT_TRUE(dialog.Select(0, 2));
      return SetupAction::Store;
    }
    // The antenna chosen for setup 1 is preselected although this dialog does not ask for it.
    EXPECT_FALSE(dialog.group(0).enabled);
    return SetupAction::Delete;
  };
  auto run = Write(true);
  ASSERT_TRUE(run);
  ASSERT_TRUE(h.RunToEnd());
  EXPECT_EQ(run->outcome(), Outcome::Completed);
  // Only the two setups with a MISSING group ask the user. The NOT_SET cable of "Third" is sent as
  // REPLACED without a question.
  EXPECT_EQ(h.prompts.dialogs, (std::vector<std::string>{"Roof", "Blank"}));

  auto log = h.Commands();
  auto check = std::find(log.begin(), log.end(), "SU_CHECK? 1");
  ASSERT_NE(check, log.end());
  std::vector<std::string> tail(check, log.end());
  std::vector<std::string> expected = {
      "SU_CHECK? 1", "SU_CHANGE 1,REPLACED,1,NOT_SET,0,NOT_SET,0,NOT_SET,0,NOT_SET,0",
      "SU_CHECK? 2", "SU_CLR 2",
      "SU_CHECK? 3", "SU_CHANGE 3,NOT_SET,0,REPLACED,21,NOT_SET,0,NOT_SET,0,NOT_SET,0"};
  // The setups are read again after any change, so the later read-back leaves them out
  // (ReadBack(false)).
  for (int s = 1; s <= 20; ++s) expected.push_back("SU_LOAD? " + std::to_string(s));
  for (const auto& query : ReadBack(false)) expected.push_back(query);
  expected.push_back("MODE?");
  expected.push_back("MODE SPECTRUM");
  expected.push_back("MODE?");
  EXPECT_EQ(tail, expected);

  // The setups are those of the device now.
  ASSERT_EQ(doc.ItemCount(TableKind::Setups), 2);
  // The document's setups are replaced by the two the device returned. The deleted setup's slot
  // now answers noData.
  EXPECT_EQ(doc.GetTable(TableKind::Setups)[0]->Name().Value(), "Roof fixed");
  EXPECT_EQ(doc.GetTable(TableKind::Setups)[1]->Name().Value(), "Third fixed");
  EXPECT_EQ(doc.transfer.replacementChoices[0], 0);  // replaced by the last dialog's selections

  // Each stage restarted the progress: no value beyond 100, and the re-read counted 5 % a reply.
  EXPECT_TRUE(std::all_of(h.progress.begin(), h.progress.end(), [](int p) { return p >= 0 && p <= 100; }));
  const int rereadSteps[] = {5, 10, 15};
  // Twenty SU_LOAD? replies counting 5 each reach 100, so 5, 10, 15 must appear in a row.
  auto reread = std::search(h.progress.begin(), h.progress.end(), std::begin(rereadSteps), std::end(rereadSteps));
  EXPECT_NE(reread, h.progress.end());
}

TEST_F(ConfigTransferWriteTest, RememberedChoicePreselectedForTheNextSetup) {
  h.UseScript();  // check replies as scripted, not as the model works them out
  const Group none{"OK", 0, "", 0, ""};
  const Group missing{"MISSING", 4, "Gone", 0, ""};
  h.script.replies["SU_CHECK? 1"] = CheckReply("Roof", {missing, none, none, none, none});
  h.script.replies["SU_CHECK? 2"] = CheckReply("Blank", {missing, none, none, none, none});
  std::vector<int> preset;
  h.prompts.choose = [&](SetupCheckDialogModel& dialog) {
    // Records the preselection before changing it. The first dialog starts at 0, and the second
    // starts at 1, the option chosen in the first dialog.
    preset.push_back(dialog.group(0).selection);
    dialog.Select(0, 1);  // "No Antenna/Sensor"
    return SetupAction::Ignore;
  };
  ASSERT_TRUE(Write(true));
  ASSERT_TRUE(h.RunToEnd());
  EXPECT_EQ(preset, (std::vector<int>{0, 1}));
  // Ignore sends nothing and reads nothing again (the setups are read once more only to count them).
  EXPECT_TRUE(Named(h.Commands(), "SU_CHANGE").empty());
  // The 20 loads are the read-back's alone, with no extra re-read.
  EXPECT_EQ(Named(h.Commands(), "SU_LOAD?").size(), 20u);
}

TEST_F(ConfigTransferWriteTest, NoRepairAfterTheRunEndedDuringTheChoice) {
  h.UseScript();  // check replies as scripted, not as the model works them out
  h.script.replies["SU_CHECK? 1"] =
      CheckReply("Roof", {{"MISSING", 4, "Gone", 0, ""}, {}, {}, {}, {}});
  h.prompts.choose = [&](SetupCheckDialogModel& dialog) {
    h.link.Flush();  // Stop Transmission while the dialog is open
    dialog.Select(0, 1);
    return SetupAction::Store;
  };
  auto run = Write(true);
  ASSERT_TRUE(h.RunToEnd());
  // The user's Store after the flush is ignored: nothing is sent after the check, and the transfer
  // state below is reset so no mode refresh follows.
  EXPECT_EQ(run->outcome(), Outcome::Interrupted);
  EXPECT_TRUE(Named(h.Commands(), "SU_CHANGE").empty());
  EXPECT_EQ(h.Commands().back(), "SU_CHECK? 1");
  EXPECT_EQ(doc.transfer.setupsToCheck, 0);
  EXPECT_FALSE(doc.transfer.refreshModeAfterTransfer);
}

TEST_F(ConfigTransferWriteTest, CancelledChoiceEndsTheRun) {
  h.UseScript();  // check replies as scripted, not as the model works them out
  h.script.replies["SU_CHECK? 1"] = CheckReply("Roof", {{"MISSING", 4, "Gone", 0, ""}, {}, {}, {}, {}});
  h.prompts.choose = [](SetupCheckDialogModel&) { return SetupAction::Cancel; };
  auto run = Write(true);
  ASSERT_TRUE(h.RunToEnd());
  EXPECT_EQ(run->outcome(), Outcome::Cancelled);
  // Cancel sends nothing more after the check that opened the dialog.
  EXPECT_EQ(h.Commands().back(), "SU_CHECK? 1");
}

TEST_F(ConfigTransferWriteTest, DeviceErrorEndsTheRunWithoutFurtherCommands) {
  h.port.Error("CT_CBL_DS", 408);
  auto run = Write(true);
  ASSERT_TRUE(h.RunToEnd());
  EXPECT_EQ(run->outcome(), Outcome::Interrupted);
  // Counts the one device error, and no later stage's commands are logged.
  EXPECT_EQ(h.failures, 1);
  // Commands the worker had already taken may follow, but no later stage starts.
  EXPECT_TRUE(Named(h.Commands(), "SU_CHECK?").empty());
  EXPECT_TRUE(Named(h.Commands(), "MODE?").empty());
}

}  // namespace
}  // namespace zep
