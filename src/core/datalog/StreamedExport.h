#pragma once
// The export of datasets read a batch at a time (from the measurement archive): the same files that
// RunExport writes of a store holding them all, in time linear in their number and in memory of one
// batch, whatever the number.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/Result.h"
#include "datalog/ReceivedDataset.h"

namespace zep {

class ExportHost;
struct ExportFormatParameters;

// Fills `out` with the datasets of `ids` in that order; an id that is not there is left out.
using DatasetFetch = std::function<Status(const std::vector<std::int64_t>& ids, std::vector<ReceivedDataset>& out)>;

enum class StreamedExportOutcome {
  Written,     // every chosen dataset was written
  Stopped,     // cancelled, or a write failed (the host was told)
  NoDatasets,  // none of the ids is there: no file made
  Unparsable,  // records that do not parse: no file kept
  ReadFailed,  // a fetch failed (`readError`): no file kept
};

struct StreamedExportResult {
  StreamedExportOutcome outcome = StreamedExportOutcome::Written;
  int unparsable = 0;  // datasets found so
  Error readError;
};

inline constexpr std::size_t kExportBatchDatasets = 256;

// Exports the datasets `ids` with every sub-dataset ("Complete Database") as RunExport exports a
// store they were built into in that order: each device's datasets together, devices by serial
// number. Notifications go to the host as RunExport sends them, except the last (done or failed),
// which the caller sends. Separate files are made only once every dataset has been parsed, so a
// dataset that does not parse leaves no file behind.
StreamedExportResult RunStreamedExport(const std::vector<std::int64_t>& ids, const DatasetFetch& fetch,
                                       const ExportFormatParameters& params, const std::string& path,
                                       ExportHost& host);

}  // namespace zep
