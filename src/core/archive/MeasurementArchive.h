#pragma once
// The measurement archive: every dataset ever read, as the device sent it, with the columns a search
// needs, and the configuration history. Its stores: SqliteStore.h (the schema is described there).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "archive/ArchiveStore.h"
#include "archive/ArchiveTypes.h"
#include "base/Result.h"
#include "datalog/ReceivedDataset.h"

namespace zep {

class CDatasetTree;

// The filter field of the archive dialog: words (case and accents do not count), a type keyword
// (SPEC, TAB, LIST, VAL, UTAB), a date in the user's date format or YYYY-MM-DD (that day) or a range
// FROM..TO (either side may be left out), "serial:TEXT", "project:WORD", "site:WORD".
ArchiveFilter ParseArchiveFilter(std::string_view text);
// Breaks a message into lines of at most `columns` bytes, at spaces; a longer word (a path) is cut
// between characters. The archive's messages name files: unbroken, they widen a message box past
// the screen.
std::string WrapMessageText(std::string_view text, std::size_t columns = 80);
// "SPEC", "TAB", "LIST", "VAL" or "UTAB" for a dstype code; empty for others.
std::string DatasetTypeName(int code);
// A date YYYY-MM-DD as an OLE date at midnight.
std::optional<double> ParseArchiveDate(std::string_view text);
// Ids "all", or numbers and ranges "1,3-5"; false on bad text. `all` set for "all".
bool ParseArchiveIds(std::string_view text, std::vector<std::int64_t>& ids, bool& all);

// The measurement archive as every caller sees it: opened at a location, it picks the store that
// holds it and does what is the same for every store (digests, parsing, .zepdata files) itself.
// Not thread-safe: one thread uses an open archive at a time.
class MeasurementArchive {
 public:
  enum class Access { Write, Read };

  MeasurementArchive();
  ~MeasurementArchive();
  MeasurementArchive(const MeasurementArchive&) = delete;
  MeasurementArchive& operator=(const MeasurementArchive&) = delete;

  // Write: creates the archive when absent. One that is not ours is never written; a newer schema,
  // or one we may not write, is opened for reading (Message() says why it cannot be written). False
  // when nothing can be read; Message() says why.
  bool Open(const std::string& location, Access access = Access::Write);
  void Close();
  ArchiveState State() const;
  bool Writable() const { return State() == ArchiveState::Writable; }
  bool Readable() const;
  // The location as opened (a file path), for messages.
  const std::string& Path() const;
  // The user's message for the state or the last failure; empty when all is well.
  const std::string& Message() const;

  // Keeps one dataset of `readout` in one transaction; the same dataset of the same device is kept
  // once and linked to every read-out that read it. Answers the dataset's id, 0 on failure.
  std::int64_t Keep(ArchiveReadout& readout, const ReceivedDataset& dataset);
  // Keeps a whole read-out (one copied from another archive) in one transaction: all or nothing.
  Status KeepReadout(ArchiveReadout& readout, const std::vector<ReceivedDataset>& datasets);
  // Reads the archive through before a write, so that nothing is written into a damaged one.
  Status CheckBeforeWriting();

  // A read that meets a damaged page fails (and the archive is written no more), naming the file.
  Result<std::vector<ArchivedDataset>> List(const ArchiveFilter& filter = {});
  Result<std::vector<std::int64_t>> AllIds();
  // The datasets of `ids` in that order (unknown ids are left out).
  Status Fetch(const std::vector<std::int64_t>& ids, std::vector<ReceivedDataset>& out);
  // The dataset ids of a read-out in the order it read them.
  std::vector<std::int64_t> ReadoutDatasets(std::int64_t readoutId);
  std::int64_t LastReadout();
  // Every read-out, oldest first, with the number of its datasets.
  Result<std::vector<ArchiveReadout>> Readouts();
  // The type, serial number, id, firmware and calibration date of the device that sent a dataset,
  // as its latest read-out recorded them; empty fields when the archive does not know them.
  DeviceInfo DeviceOf(std::int64_t datasetId);
  // Builds the datasets of `ids` into `store` as a read-out would; ids that fail go to `failed` (and
  // the result is a failure). A read that fails ends it.
  Status LoadInto(CDatasetTree& store, const std::vector<std::int64_t>& ids, std::vector<std::int64_t>* failed = nullptr);
  // Sets the project, site or note of a read-out; false when there is no such read-out.
  Result<bool> TagReadout(std::int64_t readoutId, const ReadoutTags& tags);
  // Deletes datasets (their records and links); answers how many were deleted.
  Result<int> Delete(const std::vector<std::int64_t>& ids);
  // The store's own checks, then every record parsed again; one line per fault, none when sound.
  std::vector<std::string> Check();
  // Writes the datasets to a new .zepdata file, replacing `path` atomically. Never the archive's
  // own file.
  Status SaveTo(const std::string& path, const std::vector<std::int64_t>& ids);
  // The same for datasets held in memory (what a window read).
  Status SaveDatasets(const std::string& path, const std::vector<ReceivedDataset>& datasets);
  // Keeps the datasets of a .zepdata file here; answers how many it held. The file must have our
  // schema exactly; its rows are read one at a time, each bounded, and every dataset must parse.
  Result<int> Import(const std::string& path);

  // The configuration history: the exact .zep bytes with the item counts per table. Answers the
  // new entry's id, 0 on failure (Message() says why).
  std::int64_t KeepConfiguration(const std::string& serialNumber, ConfigDirection direction, const std::string& bytes,
                                 const std::array<int, 6>& counts);
  // A configuration kept in another archive, with its time and uid.
  std::int64_t KeepConfigurationCopy(const KeptConfiguration& entry, const std::string& bytes);
  // Newest first; only the meter's when `serialNumber` is not empty.
  Result<std::vector<KeptConfiguration>> ConfigurationHistory(const std::string& serialNumber = {});
  // The bytes of a kept configuration; false when there is none with that id.
  bool FetchConfiguration(std::int64_t id, std::string& bytes, KeptConfiguration* info = nullptr);

  // Whether `path` is this archive's file (or its -wal, -shm or journal), also through links.
  bool IsOwnFile(const std::string& path) const;
  // Sum of the bytes of every record text (for the size goal).
  std::int64_t RecordBytes();

  // The store behind the archive, for tests and benchmarks of a particular database; null when closed.
  ArchiveStore* Store() { return store_.get(); }

 private:
  struct Batch {
    std::vector<ReceivedDataset> datasets;  // none: the end
  };
  Status WriteFile(const std::string& path, const std::function<Status(Batch&)>& next);
  ArchiveStore& Active();

  std::unique_ptr<ArchiveStore> store_;
};

// Where the archive lives: a file, or a PostgreSQL database (a postgresql:// URI or service=NAME).
// `chosen` (zep --archive) when given, else $ZEPTOOLS_ARCHIVE, else the setting "Archive File", else
// $XDG_DATA_HOME/zeptools/archive.sqlite3 (~/.local/share/..., the home from the password database
// when HOME is unset). Empty when there is no home: nothing is kept then.
// Each front end resolves it once at start and hands it to everything that opens the archive.
std::string ResolveArchiveLocation(std::string_view chosen = {});
// The setting "Team Archive": the shared archive that push and pull use when none is given.
std::string TeamArchiveLocation();
// The setting "Connect Timeout [s]" for an archive on a server (default 10).
int ArchiveConnectTimeoutSeconds();
// The setting "Keep read-outs in the archive" (default on).
bool KeepReadoutsInArchive();
bool SetKeepReadoutsInArchive(bool keep);

}  // namespace zep
