// The configuration transfer of the core against zep-sim: what reaches the device, in which order,
// and what comes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "ConfigTransferSim.h"
#include "support/SimProcess.h"
#include "support/SimTestUtil.h"
#include "base/TextHelpers.h"
#include "config/SetupItem.h"
#include "support/DeviceRecords.h"

namespace {

using namespace transfer_test;
using zep::CConfigDoc;
using zep::TableKind;
using Outcome = zep::ConfigTransferOperation::Outcome;
namespace rec = zep::test;

// Builds an item of the given table kind from a device record and appends it to the document,
// returning the pointer that AppendItem gives back. EXPECT rather than ASSERT is used, so a record
// that fails to parse is still appended and the failing record text is printed. deviceSlot
// defaults to 0, which FillWriteExample uses for items that did not come from the device.
zep::CConfigItem* AddItem(CConfigDoc& doc, TableKind kind, const std::string& record, int deviceSlot = 0) {
  auto item = doc.CreateItem(zep::ToInt(kind));
  // Fields are split at both commas and carriage returns, so a multi-line record such as a cable's
  // "...,2\r100000,0.1\r3e+009,1.8" becomes one flat field list.
  EXPECT_TRUE(item->ReadDeviceRecord(zep::SplitFields(record, ",\r"))) << record;
  // dynamic_cast yields null for items not derived from CTableItem, and those keep their slot
  // unchanged.
  if (auto* tableItem = dynamic_cast<zep::CTableItem*>(item.get())) tableItem->deviceSlot = deviceSlot;
  return doc.AppendItem(kind, std::move(item));
}

// A dynamic_cast on a reference throws std::bad_cast when the item is not a CTableItem, which
// fails the test. Callers ASSERT ItemCount first so that the index stays inside the table.
const zep::CTableItem& TableItem(const CConfigDoc& doc, TableKind kind, int index) {
  return dynamic_cast<const zep::CTableItem&>(*doc.GetTable(kind)[static_cast<size_t>(index)]);
}

// Builds a setup record from a name, a fixed date and time, then "\rSPECTRUM" and the references.
// Each reference is a letter, a two-digit number and a name, so "Roof" with "|A01:First" gives
// "Roof,12.05.25,09:30:00\rSPECTRUM|A01:First".
std::string SetupWithReferences(const std::string& name, const std::string& references) {
  return name + ",12.05.25,09:30:00\rSPECTRUM" + references;
}

// Renders commands in the form the simulator log is compared in: the name alone when the parameter
// is empty, otherwise name, space, parameter. For example, {"SU_CHECK?", "1"} becomes "SU_CHECK?
// 1".
std::vector<std::string> Joined(const std::vector<zep::TransferCommand>& commands) {
  std::vector<std::string> out;
  for (const auto& c : commands) out.push_back(c.parameter.empty() ? c.name : c.name + " " + c.parameter);
  return out;
}

bool Contains(const std::vector<std::string>& commands, const std::string& prefix) {
  // rfind(prefix, 0) == 0 is a starts-with test, so "MODE" also matches "MODE?". An empty list
  // gives false.
  return std::any_of(commands.begin(), commands.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
}

// Each test gets its own temporary folder holding the scenario file and the simulator's log, and
// Start launches the simulator on them.
class ConfigTransferSim : public ::testing::Test {
 protected:
  // A simulator holding only what the scenario text gives (JSON members without the braces).
  std::unique_ptr<SimProcess> Start(const std::string& scenarioMembers, std::vector<std::string> extra = {}) {
    const std::string scenario = dir.File("scenario.json");
    // Start("") yields {"profile":"empty"}, because the comma is written only when there are
    // members to follow it. A later Start overwrites the same scenario file.
    std::ofstream(scenario) << "{\"profile\":\"empty\"" << (scenarioMembers.empty() ? "" : ",") << scenarioMembers
                            << "}";
    std::vector<std::string> args = {"--scenario", scenario, "--log", log};
    // Extra options such as "--slow-bytes" are appended after the scenario and log options.
    args.insert(args.end(), extra.begin(), extra.end());
    return std::make_unique<SimProcess>(args);
  }
  std::vector<std::string> Commands(const std::string& from) { return TransferCommands(log, from); }

  // dir must be declared before log, because members are built in declaration order and log's
  // initializer calls dir.File.
  SimTempDir dir;
  std::string log = dir.File("sim.log");
};

// The device has antennas in slots 1 and 3 with slot 2 empty, a "default" standard in slot 1 ahead
// of a user standard in slot 2, and a user setup in slot 2 next to a "default" setup in slot 20.
// The read keeps only user items. deviceSlot counts the items read, not the device slots: the
// antenna from slot 3 gets 2, and the standard from slot 2 gets 1.
TEST_F(ConfigTransferSim, ReadPassesOverEmptyAndBuiltInSlots) {
  auto sim = Start(
      "\"tables\":{\"antennas\":" +
      JsonSlots({{1, rec::AntennaRecord("A1", "First")}, {3, rec::AntennaRecord("A3", "Third")}}) +
      ",\"standards\":" +
      JsonSlots({{1, "default,ICNIRP GP,ICNIRP 1998 General Public"}, {2, rec::StandardRecord("St", "Site Limit")}}) +
      "},\"setups\":" +
      JsonSlots({{2, SetupWithReferences("Roof", "|A01:First|C00:|S02:Site Limit|V00:|N00:")},
                 {20, "default,01.01.00,00:00:00\rSPECTRUM"}}));
  SimDevice device(sim->portPath());
  CConfigDoc doc;
  auto run = device.Read(doc);
  ASSERT_TRUE(run);
  EXPECT_EQ(run->outcome(), Outcome::Completed);
  // A clean read shows no message to the user.
  EXPECT_TRUE(device.prompts.messages.empty());

  // Everything logged from the first read query on must equal ReadSequence exactly, with nothing
  // extra and nothing reordered.
  EXPECT_EQ(Commands("CT_ANT_SEL?"), Joined(zep::ReadSequence()));
  ASSERT_EQ(doc.ItemCount(TableKind::Antennas), 2);
  EXPECT_EQ(TableItem(doc, TableKind::Antennas, 0).LongName().Value(), "First");
  EXPECT_EQ(TableItem(doc, TableKind::Antennas, 0).deviceSlot, 1);
  EXPECT_EQ(TableItem(doc, TableKind::Antennas, 1).LongName().Value(), "Third");
  EXPECT_EQ(TableItem(doc, TableKind::Antennas, 1).deviceSlot, 2);
  ASSERT_EQ(doc.ItemCount(TableKind::Standards), 1);
  EXPECT_EQ(TableItem(doc, TableKind::Standards, 0).deviceSlot, 1);
  ASSERT_EQ(doc.ItemCount(TableKind::Setups), 1);
  EXPECT_EQ(doc.GetTable(TableKind::Setups)[0]->Name().Value(), "Roof");
  EXPECT_EQ(doc.ItemCount(TableKind::Cables), 0);
}

// The cable in slot 2 has "no date" where a date belongs. The read stops there with InvalidRecord
// and one internal-error message. The antenna and the slot-1 cable already read stay in the
// document, while the slot-3 cable and all setups are never read.
TEST_F(ConfigTransferSim, CorruptedRecordEndsTheReadKeepingTheItemsBefore) {
  auto sim = Start("\"tables\":{\"antennas\":" + JsonSlots({{1, rec::AntennaRecord("A1", "First")}}) +
                   ",\"cables\":" +
                   JsonSlots({{1, rec::CableRecord("C1", "Cable One")},
                              {2, "C2,Broken,,,,,no date,100 kHz,3 GHz,2\r100000,0.1\r3e+009,1.8"},
                              {3, rec::CableRecord("C3", "Cable Three")}}) +
                   "}");
  SimDevice device(sim->portPath());
  CConfigDoc doc;
  auto run = device.Read(doc);
  ASSERT_TRUE(run);
  EXPECT_EQ(run->outcome(), Outcome::InvalidRecord);
  EXPECT_EQ(device.prompts.messages,
            std::vector<std::string>{"Unable to continue current task due to an internal error."});
  EXPECT_EQ(doc.ItemCount(TableKind::Antennas), 1);
  ASSERT_EQ(doc.ItemCount(TableKind::Cables), 1);
  EXPECT_EQ(TableItem(doc, TableKind::Cables, 0).LongName().Value(), "Cable One");
  EXPECT_EQ(doc.ItemCount(TableKind::Setups), 0);
}

// Three cables that came from the device (slot 2 deleted, a new one added) and two service
// tables in slots 1 and 3.
void FillWriteExample(CConfigDoc& doc) {
  // The setup added last refers to C03, V03, S01 and N01, which match the slots given to Cable
  // Three and Bands Three and to the two items added with slot 0.
  AddItem(doc, TableKind::Antennas, rec::AntennaRecord("A1", "First"), 1);
  AddItem(doc, TableKind::Cables, rec::CableRecord("C1", "Cable One"), 1);
  AddItem(doc, TableKind::Cables, rec::CableRecord("C3", "Cable Three"), 3);
  AddItem(doc, TableKind::Cables, rec::CableRecord("CN", "Cable New"), 0);
  AddItem(doc, TableKind::Standards, rec::StandardRecord("St", "Site Limit"), 0);
  AddItem(doc, TableKind::ServiceTables, rec::ServiceTableRecord("V1", "Bands One"), 1);
  AddItem(doc, TableKind::ServiceTables, rec::ServiceTableRecord("V3", "Bands Three"), 3);
  AddItem(doc, TableKind::CellNameTables, rec::CellNameRecord("N", "Cells"), 0);
  AddItem(doc, TableKind::Setups, SetupWithReferences("Roof", "|A01:First|C03:Cable Three|S01:Site Limit|V03:Bands Three|N01:Cells"));
}

// The scenario sets the device to UMTS. After the write the sequence must be the write commands,
// one SU_CHECK? for the single setup, the read-back, then MODE? and "MODE UMTS", which puts back
// the mode the device reported.
TEST_F(ConfigTransferSim, WriteOrderAndSlotRules) {
  auto sim = Start("\"mode\":\"UMTS\"");
  SimDevice device(sim->portPath());
  CConfigDoc doc;
  FillWriteExample(doc);
  auto run = device.Write(doc);
  ASSERT_TRUE(run);
  EXPECT_EQ(run->outcome(), Outcome::Completed);
  // Every reference of "Roof" resolves, so no setup dialog opens.
  EXPECT_TRUE(device.prompts.dialogs.empty());

  std::vector<std::string> expected = Joined(zep::WriteSequence(doc));
  expected.push_back("SU_CHECK? 1");
  for (const auto& query : Joined(zep::VerifySequence(true))) expected.push_back(query);  // the read-back
  expected.push_back("MODE?");
  expected.push_back("MODE UMTS");
  std::vector<std::string> sent = Commands("CT_ANT_CLR_ALL");
  // The link checks a mode setting with a query of its own.
  if (!sent.empty() && sent.back() == "MODE?") sent.pop_back();
  EXPECT_EQ(sent, expected);

  // The rules behind the expected sequence, spelled out.
  auto at = [&](const std::string& prefix) {
    return std::find_if(sent.begin(), sent.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
  };
  // Cables from the device go first in their own slots (1, then 3). The new cable follows and
  // takes the free slot 2.
  EXPECT_LT(at("CT_CBL_DS 1,C1,"), at("CT_CBL_DS 3,C3,"));
  EXPECT_LT(at("CT_CBL_DS 3,C3,"), at("CT_CBL_DS 2,CN,"));
  auto sentExactly = [&](const std::string& command) { return std::find(sent.begin(), sent.end(), command) != sent.end(); };
  // Service slots 1 and 3 hold tables and are left alone, while the empty slot 2 and every slot
  // from 4 to 20 are cleared.
  EXPECT_TRUE(sentExactly("CT_SRV_CLR 2"));
  EXPECT_FALSE(sentExactly("CT_SRV_CLR 3"));
  EXPECT_FALSE(sentExactly("CT_SRV_CLR 1"));
  for (int s = 4; s <= 20; ++s) EXPECT_TRUE(sentExactly("CT_SRV_CLR " + std::to_string(s))) << s;
}

// With firmware V1.4.7 no SU_CHECK? is sent, so the read-back must start right after the last
// clear, "CT_SRV_CLR 20", and MODE? must follow it.
TEST_F(ConfigTransferSim, FirmwareBefore15SendsNoSetupCheck) {
  auto sim = Start("\"identity\":{\"firmware\":\"V1.4.7\"}");
  SimDevice device(sim->portPath());
  CConfigDoc doc;
  FillWriteExample(doc);
  auto run = device.Write(doc);
  ASSERT_TRUE(run);
  EXPECT_EQ(run->outcome(), Outcome::Completed);
  std::vector<std::string> sent = Commands("CT_ANT_CLR_ALL");
  EXPECT_FALSE(Contains(sent, "SU_CHECK?"));
  auto last = std::find(sent.begin(), sent.end(), "CT_SRV_CLR 20");
  ASSERT_NE(last, sent.end());
  // Straight on to the read-back, then the mode.
  const std::vector<std::string> readBack = Joined(zep::VerifySequence(true));
  // This check guarantees that the range compared next and the MODE? element after it lie inside
  // the log, before they are dereferenced.
  ASSERT_GT(sent.end() - last, static_cast<std::ptrdiff_t>(readBack.size()));
  EXPECT_EQ(std::vector<std::string>(last + 1, last + 1 + static_cast<std::ptrdiff_t>(readBack.size())), readBack);
  EXPECT_EQ(*(last + 1 + static_cast<std::ptrdiff_t>(readBack.size())), "MODE?");
}

// "Roof" refers to antenna slot 5 ("Gone"), which the document lacks. "Unset" refers to cable 21
// with no name, and "Doomed" to cable 7 ("Old Cable"). The chooser stores Roof after picking an
// antenna and deletes every other setup it is shown. Only Roof and Doomed reach the dialog,
// because Unset is repaired without asking.
TEST_F(ConfigTransferSim, SetupChoiceSilentRepairDeleteAndReRead) {
  auto sim = Start("");
  SimDevice device(sim->portPath());
  CConfigDoc doc;
  AddItem(doc, TableKind::Antennas, rec::AntennaRecord("A1", "First"), 0);
  AddItem(doc, TableKind::Cables, rec::CableRecord("C1", "Cable One"), 0);
  AddItem(doc, TableKind::Setups, SetupWithReferences("Roof", "|A05:Gone|C01:Cable One|S00:|V00:|N00:"));
  AddItem(doc, TableKind::Setups, SetupWithReferences("Unset", "|A01:First|C21:|S00:|V00:|N00:"));
  AddItem(doc, TableKind::Setups, SetupWithReferences("Doomed", "|A01:First|C07:Old Cable|S00:|V00:|N00:"));
  std::vector<std::vector<std::string>> antennaLists;
  device.prompts.choose = [&](SetupCheckDialogModel& dialog) {
    // The list for group 0 is recorded for each dialog, so it can be checked that the antenna
    // choices begin with two fixed entries.
    antennaLists.push_back(dialog.group(0).entries);
    if (dialog.setupName() == "Roof") {
      EXPECT_TRUE(dialog.Select(0, 2));  // "First", in slot 1
      return SetupAction::Store;
    }
    return SetupAction::Delete;
  };
  auto run = device.Write(doc);
  ASSERT_TRUE(run);
  EXPECT_EQ(run->outcome(), Outcome::Completed);
  EXPECT_EQ(device.prompts.dialogs, (std::vector<std::string>{"Roof", "Doomed"}));
  ASSERT_EQ(antennaLists.size(), 2u);
  EXPECT_EQ(antennaLists[0],
            (std::vector<std::string>{"--- Please select antenna ---", "No Antenna/Sensor", "First"}));

  std::vector<std::string> sent = Commands("SU_CHECK?");
  // Each SU_CHANGE carries the setup slot and five state/number pairs, in the order of the
  // references (A, C, S, V, N). Roof gets antenna 1, and Unset keeps cable 21 marked REPLACED. The
  // deleted setup is cleared with SU_CLR 3. All 20 setup slots are then loaded again, before the
  // read-back and the restored SPECTRUM mode.
  std::vector<std::string> expected = {"SU_CHECK? 1", "SU_CHANGE 1,REPLACED,1,NOT_SET,0,NOT_SET,0,NOT_SET,0,NOT_SET,0",
                                       "SU_CHECK? 2", "SU_CHANGE 2,NOT_SET,0,REPLACED,21,NOT_SET,0,NOT_SET,0,NOT_SET,0",
                                       "SU_CHECK? 3", "SU_CLR 3"};
  for (int s = 1; s <= 20; ++s) expected.push_back("SU_LOAD? " + std::to_string(s));
  for (const auto& query : Joined(zep::VerifySequence(false))) expected.push_back(query);  // the read-back
  expected.push_back("MODE?");
  expected.push_back("MODE SPECTRUM");
  if (!sent.empty() && sent.back() == "MODE?") sent.pop_back();
  EXPECT_EQ(sent, expected);

  // The setups were read again: the repaired one refers to the chosen antenna, the deleted one is gone.
  ASSERT_EQ(doc.ItemCount(TableKind::Setups), 2);
  auto& roof = dynamic_cast<const zep::CSetupItem&>(*doc.GetTable(TableKind::Setups)[0]);
  EXPECT_EQ(roof.Name().Value(), "Roof");
  EXPECT_NE(roof.SetupText().find("|A01:First"), std::string::npos) << roof.SetupText();
  EXPECT_EQ(doc.GetTable(TableKind::Setups)[1]->Name().Value(), "Unset");
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(ConfigTransferSim, StopTransmissionInTheMiddleOfAWrite) {
  // "--slow-bytes 5" slows the simulator so the write is still running when the stop arrives.
  auto sim = Start("", {"--slow-bytes", "5"});
  SimDevice device(sim->portPath());
  CConfigDoc doc;
  FillWriteExample(doc);
  bool stopped = false;
  // Only the first command starting with CT_STN_CLR triggers the stop, because stopped blocks
  // further triggers. The stop is posted to the dispatcher rather than called inside the watch
  // callback.
  device.watch.onCommand = [&](const std::string& text) {
    if (stopped || text.rfind("CT_STN_CLR", 0) != 0) return;
    stopped = true;
    device.dispatcher.Post([&] { device.session.StopTransmission(); });
  };
  auto run = device.Write(doc);
  ASSERT_TRUE(run);
  EXPECT_TRUE(stopped);
  // The interrupted write never reaches the last service clear, the setup check or the mode
  // commands.
  EXPECT_EQ(run->outcome(), Outcome::Interrupted);
  std::vector<std::string> sent = Commands("CT_ANT_CLR_ALL");
  EXPECT_FALSE(Contains(sent, "CT_SRV_CLR 20"));
  EXPECT_FALSE(Contains(sent, "SU_CHECK?"));
  EXPECT_FALSE(Contains(sent, "MODE"));
  // The session left the device as it found it: remote control off.
  EXPECT_TRUE(WaitForLog(log, "> REMOTE OFF")) << ReadWholeFile(log);
  // The stop leaves no commands pending and no mode refresh due.
  EXPECT_EQ(doc.transfer.pendingCommands, 0);
  EXPECT_FALSE(doc.transfer.refreshModeAfterTransfer);
}

}  // namespace
