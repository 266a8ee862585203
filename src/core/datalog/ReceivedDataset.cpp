#include "datalog/ReceivedDataset.h"

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <tuple>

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

// Per key (type, store mode, date/time) the copy number the next dataset of that key gets, after
// the first `scanned` datasets of the device. A removal renumbers nothing, but starts the count over.
struct CopyNumbering {
  using Key = std::tuple<int, std::string, int, double>;
  std::map<Key, int> next;
  std::size_t scanned = 0;
  std::size_t removals = 0;
};

namespace {

// No key for a date that equals nothing (not a number), so it never takes a copy number.
std::optional<CopyNumbering::Key> CopyKey(const CDatasetHeader& h) {
  const OleDate date = h.DateTime();
  const bool valid = date.IsValid();
  if (valid && std::isnan(date.days())) return std::nullopt;
  return CopyNumbering::Key{h.Type(), h.StoreModeText(), static_cast<int>(date.status()), valid ? date.days() : 0.0};
}

}  // namespace

int CopyNumberIn(const CDeviceNode& device, const CDatasetHeader& header) {
  auto& copies = device.Copies();
  if (!copies || copies->removals != device.Removals() || copies->scanned > device.DatasetCount()) {
    copies = std::make_shared<CopyNumbering>();
    copies->removals = device.Removals();
  }
  // An earlier dataset counts when it holds the copy number its key has reached: the same count a
  // scan of every earlier dataset makes, done once per dataset instead of once per pair.
  for (; copies->scanned < device.DatasetCount(); ++copies->scanned) {
    const CDatasetHeader* other = device.DatasetAt(copies->scanned)->Header();
    if (!other || other == &header) continue;
    const auto key = CopyKey(*other);
    if (!key) continue;
    int& copy = copies->next[*key];
    if (other->copyNumber == copy) ++copy;
  }
  const auto key = CopyKey(header);
  if (!key) return 0;
  const auto it = copies->next.find(*key);
  return it == copies->next.end() ? 0 : it->second;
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
