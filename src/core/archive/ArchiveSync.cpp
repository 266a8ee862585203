/*
 * Copies read-outs from one archive to another in three passes. The first picks the source
 * read-outs whose uid the target lacks. The second fetches each picked read-out and keeps it
 * whole. The third copies the configuration history of every meter the picked read-outs touched.
 * Matching is by uid, never by id, so a run that stopped or failed copies only what is left the
 * next time.
 */
#include "archive/ArchiveSync.h"

#include <algorithm>
#include <set>
#include <string>

namespace zep {

Result<SyncSummary> CopyReadouts(MeasurementArchive& from, MeasurementArchive& to, const std::vector<std::int64_t>* only,
                                 const std::function<void(int, int)>& progress, const std::atomic<bool>* stop) {
  auto source = from.Readouts();
  if (!source) return source.error();
  auto target = to.Readouts();
  if (!target) return target.error();
  // Ids differ between archives, so presence is judged by the uids the target already holds.
  std::set<std::string> there;
  for (const auto& r : *target) there.insert(r.uid);
  std::set<std::int64_t> chosen;
  if (only) chosen.insert(only->begin(), only->end());

  // What goes, decided before the first copy so that the progress has its total.
  std::vector<std::pair<const ArchiveReadout*, std::vector<std::int64_t>>> work;
  std::set<std::string> meters;
  SyncSummary summary;
  for (const auto& r : *source) {
    std::vector<std::int64_t> ids = from.ReadoutDatasets(r.id);
    // A read-out with no datasets is neither copied nor counted as present.
    if (ids.empty()) continue;
    if (only && std::none_of(ids.begin(), ids.end(), [&chosen](std::int64_t id) { return chosen.count(id) > 0; }))
      continue;
    // The meter is recorded even when its read-out is already in the target, so its configurations
    // are still compared below.
    meters.insert(r.serialNumber);
    if (there.count(r.uid)) {
      ++summary.present;
      continue;
    }
    work.emplace_back(&r, std::move(ids));
  }
  const int total = static_cast<int>(work.size());
  // Progress counts only the read-outs to copy: with three to go it reports (1,3), (2,3), then
  // (3,3).
  for (int k = 0; k < total; ++k) {
    if (stop && stop->load()) break;
    const auto& [r, ids] = work[static_cast<std::size_t>(k)];
    std::vector<ReceivedDataset> datasets;
    if (auto fetched = from.Fetch(ids, datasets); !fetched) return fetched.error();
    ArchiveReadout copy = *r;
    // Clearing id and kept lets the target assign its own id and start the dataset positions at 0.
    copy.id = 0;
    copy.kept = 0;
    if (auto kept = to.KeepReadout(copy, datasets); !kept) return kept.error();
    ++summary.copied;
    summary.datasets += static_cast<int>(datasets.size());
    if (progress) progress(k + 1, total);
  }
  // After a stop, the configuration pass is skipped and the summary holds only what was copied.
  if (stop && stop->load()) return summary;
  // The configuration history goes along with the read-outs of the same meter.
  for (const std::string& meter : meters) {
    auto kept = from.ConfigurationHistory(meter);
    if (!kept) return kept.error();
    auto have = to.ConfigurationHistory(meter);
    if (!have) return have.error();
    std::set<std::string> known;
    for (const auto& k : *have) known.insert(k.uid);
    // Oldest first, as they were kept.
    for (auto it = kept->rbegin(); it != kept->rend(); ++it) {
      // An entry without a uid cannot be matched across archives, so it is never copied.
      if (it->uid.empty() || known.count(it->uid)) continue;
      std::string bytes;
      // A configuration whose bytes cannot be fetched is skipped, not treated as a failure.
      if (!from.FetchConfiguration(it->id, bytes)) continue;
      if (to.KeepConfigurationCopy(*it, bytes) == 0) return Fail(to.Message());
      ++summary.configurations;
    }
  }
  return summary;
}

}  // namespace zep
