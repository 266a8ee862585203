// The send sequence of both front ends against the simulator's model through a real session:
// pre-flight, backup read, confirmation of the changes, send, history entries.
#include <gtest/gtest.h>

#include <optional>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/Dispatcher.h"
#include "config/ConfigFile.h"
#include "config/transfer/ConfigSend.h"
#include "core/config_transfer/DocBuilder.h"
#include "support/DeviceRecords.h"
#include "support/SimPort.h"
#include "link/Session.h"
#include "support/RecordingTransferPrompts.h"

namespace zep {
namespace {

using namespace std::chrono_literals;
using test::AddItem;
using test::LongNameOf;
using Outcome = ConfigSend::Outcome;
using Entry = ConfigSendHistory::Entry;

// Answers the overwrite question as told; records everything else.
class SendQuestionPrompts : public test::RecordingTransferPrompts {
 public:
  // Returned for any Yes/No question, which in these tests is the overwrite warning. Set it to
  // id::kNo to decline the send.
  int overwriteAnswer = id::kYes;
  int ShowMessage(const std::string& text, unsigned typeWord) override {
    RecordingPrompts::ShowMessage(text, typeWord);
    // Masking with kButtonMask keeps only the button style of the type word. Yes/No questions get
    // overwriteAnswer, and every other message gets OK.
    return (typeWord & mb::kButtonMask) == mb::kYesNo ? overwriteAnswer : id::kOk;
  }
};

// Records every step text, comparison, backup note and broken-setup text that the send passes to
// its own prompts. The two flags decide the send's answers.
class RecordingSendPrompts : public ConfigSendPrompts {
 public:
  bool confirm = true;
  std::vector<std::string> steps;
  std::vector<ConfigComparison> comparisons;
  std::vector<std::string> notes;
  void ShowStep(const std::string& text) override { steps.push_back(text); }
  // Both the comparison and the backup note are kept, so tests can check the change counts and the
  // history entry number the note names.
  bool ConfirmChanges(const ConfigComparison& changes, const std::string& backupNote) override {
    comparisons.push_back(changes);
    notes.push_back(backupNote);
    return confirm;
  }
  bool acceptBroken = false;
  std::vector<std::string> broken;
  // BrokenSetupsText turns the list into the same sentence that the direct FindBrokenSetups test
  // checks, so the two tests compare like with like.
  bool AcceptBrokenSetups(const std::vector<BrokenSetup>& setups) override {
    broken.push_back(BrokenSetupsText(setups));
    return acceptBroken;
  }
};

// Stands in for the configuration history in memory. Each kept entry stores its kind, the meter's
// serial number and the document's serialized bytes.
class MemoryHistory : public ConfigSendHistory {
 public:
  struct Kept {
    Entry entry;
    std::string serialNumber;
    std::string bytes;
  };
  std::vector<Kept> kept;
  // An empty optional never compares equal to an entry, so by default every Keep succeeds.
  std::optional<Entry> failing;  // this entry is not kept
  std::int64_t Keep(const CAbstractConfigDoc& doc, const std::string& serialNumber, Entry entry,
                    std::string& message) override {
    // A failing Keep returns 0 and fills message, which the send puts before its own explanation
    // (see AHistoryEntryNotKeptIsNamedAsSuch).
    if (failing == entry) {
      message = "The configuration could not be kept in the configuration history: the disk is full.";
      return 0;
    }
    kept.push_back({entry, serialNumber, WriteConfigBytes(doc)});
    // Ids start at 41 for the first kept entry and then count up. That is why the notes and
    // restore messages below name entry 41.
    return static_cast<std::int64_t>(kept.size()) + 40;
  }
};

// The name is the text before the first space, or the whole command if there is none. "CT_ANT_DS
// 1,..." counts as a write. "CT_CBL_DS? 3" does not because of the trailing '?', and "SU_SAVE"
// does not because only CT_ table commands are counted.
bool IsWrite(const std::string& command) {
  const std::string name = command.substr(0, command.find(' '));
  return name.rfind("CT_", 0) == 0 && name.back() != '?';
}

class ConfigSendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The meter's antenna table holds "Old Loop" in slot 1, while the document gets "New Horn" at
    // the end of SetUp. A send therefore compares one removed item against one added item.
    port.scenario.tables[sim::kAntennas] = {{1, test::AntennaRecord("A1", "Old Loop")}};
    // Points the session straight at the simulated port, with no search and no dialog. Saving
    // parameters is a no-op, so nothing outside the test is touched.
    session.hooks().loadParameters = [this](CommParameters& p) {
      p.automaticSearch = false;
      p.alwaysShowDialog = false;
      p.portName = port.path;
    };
    session.hooks().saveParameters = [](const CommParameters&) {};
    ASSERT_TRUE(session.Start());
    dispatcher.StopTimer();  // the connect ticks are driven below
    AddItem(doc, TableKind::Antennas, test::AntennaRecord("A2", "New Horn"));
  }
  void TearDown() override { session.Stop(); }

  // Starts the send and runs the front end's loop, with the timer's ticks, until it has ended.
  Outcome Run(bool backUp = true) {
    // The same recording prompts object serves both prompt parameters, so all its messages and
    // status errors land in one place.
    ConfigSend send(doc, backUp, meter, history, prompts, prompts, sendPrompts);
    send.Start();
    // The loop is capped at 100 rounds. Each round gives the session one timer tick, then runs
    // queued work until the send ends or the link goes idle, with a 30 s limit per round.
    for (int i = 0; i < 100 && send.IsRunning(); ++i) {
      session.OnApplicationTimer();
      dispatcher.RunUntil([&] { return !send.IsRunning() || session.link().IsIdle(); }, 30s);
      dispatcher.RunPending();
    }
    // Checking IsRunning here tells a send that really ended apart from one that only ran out of
    // rounds.
    EXPECT_FALSE(send.IsRunning());
    return send.outcome();
  }
  // Only table writes are kept (see IsWrite), so the backup's reads do not count as writes.
  std::vector<std::string> Writes() {
    std::vector<std::string> out;
    for (const std::string& c : port.Log())
      if (IsWrite(c)) out.push_back(c);
    return out;
  }

  test::SimPort port;
  QueueDispatcher dispatcher;
  SendQuestionPrompts prompts;
  Session session{port, dispatcher, prompts};
  SessionSendMeter meter{session, prompts};
  MemoryHistory history;
  RecordingSendPrompts sendPrompts;
  CConfigDoc doc;
  CLibraryDoc library;
};

TEST_F(ConfigSendTest, PreflightRefusalOrNoToTheWarningReachesNoMeter) {
  struct Case {
    const char* name;
    bool shortItem;  // an antenna with one calibration point: not transferable
    int overwriteAnswer;
    Outcome outcome;
  };
  const Case cases[] = {{"item short of rows", true, id::kYes, Outcome::Refused},
                        {"No to the warning", false, id::kNo, Outcome::Declined}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Assigning a fresh object clears the previous case's recorded messages and status errors, and
    // sets the answer again.
    prompts = SendQuestionPrompts();
    prompts.overwriteAnswer = c.overwriteAnswer;
    if (c.shortItem)
      AddItem(doc, TableKind::Antennas, "A3,One Point,,,,,05.03.07,100 kHz,100 kHz,E-FIELD,0,1CH,1\r100000,20");
    EXPECT_EQ(Run(), c.outcome);
    EXPECT_EQ(prompts.statusErrors.size(), c.shortItem ? 1u : 0u);
    // Neither a refusal nor a declined warning reaches the meter: the port log stays empty, so not
    // even the backup read was sent.
    EXPECT_TRUE(port.Log().empty());
    EXPECT_TRUE(history.kept.empty());
    EXPECT_TRUE(sendPrompts.steps.empty());
    // Removes the short item at index 1, after SetUp's "New Horn" at index 0, so the next case
    // starts from the fixture's document.
    if (c.shortItem) doc.RemoveItems(TableKind::Antennas, {1});
  }
}

TEST_F(ConfigSendTest, FailedBackupReadStopsBeforeAnythingIsWritten) {
  // The simulator answers the backup's cable read with error 408. The read fails before any table
  // is written.
  port.Error("CT_CBL_DS?", 408);
  EXPECT_EQ(Run(), Outcome::BackupFailed);
  EXPECT_TRUE(Writes().empty());
  EXPECT_TRUE(history.kept.empty());
  EXPECT_TRUE(sendPrompts.comparisons.empty());
  // The read's own message, then why nothing was sent.
  ASSERT_GE(prompts.messages.size(), 3u);
  // The second-to-last message is the failed read's own, naming the device error. The last one
  // explains that nothing was sent.
  EXPECT_NE(prompts.messages[prompts.messages.size() - 2].find("Error 408"), std::string::npos);
  EXPECT_EQ(prompts.messages.back(),
            "The meter's present configuration could not be read for the backup, so nothing was sent.");
}

// A history that cannot keep an entry: the message names what failed (keeping it), never a read
// or a send that went well.
TEST_F(ConfigSendTest, AHistoryEntryNotKeptIsNamedAsSuch) {
  struct Case {
    const char* name;
    Entry failing;
    Outcome outcome;
    bool writes;
    const char* says;
  };
  const Case cases[] = {
      {"backup", Entry::Backup, Outcome::BackupFailed, false,
       "The meter's present configuration was read, but its backup could not be kept in the configuration history, "
       "so nothing was sent."},
      {"sent", Entry::Sent, Outcome::Sent, true,
       "The configuration was sent to the meter; only its entry in the configuration history was not kept."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new history for each case, so the Backup case's failure does not carry into the Sent
    // case's entry count.
    history = MemoryHistory();
    history.failing = c.failing;
    prompts = SendQuestionPrompts();
    EXPECT_EQ(Run(), c.outcome);
    EXPECT_EQ(Writes().empty(), !c.writes);
    ASSERT_FALSE(prompts.messages.empty());
    const std::string& last = prompts.messages.back();
    // The history's own message comes first, then a newline, then the send's sentence for the
    // entry that was not kept.
    EXPECT_EQ(last, std::string("The configuration could not be kept in the configuration history: the disk is full.\n") + c.says);
    EXPECT_EQ(last.find("could not be read"), std::string::npos);
    EXPECT_EQ(last.find("dataset"), std::string::npos);
  }
}

TEST_F(ConfigSendTest, CancelledChangesWriteNothingButKeepTheBackup) {
  // The user refuses the shown changes after the backup was read and kept, so the run must stop
  // with a backup entry and no writes.
  sendPrompts.confirm = false;
  EXPECT_EQ(Run(), Outcome::Cancelled);
  EXPECT_TRUE(Writes().empty());
  ASSERT_EQ(history.kept.size(), 1u);
  EXPECT_EQ(history.kept[0].entry, Entry::Backup);
  ASSERT_EQ(sendPrompts.comparisons.size(), 1u);
  EXPECT_EQ(sendPrompts.comparisons[0].counts[ToInt(TableKind::Antennas)].Total(), 2);  // one removed, one added
  // The entry number comes from MemoryHistory::Keep: the first kept entry gets 1 + 40 = 41.
  EXPECT_EQ(sendPrompts.notes[0], "The meter's previous configuration is kept in the configuration history as entry 41.");
  EXPECT_EQ(sendPrompts.steps, std::vector<std::string>{"Backing up the meter's present configuration..."});
}

TEST_F(ConfigSendTest, SendKeepsTheBackupAndTheSentConfiguration) {
  // Serialized before the run, so the comparison below shows the Sent entry holds the document
  // exactly as it was sent.
  const std::string sent = WriteConfigBytes(doc);
  EXPECT_EQ(Run(), Outcome::Sent);
  ASSERT_EQ(history.kept.size(), 2u);
  EXPECT_EQ(history.kept[0].entry, Entry::Backup);
  // The backup is filed under the serial number the session reports for the simulated meter.
  EXPECT_EQ(history.kept[0].serialNumber, "A-1234");
  CConfigDoc backup;
  ReadConfigBytes(backup, history.kept[0].bytes);
  ASSERT_EQ(backup.ItemCount(TableKind::Antennas), 1);
  EXPECT_EQ(LongNameOf(backup, TableKind::Antennas, 0), "Old Loop");
  // The backup holds the whole meter configuration, including a service table the scenario did not
  // set up, and not only the antenna table.
  EXPECT_EQ(backup.ItemCount(TableKind::ServiceTables), 1);
  EXPECT_EQ(history.kept[1].entry, Entry::Sent);
  EXPECT_EQ(history.kept[1].bytes, sent);
  EXPECT_FALSE(Writes().empty());
  EXPECT_EQ(prompts.statusErrors.size(), 0u);
  EXPECT_EQ(prompts.messages.size(), 1u);  // the warning only
}

TEST_F(ConfigSendTest, WithoutBackupOnlyTheSentConfigurationIsKept) {
  EXPECT_EQ(Run(false), Outcome::Sent);
  ASSERT_EQ(history.kept.size(), 1u);
  EXPECT_EQ(history.kept[0].entry, Entry::Sent);
  EXPECT_TRUE(sendPrompts.steps.empty());
  EXPECT_TRUE(sendPrompts.comparisons.empty());
  // The first table command is a write: nothing was read before.
  const std::vector<std::string> log = port.Log();
  // Matches reads as well as writes, so it finds whichever table command came first.
  const auto first = std::find_if(log.begin(), log.end(), [](const std::string& c) { return c.rfind("CT_", 0) == 0; });
  ASSERT_NE(first, log.end());
  EXPECT_TRUE(IsWrite(*first)) << *first;
}

TEST_F(ConfigSendTest, SendFailingPartWayNamesTheRestoreOfTheBackup) {
  // The antenna write fails part way through, after the backup (entry 41) was kept.
  port.Error("CT_ANT_DS", 408);
  EXPECT_EQ(Run(), Outcome::Failed);
  ASSERT_EQ(history.kept.size(), 1u);
  EXPECT_EQ(history.kept[0].entry, Entry::Backup);
  // The last message names a restore command for history entry 41, the backup, so the user can
  // bring the old configuration back.
  EXPECT_NE(prompts.messages.back().find("zep config restore history:41"), std::string::npos) << prompts.messages.back();
}

// Builds a setup record from a name, a fixed date and time, and "SPECTRUM" followed directly by
// the reference text.
std::string SetupRecordWith(const std::string& name, const std::string& references) {
  return name + ",12.05.25,09:30:00\rSPECTRUM" + references;
}

TEST(SetupReferencesTest, BrokenReferencesAreFoundInTheConfigurationsOwnTables) {
  CConfigDoc doc;
  AddItem(doc, TableKind::Antennas, test::AntennaRecord("A2", "New Horn"), 4);
  AddItem(doc, TableKind::Cables, test::CableRecord("C1", "Short Cable"));
  AddItem(doc, TableKind::Standards, test::StandardRecord("S1", "Site Limit"));
  struct Case {
    const char* references;
    const char* text;  // empty: the setup is fine
  };
  const Case cases[] = {
      {"|A04:New Horn|C01:Short Cable|S01:Site Limit|V00:|N00:", ""},
      {"|A01:New Horn|C00:|S00:|V00:|N00:", ""},                   // held in another slot: the meter moves it
      {"|A21:|C21:Gone|S00:|V03:Bands|N00:", ""},                  // not set; no service tables to check
      {"|A01:Old Loop|C00:|S01:Site Limit|V00:|N00:", R"(Setup "Roof" names antenna "Old Loop", which this configuration does not hold.)"},
      {"|A04:New Horn|C02:Long Cable|S02:ICNIRP|V00:|N00:",
       R"(Setup "Roof" names cable "Long Cable", standard "ICNIRP", which this configuration does not hold.)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.references);
    // A fresh copy for each case holds the antenna, cable and standard items but only this case's
    // one setup, so each text reports just that setup.
    CConfigDoc copy;
    for (TableKind kind : {TableKind::Antennas, TableKind::Cables, TableKind::Standards})
      for (const auto& item : doc.GetTable(kind)) copy.AppendItem(kind, item->Clone());
    AddItem(copy, TableKind::Setups, SetupRecordWith("Roof", c.references));
    // Only names absent from the copy's own tables make a setup broken. The second case names "New
    // Horn" with another slot and is still fine.
    EXPECT_EQ(BrokenSetupsText(FindBrokenSetups(copy)), c.text);
  }
}

// "Fine" names an antenna the document holds, and "Roof" names one it does not. Only "Roof" shows
// up in the broken list.
TEST_F(ConfigSendTest, BrokenSetupStopsBeforeAnyQuestionOrWriteUnlessAccepted) {
  AddItem(doc, TableKind::Setups, SetupRecordWith("Fine", "|A01:New Horn|C00:|S00:|V00:|N00:"));
  AddItem(doc, TableKind::Setups, SetupRecordWith("Roof", "|A01:Old Loop|C00:|S00:|V00:|N00:"));
  EXPECT_EQ(Run(), Outcome::Refused);
  EXPECT_EQ(sendPrompts.broken,
            std::vector<std::string>{R"(Setup "Roof" names antenna "Old Loop", which this configuration does not hold.)"});
  EXPECT_TRUE(port.Log().empty());
  EXPECT_TRUE(prompts.messages.empty());  // not even the overwrite question
  EXPECT_TRUE(history.kept.empty());

  // Accepted (a restore, or a choice for after the write): the send goes on and the meter asks.
  sendPrompts.acceptBroken = true;
  EXPECT_EQ(Run(), Outcome::Sent);
  EXPECT_FALSE(Writes().empty());
  // With the broken setup accepted, the meter's setup check brings up a dialog for "Roof" only.
  EXPECT_EQ(prompts.dialogs, std::vector<std::string>{"Roof"});
}

}  // namespace
}  // namespace zep
