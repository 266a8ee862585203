#pragma once
// The archive in one SQLite file, the local default that works offline. Also the format of a
// .zepdata file (the same schema).
//
// Schema history (PRAGMA user_version, forward migrations in SqliteStore.cpp):
//   1  devices, read-outs, datasets with their records, read-out links
//   2  firmware versions seen per device, index on the dataset date
//   3  configurations read from and sent to devices (the configuration history)
//   4  the calibration date of each read-out
//   5  an id of each read-out and kept configuration that stays the same in every archive it is
//      copied to; a read-out's project, site and note
#include <string>

#include "archive/ArchiveStore.h"
#include "archive/Sqlite.h"

namespace zep {

class SqliteStore final : public ArchiveStore {
 public:
  enum class Access { Write, Read };

  SqliteStore() = default;
  ~SqliteStore() override { Close(); }
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  // Write: creates the file (and its folder) when absent. An empty file is a new archive, and one
  // whose creation was cut short is finished (also on Read, when the file can be written). A file
  // that is not ours is never written; a newer schema, or a file we may not write, is opened for
  // reading (Message() says why it cannot be written). False when nothing can be read.
  bool Open(const std::string& path, Access access);
  // A .zepdata file given to us, read as it is: nothing is made beside it, its schema must be ours
  // exactly.
  Status OpenFile(const std::string& path);
  void Close();

  const std::string& Location() const override { return path_; }
  ArchiveState State() const override { return state_; }
  const std::string& Message() const override { return message_; }
  std::string LastErrorText() const override { return db_.ErrorText(); }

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

  bool IsOwnFile(const std::string& path) const override;

  // The records and bytes of one dataset, to bound what an import reads.
  struct DatasetSize {
    std::int64_t records = 0;
    std::int64_t bytes = 0;
  };
  Result<DatasetSize> SizeOf(std::int64_t datasetId);
  // Folds the write-ahead log back into the file: one file to hand on.
  Status FoldJournal();
  // The connection, for tests and benchmarks that tune or inspect the file.
  SqliteDb& Db() { return db_; }

  // Tests: a new file made at an older schema version, to check the migration.
  static bool CreateAtVersion(const std::string& path, int version);

 private:
  bool Readable() const;
  bool Writable() const { return state_ == ArchiveState::Writable; }
  bool OpenOurs(Access access, bool empty, bool stamped);
  bool Create();
  bool Configure();
  bool Migrate(bool stamp);
  bool SchemaIsOurs(int version);
  void FailWith(const std::string& message);
  void RefuseForeign();
  void MarkDamaged();
  Error ReadFailure();
  Error NotWritableError() const;
  void NoteWriteFailure();
  std::int64_t DeviceIdFor(const ArchiveReadout& readout);
  // Keeps one dataset inside the caller's transaction; 0 after NoteWriteFailure.
  std::int64_t KeepInTransaction(ArchiveReadout& readout, const ReceivedDataset& dataset, const DatasetDigest& digest);

  SqliteDb db_;
  std::string path_;
  ArchiveState state_ = ArchiveState::Closed;
  std::string message_;
};

}  // namespace zep
