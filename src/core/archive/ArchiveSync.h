#pragma once
// Copying read-outs between two archives (the local one and the team's): a read-out goes once, whole,
// in one transaction, known in both by its uid; its datasets are kept once per device as always.
// Stopped or failed half way, nothing is half-written, and the next run copies what is left.
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "archive/MeasurementArchive.h"

namespace zep {

struct SyncSummary {
  int copied = 0;          // read-outs copied
  int present = 0;         // read-outs the other archive held already
  int datasets = 0;        // datasets of the copied read-outs
  int configurations = 0;  // kept configurations copied with them
};

// Copies the read-outs of `from` that `to` lacks, oldest first, and the kept configurations of their
// meters that `to` lacks. `only`: when not null, just the
// read-outs holding one of these dataset ids of `from`. `progress` gets (done, total) after each
// read-out; `stop` ends the run between read-outs. A failure ends it with what was copied so far
// kept.
Result<SyncSummary> CopyReadouts(MeasurementArchive& from, MeasurementArchive& to, const std::vector<std::int64_t>* only,
                                 const std::function<void(int done, int total)>& progress = {},
                                 const std::atomic<bool>* stop = nullptr);

}  // namespace zep
