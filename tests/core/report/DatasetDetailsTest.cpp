/*
 * Runs WriteDatasetDetails on a small in-memory dataset tree and checks the call strings a
 * test::CallLog records. AddSpectrum builds each dataset from parsed header and record text, so
 * every test depends on those parsers accepting it. The checks cover page and sub-dataset
 * headings, the per-block value tables, the cut of long spectra and an empty tree.
 */
#include "report/DatasetDetails.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ReportTestSupport.h"
#include "support/RecordText.h"
#include "datalog/DatasetData.h"
#include "datalog/DatasetTree.h"

namespace zep {
namespace {

// Each of the subs sub-datasets parses the same record: values points starting at 100000 Hz, with
// levels cycling from -40 down to -46 dBm.
CDatasetNode* AddSpectrum(CDeviceNode* device, int subs, int values) {
  CDatasetNode* node = device->AddDataset();
  auto header = std::make_unique<CDatasetHeader>();
  EXPECT_TRUE(header->ParseInfo(std::to_string(subs) + ",SPEC,MAN,07.03.07,14:05:30,roof", true));
  node->SetHeader(std::move(header));
  std::string list = "0,OK,OK,100000," + std::to_string(values);
  for (int i = 0; i < values; ++i) list += "," + std::to_string(-40 - i % 7);
  for (int k = 0; k < subs; ++k) {
    auto data = CreateDatasetData(dstype::kSpec);
    EXPECT_TRUE(data->ParseRecord(test::RecordText("SPEC", 3, list), "roof", 3));
    node->AddData(std::move(data));
  }
  return node;
}

TEST(DatasetDetails, OnePagePerDatasetWithEverySubDatasetAsExported) {
  CDatasetTree store;
  CDeviceNode* device = store.AddDevice(std::make_unique<CDevice>("A-1"));
  const CDatasetNode* first = AddSpectrum(device, 2, 3);
  AddSpectrum(device, 1, 2);
  test::CallLog log;
  WriteDatasetDetails(store, log);
  const auto& c = log.calls;
  // Two datasets with 2 and 1 sub-datasets give 2 pages, 3 Dataset Type rows and 3 Sub-dataset
  // headings, since the numbering restarts in each dataset.
  ASSERT_GE(c.size(), 4u);
  EXPECT_EQ(c[0], "P");
  EXPECT_EQ(c[1], "T 1 1");
  EXPECT_EQ(c[2], "C0 Dataset 1: " + first->Header()->DisplayName());
  EXPECT_EQ(std::count(c.begin(), c.end(), "P"), 2);
  EXPECT_EQ(std::count(c.begin(), c.end(), "C0 Sub-dataset 1"), 2);
  EXPECT_EQ(std::count(c.begin(), c.end(), "C0 Sub-dataset 2"), 1);
  EXPECT_EQ(std::count(c.begin(), c.end(), "C0 Dataset Type"), 3);
  EXPECT_NE(std::find(c.begin(), c.end(), "C1 SPEC"), c.end());
  EXPECT_NE(std::find(c.begin(), c.end(), "C0 Dataset 2: " + device->DatasetAt(1)->Header()->DisplayName()), c.end());
  // The values follow the settings of their sub-dataset, one row each.
  const auto second = std::find(c.begin(), c.end(), "C0 Sub-dataset 2");
  // The last ten calls are the value table of the second dataset's only sub-dataset: its two
  // points, 100000 and 200000 Hz, at -40 and -41 dBm.
  const std::vector<std::string> tail(c.end() - 10, c.end());
  // Each block of the record is a table of its own, its columns as wide as their texts.
  EXPECT_EQ(tail, (std::vector<std::string>{"T 2 2|:19:0|:15:0", "C0 Frequency [Hz]", "C1 Value [dBm]", "R", "C0 100000", "C1 -40.00",
                                            "R", "C0 200000", "C1 -41.00", "R"}));
  // The first dataset's second sub-dataset lies more than ten calls before the end, so the tail
  // checked above belongs to the later dataset.
  EXPECT_GT(c.end() - second, 10);
}

TEST(DatasetDetails, LongSpectraAreCutWithANote) {
  CDatasetTree store;
  AddSpectrum(store.AddDevice(std::make_unique<CDevice>("A-1")), 1, kMaxDetailLines + 500);
  test::CallLog log;
  WriteDatasetDetails(store, log);
  // Every line up to the limit is a row, or an empty line that starts the next block's table.
  const auto rows = std::count(log.calls.begin(), log.calls.end(), "R") - 1;
  const auto tables = std::count_if(log.calls.begin(), log.calls.end(),
                                    [](const std::string& call) { return call.rfind("T 2 2", 0) == 0; });
  EXPECT_EQ(rows + tables - 1, kMaxDetailLines);
  EXPECT_GE(tables, 2);
  ASSERT_GE(log.calls.size(), 2u);
  // After the cut, the note is the last call, in a table of its own opened with "T 4 4".
  const std::string& note = log.calls.back();
  EXPECT_EQ(note.rfind("C0 (", 0), 0u) << note;
  EXPECT_NE(note.find(" further lines are not printed)"), std::string::npos) << note;
  EXPECT_EQ(log.calls[log.calls.size() - 2], "T 4 4");
}

// An empty tree gives no calls at all, not even a page.
TEST(DatasetDetails, EmptyStoreWritesNothing) {
  CDatasetTree store;
  test::CallLog log;
  WriteDatasetDetails(store, log);
  EXPECT_TRUE(log.calls.empty());
}

}  // namespace
}  // namespace zep
