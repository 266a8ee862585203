/*
 * Tests CDatasetReadout against a simulated device port. The fixture opens the port with blocking
 * reads, sets remote, and routes successful replies to the running operation; Run sets the
 * firmware version, resets the port and pumps the dispatcher until operationEnded fires. New
 * firmware reads DL_INFO per dataset and DL_DATA per chosen sub-dataset, while old firmware reads
 * DL_DS_INFO, DL_COMMENT and one DL_DATA each. Prompter records messages and drives the selection
 * dialog, and further tests cover confirmation, the selection models and stops in each phase.
 */
#include "app/Dispatcher.h"
#include "app/Prompts.h"
#include "support/SimPort.h"
#include "datalog/DatasetReadout.h"
#include "datalog/DatasetTree.h"
#include "link/CommandLink.h"

#include <gtest/gtest.h>

#include <chrono>

namespace zep {
namespace {

using namespace std::chrono_literals;
// Bounds each RunUntil so that a hang fails the test instead of blocking it.
constexpr auto kWait = 60s;  // only reached when something is broken

// Records messages and answers them with `answer`. SelectDatasets notes whether every row was
// checked on opening, narrows the check to `pick`, runs `whileOpen` to act while the dialog is up,
// and notes the enabled state at closing before returning ok or cancel.
class Prompter : public Prompts, public DatasetSelectionPrompt {
 public:
  int ShowMessage(const std::string& text, unsigned) override {
    messages.push_back(text);
    return answer;
  }
  int AskReplaceFile(const std::string&) override { return id::kYes; }
  bool SelectDatasets(DatasetSelectionModel& model) override {
    ++shown;
    allCheckedAtOpen = true;
    for (std::size_t i = 0; i < model.RowCount(); ++i)
      allCheckedAtOpen = allCheckedAtOpen && model.CheckState(i) == DatasetSelectionModel::Check::Checked;
    if (!pick.empty()) {
      std::vector<std::size_t> rows;
      for (int p : pick) rows.push_back(static_cast<std::size_t>(p - 1));
      model.AllSelected(rows);
    }
    if (whileOpen) whileOpen();
    enabledAtClose = model.Enabled();
    return ok;
  }
  std::vector<std::string> messages;
  int answer = id::kOk;
  std::vector<int> pick;  // 1-based rows to keep checked; empty: all
  bool ok = true;
  int shown = 0;
  bool allCheckedAtOpen = false;
  bool enabledAtClose = true;
  std::function<void()> whileOpen;
};

class Readout : public ::testing::Test {
 protected:
  // Only successful replies of the running operation reach it. DL_DATA replies are counted, and
  // after the stopAfterData-th one the link is flushed as a stop would; the default -1 never
  // matches.
  void SetUp() override {
    CommParameters p;
    p.portName = port.path;
    p.timeout = 20000;
    ASSERT_EQ(port.Open(p), kOpenOk);
    port.SetBlockingReads(true);
    port.scenario = sim::Scenario{};
    port.scenario.remote = true;
    LinkNotifications n;
    n.result = [this](const CommandRequest& c, int r) {
      if (c.name == kw::kDlData) ++dataReplies;
      if (c.operation && r == 0 && c.operation == link.runningOperation()) c.operation->OnReply(c, r);
      if (c.name == kw::kDlData && stopAfterData == dataReplies) link.Flush();
    };
    n.operationEnded = [this] { ended = true; };
    link.SetNotifications(std::move(n));
    ASSERT_TRUE(link.Start());
  }
  void TearDown() override { link.Stop(); }

  // A dataset stored on the device.
  void Store(const std::string& type, const std::string& storeMode, const std::string& date, const std::string& time,
             const std::string& comment, int subs = 1, int points = 0) {
    port.scenario.datasets.push_back({.type = type, .storeMode = storeMode, .date = date, .time = time,
                                      .comment = comment, .subs = subs, .points = points});
  }

  // Switches the device on with the stored datasets and the firmware of `device`, then reads.
  void Run(ReadoutDevice device) {
    // kNew gives "V1.5.7". The port is reset before the readout begins, and ended is cleared so
    // that the wait covers only this run.
    port.scenario.identity.firmware = "V" + std::to_string(device.major) + "." + std::to_string(device.minor) + "." +
                                      std::to_string(device.patch);
    port.Reset();
    ended = false;
    readout = CDatasetReadout::Begin(link, store, device, prompts, prompts);
    ASSERT_TRUE(dispatcher.RunUntil([this] { return ended; }, kWait));
  }
  // Leaves out the ERROR? queries so that the lists show only the readout's commands.
  std::vector<std::string> Commands() {
    std::vector<std::string> out;
    for (auto& c : port.Log())
      if (c != "ERROR?") out.push_back(c);
    return out;
  }

  test::SimPort port;
  QueueDispatcher dispatcher;
  CommandLink link{port, dispatcher};
  CDatasetTree store;
  Prompter prompts;
  std::shared_ptr<CDatasetReadout> readout;
  int dataReplies = 0;
  int stopAfterData = -1;
  bool ended = false;
};

// kNew (1.5.7) takes the new-generation commands and kOld (1.4.2) the old ones, as the first two
// tests show.
const ReadoutDevice kNew{"SN-1", 1, 5, 7};
const ReadoutDevice kOld{"SN-OLD", 1, 4, 2};

// Of six datasets, rows 2 and 5 are picked. Dataset 2 has three sub-datasets, read as DL_DATA? 2,1
// to 2,3, and the LIST dataset 5 is read once though it holds three entries. Only the picked
// datasets land in the store, in device order.
TEST_F(Readout, NewGenerationReadsTheChosenDatasetsWithTheirSubDatasets) {
  for (int n = 1; n <= 6; ++n) {
    std::string t = "10:00:0" + std::to_string(n);
    if (n == 2) {
      Store("VAL", "AUTO_N", "07.03.07", t, "second", 3);
    } else if (n == 5) {
      Store("LIST", "C_ALL", "07.03.07", t, "list", 1, 3);  // three entries
    } else {
      Store("VAL", "MAN", "07.03.07", t, "other");
    }
  }
  prompts.pick = {2, 5};
  Run(kNew);
  EXPECT_TRUE(prompts.allCheckedAtOpen);
  EXPECT_TRUE(readout->Completed());
  EXPECT_EQ(Commands(), (std::vector<std::string>{"DL_NUMBER?", "DL_INFO? 1", "DL_INFO? 2", "DL_INFO? 3",
                                                  "DL_INFO? 4", "DL_INFO? 5", "DL_INFO? 6", "DL_DATA? 2,1",
                                                  "DL_DATA? 2,2", "DL_DATA? 2,3", "DL_DATA? 5,1"}));
  ASSERT_EQ(store.DeviceCount(), 1u);
  CDeviceNode* dev = store.DeviceAt(0);
  EXPECT_EQ(dev->Device().SerialNumber(), "SN-1");
  ASSERT_EQ(dev->DatasetCount(), 2u);
  CDatasetNode* second = dev->DatasetAt(0);
  EXPECT_EQ(second->Header()->Comment(), "second");
  EXPECT_EQ(second->DataCount(), 3u);
  EXPECT_EQ(second->Header()->subDateTimes[2], second->DataAt(2)->DateTimeOf());
  EXPECT_EQ(second->DataAt(0)->Setting(title::kComment)->Text(), "second");
  CDatasetNode* list = dev->DatasetAt(1);
  EXPECT_EQ(list->Header()->SubCount(), 1);
  EXPECT_EQ(list->Header()->listLength, 3);
  EXPECT_EQ(list->Header()->EntryCount(), 3);
  EXPECT_TRUE(prompts.messages.empty());
}

// Old firmware reads the comment with its own command, so a comma in it survives; the records read
// are version 1.
TEST_F(Readout, OldGenerationReadsHeaderAndCommentAndOneRecordPerDataset) {
  for (int n = 1; n <= 2; ++n) Store("VAL", "MAN", "01.12.06", "08:00:0" + std::to_string(n), "old, with comma");
  Run(kOld);
  EXPECT_EQ(Commands(), (std::vector<std::string>{"DL_NUMBER?", "DL_DS_INFO? 1", "DL_COMMENT? 1", "DL_DS_INFO? 2",
                                                  "DL_COMMENT? 2", "DL_DATA? 1", "DL_DATA? 2"}));
  ASSERT_EQ(store.DeviceCount(), 1u);
  ASSERT_EQ(store.DeviceAt(0)->DatasetCount(), 2u);
  EXPECT_EQ(store.DeviceAt(0)->DatasetAt(1)->Header()->Comment(), "old, with comma");
  EXPECT_EQ(store.DeviceAt(0)->DatasetAt(1)->DataAt(0)->Version(), 1);
}

// Datasets 0, 1 and 3 share type, mode and time and count 0, 1 and 2; dataset 2 differs in time
// and starts again at 0.
TEST_F(Readout, CopyNumbersCountEqualDatasets) {
  for (int n = 0; n < 4; ++n) {
    std::string t = n == 2 ? "10:00:09" : "10:00:00";
    Store("VAL", "MAN", "07.03.07", t, "c");
  }
  Run(kNew);
  ASSERT_EQ(store.DeviceAt(0)->DatasetCount(), 4u);
  std::vector<int> copies;
  for (std::size_t i = 0; i < 4; ++i) copies.push_back(store.DeviceAt(0)->DatasetAt(i)->Header()->copyNumber);
  EXPECT_EQ(copies, (std::vector<int>{0, 1, 0, 2}));
}

// Each case starts with a kept device in the store and must end with exactly one message, no
// selection dialog and the kept store. A comma in a new-generation comment gives seven info
// fields, which the header refuses.
TEST_F(Readout, MessagesEndTheReadoutAndKeepTheStore) {
  struct Case {
    int datasets;
    const char* numberReply;  // a garbled "DL_NUMBER?" reply, or nullptr
    const char* comment;
    const char* message;
  } cases[] = {
      {0, nullptr, "", "There are no datasets stored on the device."},
      {1, "x", "", "Unable to continue current task due to an internal error."},
      {1, nullptr, "comment, with comma", "Unable to continue current task due to an internal error."},
  };
  for (const auto& c : cases) {
    store.Clear();
    store.AddDevice(std::make_unique<CDevice>("kept"))->AddDataset()->SetHeader(std::make_unique<CDatasetHeader>());
    port.scenario.datasets.clear();
    port.scenario.faults = {};
    for (int n = 0; n < c.datasets; ++n) Store("VAL", "MAN", "07.03.07", "10:00:00", c.comment);
    if (c.numberReply) port.GarbledReply("DL_NUMBER?", c.numberReply);
    prompts.messages.clear();
    Run(kNew);
    ASSERT_EQ(prompts.messages.size(), 1u) << c.message;
    EXPECT_EQ(prompts.messages[0], c.message);
    EXPECT_EQ(prompts.shown, 0);
    ASSERT_EQ(store.DeviceCount(), 1u);
    EXPECT_EQ(store.DeviceAt(0)->Device().SerialNumber(), "kept");
  }
}

// Cancel sends no DL_DATA, so the last command is the last info query and the store keeps its
// device.
TEST_F(Readout, CancelInTheSelectionLeavesTheStore) {
  store.AddDevice(std::make_unique<CDevice>("kept"))->AddDataset()->SetHeader(std::make_unique<CDatasetHeader>());
  Store("VAL", "MAN", "07.03.07", "10:00:00", "c");
  prompts.ok = false;
  Run(kNew);
  EXPECT_EQ(prompts.shown, 1);
  ASSERT_EQ(store.DeviceCount(), 1u);
  EXPECT_EQ(store.DeviceAt(0)->Device().SerialNumber(), "kept");
  EXPECT_EQ(Commands().back(), "DL_INFO? 1");
}

// Flushing while the dialog is open disables its model before it closes, and the data phase never
// begins.
TEST_F(Readout, StopWhileTheDialogIsOpenDisablesIt) {
  Store("VAL", "MAN", "07.03.07", "10:00:00", "c");
  prompts.whileOpen = [this] { link.Flush(); };
  Run(kNew);
  EXPECT_FALSE(prompts.enabledAtClose);
  EXPECT_FALSE(readout->DataPhaseBegun());
  EXPECT_EQ(Commands().back(), "DL_INFO? 1");
}

// The first record replaces the old device node with SN-1. The partial dataset's header is cut to
// the two sub-datasets read, so its count, data and date/times agree, and the third dataset never
// arrives.
TEST_F(Readout, StopDuringTheDataPhaseKeepsWhatWasRead) {
  store.AddDevice(std::make_unique<CDevice>("old device"))->AddDataset()->SetHeader(std::make_unique<CDatasetHeader>());
  Store("VAL", "MAN", "07.03.07", "10:00:00", "a");
  Store("VAL", "MAN", "07.03.07", "10:00:01", "b", 4);
  Store("VAL", "MAN", "07.03.07", "10:00:05", "c");
  stopAfterData = 3;  // dataset 1, then two of the four sub-datasets of dataset 2
  Run(kNew);
  ASSERT_EQ(store.DeviceCount(), 1u);
  CDeviceNode* dev = store.DeviceAt(0);
  EXPECT_EQ(dev->Device().SerialNumber(), "SN-1");
  ASSERT_EQ(dev->DatasetCount(), 2u);
  CDatasetHeader* partial = dev->DatasetAt(1)->Header();
  EXPECT_EQ(partial->SubCount(), 2);
  EXPECT_EQ(dev->DatasetAt(1)->DataCount(), 2u);
  EXPECT_EQ(partial->subDateTimes.size(), 2u);
  EXPECT_FALSE(readout->Completed());
}

// With no readable record, no device node is added and the internal-error message is shown once.
TEST_F(Readout, StopBeforeAnyRecordLeavesNoDeviceNode) {
  Store("VAL", "MAN", "07.03.07", "10:00:00", "a");
  port.GarbledReply("DL_DATA?", "this is no record");
  Run(kNew);
  EXPECT_EQ(store.DeviceCount(), 0u);
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0], "Unable to continue current task due to an internal error.");
}

// An empty store needs no question; once a dataset is loaded, a Yes/No question is asked and No
// returns false.
TEST(ReadoutConfirm, AsksOnlyWhenDatasetsAreLoaded) {
  CDatasetTree store;
  class No : public Prompts {
   public:
    int ShowMessage(const std::string& text, unsigned type) override {
      asked = text;
      EXPECT_EQ(type & mb::kButtonMask, mb::kYesNo);
      return id::kNo;
    }
    int AskReplaceFile(const std::string&) override { return id::kNo; }
    std::string asked;
  } prompts;
  EXPECT_TRUE(ConfirmReplaceLoadedDatasets(store, prompts));
  EXPECT_TRUE(prompts.asked.empty());
  store.AddDevice(std::make_unique<CDevice>("A"))->AddDataset();
  EXPECT_FALSE(ConfirmReplaceLoadedDatasets(store, prompts));
  EXPECT_EQ(prompts.asked.substr(0, 47), "This will remove the currently loaded datasets.");
}

// The rows hold 1, 3 and 2 sub-datasets. One selected sub-dataset of three makes a row
// Indeterminate; an inversion checks unchecked and indeterminate rows, and a second one clears
// all. CanConfirm needs a checked row and an enabled model, and the index column is 1-based.
TEST(SelectionModel, CheckStatesAndButtons) {
  std::vector<std::unique_ptr<CDatasetHeader>> headers;
  std::vector<CDatasetHeader*> rows;
  for (const char* info : {"1,VAL,MAN,07.03.07,10:00:00,a", "3,SPEC,MAN,07.03.07,10:00:00,b", "2,TAB,MAN,07.03.07,10:00:00,c"}) {
    headers.push_back(std::make_unique<CDatasetHeader>());
    ASSERT_TRUE(headers.back()->ParseInfo(info, true));
    rows.push_back(headers.back().get());
  }
  DatasetSelectionModel m(rows);
  using C = DatasetSelectionModel::Check;
  EXPECT_FALSE(m.CanConfirm());
  headers[1]->SetSubSelected(1, true);
  EXPECT_EQ(m.CheckState(1), C::Indeterminate);
  m.InvertSelection();
  EXPECT_EQ(m.CheckState(0), C::Checked);
  EXPECT_EQ(m.CheckState(1), C::Checked);  // indeterminate rows are checked by the inversion
  m.InvertSelection();
  EXPECT_FALSE(m.AnySelected());
  m.AllSelected({2});
  EXPECT_EQ(m.CheckState(2), C::Checked);
  EXPECT_EQ(m.CheckState(0), C::Unchecked);
  EXPECT_TRUE(m.CanConfirm());
  m.Disable();
  EXPECT_FALSE(m.CanConfirm());
  EXPECT_EQ(m.Text(1, DatasetSelectionModel::kSub), "3");
  EXPECT_EQ(m.Text(1, DatasetSelectionModel::kIndex), "2");
  EXPECT_EQ(DatasetSelectionModel::ColumnTitle(DatasetSelectionModel::kDateTime), "Date/Time");
}

}  // namespace
}  // namespace zep

namespace zep {
namespace {

// The model edits a copy of the header's flags: InvertSelection changes only the copy, and Commit
// stores rows 1 and 4, so the header's row becomes Indeterminate.
TEST(SubDatasetSelection, WorksOnACopyUntilOk) {
  CDatasetHeader h;
  ASSERT_TRUE(h.ParseInfo("5,SPEC,MAN,07.03.07,10:00:00,c", true));
  h.SetSubSelected(1, true);
  SubDatasetSelectionModel m(h);
  ASSERT_EQ(m.RowCount(), 5u);
  EXPECT_TRUE(m.IsChecked(1));
  EXPECT_EQ(m.Text(0, SubDatasetSelectionModel::kSub), "1");
  EXPECT_EQ(m.Text(0, SubDatasetSelectionModel::kDateTime), "03/07/2007 10:00:00");
  m.AllSelected({1, 4});
  m.InvertSelection();
  EXPECT_FALSE(m.IsChecked(4));
  EXPECT_TRUE(h.IsSubSelected(1));  // not stored before OK
  m.AllSelected({1, 4});
  m.Commit();
  DatasetSelectionModel rows({&h});
  EXPECT_EQ(rows.CheckState(0), DatasetSelectionModel::Check::Indeterminate);
  EXPECT_TRUE(h.IsSubSelected(4));
  EXPECT_FALSE(h.IsSubSelected(0));
}

}  // namespace
}  // namespace zep
