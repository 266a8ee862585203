/*
 * Holds the scenario's dataset headers, identity and fault schedule, with sub-dataset counts
 * settled once at construction, and answers the dataset queries from them. Record builds each
 * reply on demand: it packs the dataset and sub numbers, the firmware's layout generation and
 * history rule and the identity into a RecordContext for BuildDatasetRecord, then marks the
 * records that the fault schedule names as corrupt.
 */
#include "DatasetStore.h"

#include <algorithm>

#include "DatasetRecord.h"

namespace zep::sim {

DatasetStore::DatasetStore(const Scenario& scenario, FirmwareVersion firmware)
    : datasets_(scenario.datasets), identity_(scenario.identity), firmware_(firmware), faults_(scenario.faults) {
  for (auto& spec : datasets_) {
    // Time lists are one record; older firmware keeps no sub-datasets at all.
    if (spec.type == "LIST" || !firmware_.IsNewGeneration()) spec.subs = 1;
    // Applied after the forced 1, so a scenario value of 0 becomes 1 and 40000 becomes 32767.
    spec.subs = std::clamp(spec.subs, 1, 32767);
  }
}

int DatasetStore::SubCount(int n) const { return Spec(n).subs; }

std::string DatasetStore::Info(int n) const {
  const DatasetSpec& s = Spec(n);
  return std::to_string(s.subs) + "," + s.type + "," + s.storeMode + "," + s.date + "," + s.time + "," + s.comment;
}

std::string DatasetStore::DsInfo(int n) const {
  const DatasetSpec& s = Spec(n);
  return s.type + "," + s.storeMode + "," + s.date + "," + s.time;
}

std::string DatasetStore::Comment(int n) const { return Spec(n).comment; }

std::string DatasetStore::Record(int n, int sub) const {
  RecordContext context;
  context.dataset = n;
  context.sub = sub;
  context.generation = firmware_.RecordGeneration();
  context.utabHistoryAsPowerDensity = firmware_.DeliversUtabHistoryInPowerDensity();
  context.identity = identity_;
  std::string record = BuildDatasetRecord(Spec(n), context);
  // A record damaged in the device's memory: a stray field at its end.
  if (faults_.IsRecordCorrupt(n, sub)) record += ",#\x7f";
  return record;
}

}  // namespace zep::sim
