/*
 * Exports datasets by id in two passes over a fetch callback, holding one batch at a time.
 * DeviceMap's pass records each id's device, totals the sub-datasets and, for separate files,
 * parses every dataset first. The run then orders the found ids device by device and fetches them
 * again in batches. Each batch is built into a fresh store with every sub-dataset selected, and
 * its datasets go to one ExportRun with a running dataset number. A failed fetch or an unparsable
 * dataset ends the run with that outcome.
 */
#include "datalog/StreamedExport.h"

#include <algorithm>
#include <limits>
#include <map>

#include "datalog/DatasetExport.h"
#include "datalog/DatasetTree.h"
#include "datalog/ExportRun.h"

namespace zep {

namespace {

// Marks an id position whose dataset the fetch did not return.
constexpr std::uint32_t kAbsent = std::numeric_limits<std::uint32_t>::max();

// The first pass: the device of every id (kAbsent when the id is not there), so that the second can
// take the devices one after another without keeping a dataset.
class DeviceMap {
 public:
  std::vector<std::uint32_t> deviceOf;  // per id
  std::vector<std::string> serials;     // per device
  int subDatasets = 0;
  int found = 0;
  int unparsable = 0;

  Status Build(const std::vector<std::int64_t>& ids, const DatasetFetch& fetch, bool parse) {
    deviceOf.assign(ids.size(), kAbsent);
    std::vector<ReceivedDataset> batch;
    for (std::size_t at = 0; at < ids.size(); at += kExportBatchDatasets) {
      const auto first = ids.begin() + static_cast<std::ptrdiff_t>(at);
      const std::vector<std::int64_t> part(first, first + static_cast<std::ptrdiff_t>(std::min(kExportBatchDatasets, ids.size() - at)));
      batch.clear();
      if (auto fetched = fetch(part, batch); !fetched) return fetched;
      // A full batch is taken as matching `part` position for position, since DatasetFetch keeps
      // the id order.
      if (batch.size() == part.size()) {
        for (std::size_t k = 0; k < part.size(); ++k) Note(at + k, batch[k], parse);
        continue;
      }
      // Some are not there: one at a time, to know which.
      for (std::size_t k = 0; k < part.size(); ++k) {
        batch.clear();
        if (auto fetched = fetch({part[k]}, batch); !fetched) return fetched;
        if (!batch.empty()) Note(at + k, batch.front(), parse);
      }
    }
    return Ok();
  }

 private:
  void Note(std::size_t position, const ReceivedDataset& d, bool parse) {
    // Devices get indexes in order of first appearance; a serial already seen reuses its index.
    auto [it, added] = index_.try_emplace(d.serialNumber, static_cast<std::uint32_t>(serials.size()));
    if (added) serials.push_back(d.serialNumber);
    deviceOf[position] = it->second;
    subDatasets += static_cast<int>(std::min<std::size_t>(d.records.size(), std::numeric_limits<int>::max() / 2));
    ++found;
    if (parse) {
      // Each dataset is parsed into its own throwaway tree, only to learn whether it parses.
      CDatasetTree scratch;
      if (!AddReceivedDataset(scratch, d)) ++unparsable;
    }
  }
  std::map<std::string, std::uint32_t> index_;
};

}  // namespace

StreamedExportResult RunStreamedExport(const std::vector<std::int64_t>& ids, const DatasetFetch& fetch,
                                       const ExportFormatParameters& params, const std::string& path,
                                       ExportHost& host) {
  StreamedExportResult result;
  DeviceMap map;
  // Only separate files need the parse check up front; with one file, a parse failure in the
  // second pass leaves the file unfinished and ExportRun discards it.
  if (auto mapped = map.Build(ids, fetch, params.multipleFiles); !mapped) {
    result.outcome = StreamedExportOutcome::ReadFailed;
    result.readError = mapped.error();
    return result;
  }
  if (map.found == 0) {
    result.outcome = StreamedExportOutcome::NoDatasets;
    return result;
  }
  if (map.unparsable > 0) {
    result.outcome = StreamedExportOutcome::Unparsable;
    result.unparsable = map.unparsable;
    return result;
  }

  // The positions of the ids, device by device (by serial number), each device's in their order.
  std::vector<std::uint32_t> rank(map.serials.size());
  {
    // rank[d] is device d's place among the sorted serials: serials "B", "A" give byName {1, 0}
    // and rank {1, 0}.
    std::vector<std::uint32_t> byName(map.serials.size());
    for (std::uint32_t d = 0; d < byName.size(); ++d) byName[d] = d;
    std::sort(byName.begin(), byName.end(),
              [&map](std::uint32_t a, std::uint32_t b) { return map.serials[a] < map.serials[b]; });
    for (std::uint32_t r = 0; r < byName.size(); ++r) rank[byName[r]] = r;
  }
  std::vector<std::uint32_t> order;
  order.reserve(static_cast<std::size_t>(map.found));
  for (std::size_t p = 0; p < ids.size(); ++p)
    if (map.deviceOf[p] != kAbsent) order.push_back(static_cast<std::uint32_t>(p));
  // stable_sort keeps the ids of one device in their given order.
  std::stable_sort(order.begin(), order.end(),
                   [&map, &rank](std::uint32_t a, std::uint32_t b) { return rank[map.deviceOf[a]] < rank[map.deviceOf[b]]; });
  // deviceOf is released before the second pass; only `order` is needed from here.
  map.deviceOf = {};

  // The progress range is the sub-dataset total counted in the first pass.
  host.Notify({exportcode::kRange, map.subDatasets, {}});
  ExportRun run(params, path, host);
  if (!run.Begin()) {
    result.outcome = StreamedExportOutcome::Stopped;
    return result;
  }
  int datasetNo = 0;
  std::vector<std::int64_t> part;
  std::vector<ReceivedDataset> batch;
  for (std::size_t at = 0; at < order.size(); at += kExportBatchDatasets) {
    part.clear();
    // Ids are taken in `order`, so each batch holds a run of devices in serial order.
    for (std::size_t k = at; k < std::min(order.size(), at + kExportBatchDatasets); ++k) part.push_back(ids[order[k]]);
    batch.clear();
    if (auto fetched = fetch(part, batch); !fetched) {
      result.outcome = StreamedExportOutcome::ReadFailed;
      result.readError = fetched.error();
      return result;
    }
    // A fresh store per batch keeps memory to one batch; parse failures of the whole batch are
    // counted before the run stops.
    CDatasetTree store;
    for (const auto& d : batch)
      if (!AddReceivedDataset(store, d)) ++result.unparsable;
    if (result.unparsable > 0) {
      result.outcome = StreamedExportOutcome::Unparsable;
      return result;
    }
    // With every flag set, each sub-dataset is exported, as for the complete database.
    store.SetAllFlags(true);
    // A batch may end one device and begin the next; its devices came in serial order.
    for (std::size_t i = 0; i < store.DeviceCount(); ++i) {
      const CDeviceNode* dev = store.DeviceAt(i);
      for (std::size_t j = 0; j < dev->DatasetCount(); ++j) {
        // The pre-increment makes dataset numbers start at 1 and carry on across batches.
        if (!run.Write(*dev->DatasetAt(j), ++datasetNo)) {
          result.outcome = StreamedExportOutcome::Stopped;
          return result;
        }
      }
    }
  }
  // A failed Finish also counts as Stopped; the run has told the host.
  if (!run.Finish()) result.outcome = StreamedExportOutcome::Stopped;
  return result;
}

}  // namespace zep
