#include "datalog/ReceivedDataset.h"

#include <memory>

#include "datalog/DatasetSettingTable.h"
#include "datalog/DatasetTree.h"

namespace zep {

void ReceivedDataset::Summarise(const CDatasetNode& node) {
  const CDatasetHeader* h = node.Header();
  if (!h) return;
  type = h->Type();
  storeMode = h->StoreModeText();
  dateTime = h->DateTime().days();
  commentText = h->Comment();
  subCount = h->SubCount();
  valueCount = 0;
  for (std::size_t k = 0; k < node.DataCount(); ++k) valueCount += node.DataAt(k)->ValueCount();
}

int CopyNumberIn(const CDeviceNode& device, const CDatasetHeader& header) {
  int copy = 0;
  for (std::size_t i = 0; i < device.DatasetCount(); ++i) {
    const CDatasetHeader* other = device.DatasetAt(i)->Header();
    if (other && other != &header && other->Type() == header.Type() &&
        other->StoreModeText() == header.StoreModeText() && other->DateTime() == header.DateTime() &&
        other->copyNumber == copy)
      ++copy;
  }
  return copy;
}

bool AddReceivedDataset(CDatasetTree& store, const ReceivedDataset& dataset) {
  if (dataset.records.empty()) return false;
  const bool newGeneration = dataset.NewGeneration();
  auto header = std::make_unique<CDatasetHeader>();
  if (!header->ParseInfo(dataset.info, newGeneration)) return false;
  if (!newGeneration) header->SetComment(dataset.comment);
  const int version = DatasetVersion(dataset.major, dataset.minor, dataset.patch);

  std::vector<std::unique_ptr<CDatasetData>> data;
  for (std::size_t k = 0; k < dataset.records.size(); ++k) {
    auto d = CreateDatasetData(header->Type());
    if (!d || !d->ParseRecord(dataset.records[k], header->Comment(), version)) return false;
    if (k > 0 && k < header->subDateTimes.size()) header->subDateTimes[k] = d->DateTimeOf();
    data.push_back(std::move(d));
  }
  // A dataset kept from a stopped read-out holds fewer sub-datasets than its header announced.
  if (header->SubCount() > 1 && static_cast<int>(data.size()) < header->SubCount()) {
    std::vector<OleDate> dates = header->subDateTimes;
    header->SetSubCount(static_cast<int>(data.size()));
    for (std::size_t k = 0; k < header->subDateTimes.size(); ++k) header->subDateTimes[k] = dates[k];
  }
  if (header->IsListLength())
    header->listLength = static_cast<int>(data.front()->ValueCount());

  CDeviceNode* device = store.FindDevice(dataset.serialNumber);
  if (!device) device = store.AddDevice(std::make_unique<CDevice>(dataset.serialNumber));
  header->copyNumber = CopyNumberIn(*device, *header);
  CDatasetNode* node = device->AddDataset();
  node->SetHeader(std::move(header));
  for (auto& d : data) node->AddData(std::move(d));
  return true;
}

}  // namespace zep
