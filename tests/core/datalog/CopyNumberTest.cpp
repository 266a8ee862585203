// Copy numbers count the earlier equal datasets of a device (type, store mode, date/time); the
// device keeps the count so that adding many stays linear, and a removal must not leave it stale.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "datalog/DatasetTree.h"
#include "datalog/ReceivedDataset.h"

namespace zep {
namespace {

std::unique_ptr<CDatasetHeader> Header(const std::string& typeAndTime) {
  auto h = std::make_unique<CDatasetHeader>();
  const std::string type = typeAndTime.substr(0, typeAndTime.find(' '));
  const std::string time = typeAndTime.substr(typeAndTime.find(' ') + 1);
  EXPECT_TRUE(h->ParseInfo("1," + type + ",MAN,07.03.07," + time + ",roof", true)) << typeAndTime;
  return h;
}

// The count by its definition: a scan of every earlier dataset.
int ScannedCopyNumber(const CDeviceNode& device, const CDatasetHeader& header) {
  int copy = 0;
  for (std::size_t i = 0; i < device.DatasetCount(); ++i) {
    const CDatasetHeader* other = device.DatasetAt(i)->Header();
    if (other->Type() == header.Type() && other->StoreModeText() == header.StoreModeText() &&
        other->DateTime() == header.DateTime() && other->copyNumber == copy)
      ++copy;
  }
  return copy;
}

TEST(CopyNumber, CountsEqualDatasetsAcrossAddsAndRemovals) {
  // "+KEY" adds a dataset, "-N" removes the one at N.
  const std::vector<std::string> steps = {"+VAL 14:05:30", "+VAL 14:05:30", "+SPEC 14:05:30", "+VAL 14:05:30",
                                          "+VAL 14:05:31", "-1",            "+VAL 14:05:30",  "+VAL 14:05:30",
                                          "-0",            "+VAL 14:05:30", "+SPEC 14:05:30", "-5",
                                          "+VAL 14:05:30", "+VAL 14:05:31"};
  const std::vector<int> expected = {0, 1, 0, 2, 0, 1, 2, 0, 1, 0, 1};
  CDatasetTree store;
  CDeviceNode* device = store.AddDevice(std::make_unique<CDevice>("SN-1"));
  std::vector<int> got;
  for (const std::string& step : steps) {
    if (step[0] == '-') {
      device->RemoveChildAt(std::stoul(step.substr(1)));
      continue;
    }
    auto h = Header(step.substr(1));
    h->copyNumber = CopyNumberIn(*device, *h);
    EXPECT_EQ(h->copyNumber, ScannedCopyNumber(*device, *h)) << "step " << got.size();
    got.push_back(h->copyNumber);
    device->AddDataset()->SetHeader(std::move(h));
  }
  EXPECT_EQ(got, expected);
}

}  // namespace
}  // namespace zep
