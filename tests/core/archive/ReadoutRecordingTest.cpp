// The read-out hands every complete dataset to the recorder with the texts the device sent, and
// those texts build the same datasets again.
#include <gtest/gtest.h>

#include <chrono>

#include "app/Dispatcher.h"
#include "app/Prompts.h"
#include "support/SimPort.h"
#include "datalog/DatasetReadout.h"
#include "datalog/DatasetTree.h"
#include "link/CommandLink.h"

namespace zep {
namespace {

using namespace std::chrono_literals;

class Capture : public ReadoutRecorder, public Prompts, public DatasetSelectionPrompt {
 public:
  void OnDatasetReceived(const ReceivedDataset& d) override { received.push_back(d); }
  void OnReadoutEnded() override { ended = true; }
  int ShowMessage(const std::string&, unsigned) override { return id::kOk; }
  int AskReplaceFile(const std::string&) override { return id::kYes; }
  bool SelectDatasets(DatasetSelectionModel&) override { return true; }
  std::vector<ReceivedDataset> received;
  bool ended = false;
};

void ExpectSameStore(const CDatasetTree& a, const CDatasetTree& b) {
  ASSERT_EQ(a.DeviceCount(), b.DeviceCount());
  for (std::size_t d = 0; d < a.DeviceCount(); ++d) {
    const CDeviceNode& x = *a.DeviceAt(d);
    const CDeviceNode& y = *b.DeviceAt(d);
    EXPECT_EQ(x.Device().SerialNumber(), y.Device().SerialNumber());
    ASSERT_EQ(x.DatasetCount(), y.DatasetCount());
    for (std::size_t i = 0; i < x.DatasetCount(); ++i) {
      const CDatasetNode& p = *x.DatasetAt(i);
      const CDatasetNode& q = *y.DatasetAt(i);
      EXPECT_EQ(p.Header()->DisplayName(), q.Header()->DisplayName());
      EXPECT_EQ(p.Header()->Comment(), q.Header()->Comment());
      EXPECT_EQ(p.Header()->copyNumber, q.Header()->copyNumber);
      EXPECT_EQ(p.Header()->listLength, q.Header()->listLength);
      EXPECT_EQ(p.Header()->subDateTimes, q.Header()->subDateTimes);
      ASSERT_EQ(p.DataCount(), q.DataCount());
      for (std::size_t k = 0; k < p.DataCount(); ++k) EXPECT_TRUE(p.DataAt(k)->Equals(*q.DataAt(k)));
    }
  }
}

struct Generation {
  ReadoutDevice device;
};

class ReadoutRecording : public ::testing::TestWithParam<Generation> {};

TEST_P(ReadoutRecording, RecordedTextsBuildTheSameDatasets) {
  const ReadoutDevice device = GetParam().device;
  test::SimPort port;
  port.scenario = sim::Scenario{};
  port.scenario.remote = true;
  port.scenario.identity.firmware =
      "V" + std::to_string(device.major) + "." + std::to_string(device.minor) + "." + std::to_string(device.patch);
  const bool newGen = device.IsNewGeneration();
  port.scenario.datasets.push_back({.type = "VAL", .storeMode = "AUTO_N", .date = "07.03.07", .time = "10:00:01",
                                    .comment = "three", .subs = newGen ? 3 : 1});
  port.scenario.datasets.push_back({.type = "SPEC", .storeMode = "MAN", .date = "07.03.07", .time = "10:00:02",
                                    .comment = "spectrum", .subs = 1, .points = 50});
  port.scenario.datasets.push_back({.type = "SPEC", .storeMode = "MAN", .date = "07.03.07", .time = "10:00:02",
                                    .comment = "copy", .subs = 1, .points = 20});
  port.scenario.datasets.push_back({.type = "LIST", .storeMode = "C_ALL", .date = "08.03.07", .time = "11:00:00",
                                    .comment = "list", .subs = 1, .points = 4});
  CommParameters p;
  p.portName = port.path;
  p.timeout = 20000;
  ASSERT_EQ(port.Open(p), kOpenOk);
  port.SetBlockingReads(true);
  port.Reset();
  QueueDispatcher dispatcher;
  CommandLink link{port, dispatcher};
  bool ended = false;
  LinkNotifications n;
  n.result = [&link](const CommandRequest& c, int r) {
    if (c.operation && r == 0 && c.operation == link.runningOperation()) c.operation->OnReply(c, r);
  };
  n.operationEnded = [&ended] { ended = true; };
  link.SetNotifications(std::move(n));
  ASSERT_TRUE(link.Start());
  CDatasetTree store;
  auto capture = std::make_shared<Capture>();
  // Replies are handled on this thread only inside RunUntil, so the recorder is in place in time.
  auto readout = CDatasetReadout::Begin(link, store, device, *capture, *capture);
  readout->SetRecorder(capture);
  ASSERT_TRUE(dispatcher.RunUntil([&ended] { return ended; }, 60s));
  link.Stop();

  ASSERT_TRUE(readout->Completed());
  EXPECT_TRUE(capture->ended);
  ASSERT_EQ(capture->received.size(), 4u);
  EXPECT_EQ(capture->received[0].records.size(), newGen ? 3u : 1u);
  EXPECT_EQ(capture->received[0].commentText, "three");
  EXPECT_EQ(capture->received[1].valueCount, 50u);
  CDatasetTree rebuilt;
  for (const auto& d : capture->received) ASSERT_TRUE(AddReceivedDataset(rebuilt, d));
  ExpectSameStore(rebuilt, store);
}

INSTANTIATE_TEST_SUITE_P(Generations, ReadoutRecording,
                         ::testing::Values(Generation{{"SN-NEW", 1, 5, 7}}, Generation{{"SN-OLD", 1, 4, 2}}));

}  // namespace
}  // namespace zep
