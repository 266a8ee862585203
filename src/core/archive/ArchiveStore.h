#pragma once
// What a database must do to hold the measurement archive. MeasurementArchive (the service every
// caller uses) keeps the logic that is the same for every database and asks its store for the rest;
// a new database is one new class. Every SQL text lives in a store.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "archive/ArchiveTypes.h"
#include "base/Result.h"
#include "datalog/ReceivedDataset.h"
#include "link/DeviceInfo.h"

namespace zep {

// The identity of a dataset's content: the same dataset of the same device is kept once.
using DatasetDigest = std::array<unsigned char, 32>;
DatasetDigest DigestOf(const ReceivedDataset& dataset);
// A LIKE pattern (escape character backslash) that finds `word` anywhere.
std::string LikePattern(std::string_view word);
// A new random id of a read-out or kept configuration (32 hex digits).
std::string NewArchiveUid();

class ArchiveStore {
 public:
  virtual ~ArchiveStore() = default;

  // The file or database as the user named it, for messages.
  virtual const std::string& Location() const = 0;
  virtual ArchiveState State() const = 0;
  // The user's message for the state or the last failure; empty when all is well.
  virtual const std::string& Message() const = 0;
  // The database's own text of the last failure ("disk is full"), empty when there was none.
  virtual std::string LastErrorText() const = 0;

  // Reads the store through before a write, so that nothing is written into a damaged one.
  virtual Status CheckBeforeWriting() = 0;
  // Keeps one dataset of `readout` in one transaction, once per (device, digest), linked to every
  // read-out that read it. Answers its id, 0 on failure (Message() says why).
  virtual std::int64_t Keep(ArchiveReadout& readout, const ReceivedDataset& dataset, const DatasetDigest& digest) = 0;
  // Keeps a whole read-out in one transaction: all of it, or nothing.
  virtual Status KeepReadout(ArchiveReadout& readout, const std::vector<ReceivedDataset>& datasets,
                             const std::vector<DatasetDigest>& digests) = 0;
  virtual Result<int> Delete(const std::vector<std::int64_t>& ids) = 0;
  // False when there is no such read-out.
  virtual Result<bool> TagReadout(std::int64_t readoutId, const ReadoutTags& tags) = 0;

  virtual Result<std::vector<ArchivedDataset>> List(const ArchiveFilter& filter) = 0;
  virtual Result<std::vector<std::int64_t>> AllIds() = 0;
  // The datasets of `ids` in that order, read in one read transaction; unknown ids are left out.
  virtual Status Fetch(const std::vector<std::int64_t>& ids, std::vector<ReceivedDataset>& out) = 0;
  virtual std::vector<std::int64_t> ReadoutDatasets(std::int64_t readoutId) = 0;
  virtual std::int64_t LastReadout() = 0;
  // Every read-out, oldest first.
  virtual Result<std::vector<ArchiveReadout>> Readouts() = 0;
  // The device of a dataset as its latest read-out recorded it; empty fields when unknown.
  virtual DeviceInfo DeviceOf(std::int64_t datasetId) = 0;
  // The database's own consistency checks; one line per fault.
  virtual std::vector<std::string> CheckStorage() = 0;
  // Sum of the bytes of every record text.
  virtual std::int64_t RecordBytes() = 0;

  // Keeps the .zep bytes as `entry` describes them (serial number, direction, counts; its time and
  // uid when set, else now and a new one). Answers the new entry's id, 0 on failure (Message() says why).
  virtual std::int64_t KeepConfiguration(const KeptConfiguration& entry, const std::string& bytes) = 0;
  virtual Result<std::vector<KeptConfiguration>> ConfigurationHistory(const std::string& serialNumber) = 0;
  virtual bool FetchConfiguration(std::int64_t id, std::string& bytes, KeptConfiguration* info) = 0;

  // Whether `path` is one of the store's files (also through links); false for a server.
  virtual bool IsOwnFile(const std::string& path) const = 0;
};

}  // namespace zep
