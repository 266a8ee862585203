#pragma once
// The archive on a PostgreSQL server, shared by a team: the same schema and versions as the SQLite
// archive (ArchiveSchema.h), its version in the table zeptools_archive. A database without that
// table is made an archive only when it is empty; one with other tables is never written. Every
// write is one transaction, every value a bound parameter; the same dataset written by two programs
// at once is kept once (the database's own conflict handling). Blocking: never on the GUI thread.
#include <optional>
#include <string>

#include "archive/ArchiveStore.h"
#include "archive/PgConnection.h"

namespace zep {

class PgStore final : public ArchiveStore {
 public:
  // `write`: create the archive in an empty database and bring an older one up to date.
  bool Open(const std::string& location, bool write, int connectTimeoutS);

  const std::string& Location() const override { return display_; }
  ArchiveState State() const override { return state_; }
  const std::string& Message() const override { return message_; }
  std::string LastErrorText() const override { return lastCause_; }

  Status CheckBeforeWriting() override;
  std::int64_t Keep(ArchiveReadout& readout, const ReceivedDataset& dataset, const DatasetDigest& digest) override;
  Status KeepReadout(ArchiveReadout& readout, const std::vector<ReceivedDataset>& datasets,
                     const std::vector<DatasetDigest>& digests) override;
  Result<int> Delete(const std::vector<std::int64_t>& ids) override;
  Result<bool> TagReadout(std::int64_t readoutId, const ReadoutTags& tags) override;

  Result<std::vector<ArchivedDataset>> List(const ArchiveFilter& filter) override;
  Result<std::vector<std::int64_t>> AllIds() override;
  Status Fetch(const std::vector<std::int64_t>& ids, std::vector<ReceivedDataset>& out) override;
  std::vector<std::int64_t> ReadoutDatasets(std::int64_t readoutId) override;
  std::int64_t LastReadout() override;
  Result<std::vector<ArchiveReadout>> Readouts() override;
  DeviceInfo DeviceOf(std::int64_t datasetId) override;
  std::vector<std::string> CheckStorage() override;
  std::int64_t RecordBytes() override;

  std::int64_t KeepConfiguration(const KeptConfiguration& entry, const std::string& bytes) override;
  Result<std::vector<KeptConfiguration>> ConfigurationHistory(const std::string& serialNumber) override;
  bool FetchConfiguration(std::int64_t id, std::string& bytes, KeptConfiguration* info) override;

  bool IsOwnFile(const std::string&) const override { return false; }

 private:
  bool Readable() const;
  bool Writable() const { return state_ == ArchiveState::Writable; }
  bool Prepare(bool write);
  Error Failed(const Error& error);
  Error NotWritable() const;
  Result<std::int64_t> DeviceIdFor(const ArchiveReadout& readout);
  // Keeps one dataset inside the caller's transaction.
  Result<std::int64_t> KeepInTransaction(ArchiveReadout& readout, const ReceivedDataset& dataset,
                                         const DatasetDigest& digest);

  std::optional<pg::Connection> conn_;
  std::string display_;
  ArchiveState state_ = ArchiveState::Closed;
  std::string message_;
  std::string lastCause_;
};

}  // namespace zep
