#pragma once
// The measurement archive: one SQLite file keeping every dataset ever read, as the device sent it,
// with the columns a search needs. Also the format of a .zepdata file (the same schema).
//
// Schema history (PRAGMA user_version, forward migrations in MeasurementArchive.cpp):
//   1  devices, read-outs, datasets with their records, read-out links
//   2  firmware versions seen per device, index on the dataset date
//   3  configurations read from and sent to devices (the configuration history)
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "archive/Sqlite.h"
#include "base/Result.h"
#include "datalog/ReceivedDataset.h"

namespace zep {

class CDatasetTree;

inline constexpr int kArchiveSchemaVersion = 4;
inline constexpr std::int32_t kArchiveApplicationId = 0x5A455041;  // "ZEPA"

enum class ArchiveState {
  Closed,
  Writable,
  ReadOnlyNewer,  // written by a newer program: read, never written
  ReadOnly,       // opened for reading on request
  Foreign,        // not our database (another SQLite file, text, damaged): left untouched
  Damaged,        // ours, but a read met a damaged page: read what can be, never written
  Failed,         // could not be opened or created
};

// Who read the datasets being kept.
struct ArchiveReadout {
  std::string serialNumber;
  std::string deviceType;
  std::string deviceId;
  std::string firmware;  // "V1.5.7"
  std::string calibrationDate;  // as the meter gave it when read out: a later recalibration changes it
  std::string origin = "device";  // "device", "import", "file"
  std::int64_t id = 0;   // set by the first dataset kept
  int kept = 0;          // datasets kept so far (their position in the read-out)
};

// A row of the dataset list.
struct ArchivedDataset {
  std::int64_t id = 0;
  std::string serialNumber;
  int type = 0;
  std::string storeMode;
  double dateTime = 0;  // OLE date
  std::string comment;
  int subCount = 0;
  std::int64_t valueCount = 0;
  std::int64_t readoutId = 0;  // the first read-out that kept it
};

struct ArchiveFilter {
  std::vector<std::string> words;  // each must appear in the comment or the serial number
  std::string serialNumber;        // exact
  int typeMask = 0;                // dstype codes; 0: all
  std::optional<double> since, until;  // OLE dates, until exclusive
  std::int64_t readoutId = 0;      // 0: any
};

// How a kept configuration passed between the program and the meter.
enum class ConfigDirection { Read, Sent, Backup };
// "read", "sent", "backup".
const char* ConfigDirectionKey(ConfigDirection direction);

// A row of the configuration history.
struct KeptConfiguration {
  std::int64_t id = 0;
  std::string serialNumber;
  std::string time;  // UTC, "2026-12-14T09:12:00Z"
  ConfigDirection direction = ConfigDirection::Read;
  std::array<int, 6> counts{};  // items per table
  std::int64_t size = 0;        // bytes of the .zep file
};

// The filter field of the archive dialog: words (case and accents do not count), a type keyword
// (SPEC, TAB, LIST, VAL, UTAB), a date in the user's date format or YYYY-MM-DD (that day) or a range
// FROM..TO (either side may be left out), "serial:TEXT".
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

class MeasurementArchive {
 public:
  enum class Access { Write, Read };

  MeasurementArchive() = default;
  ~MeasurementArchive();
  MeasurementArchive(const MeasurementArchive&) = delete;
  MeasurementArchive& operator=(const MeasurementArchive&) = delete;

  // Write: creates the file (and its folder) when absent. An empty file is a new archive, and one
  // whose creation was cut short is finished (also on Read, when the file can be written). A file
  // that is not ours is never written; a newer schema, or a file we may not write, is opened for
  // reading (Message() says why it cannot be written). False when nothing can be read; Message()
  // says why.
  bool Open(const std::string& path, Access access = Access::Write);
  void Close();
  ArchiveState State() const { return state_; }
  bool Writable() const { return state_ == ArchiveState::Writable; }
  bool Readable() const;
  const std::string& Path() const { return path_; }
  // The user's message for the state or the last failure; empty when all is well.
  const std::string& Message() const { return message_; }

  // Keeps one dataset of `readout` in one transaction; the same dataset of the same device is kept
  // once and linked to every read-out that read it. Answers the dataset's id, 0 on failure.
  std::int64_t Keep(ArchiveReadout& readout, const ReceivedDataset& dataset);

  // Reads the archive through before a write, so that nothing is written into a damaged file.
  Status CheckBeforeWriting();

  // A read that meets a damaged page fails (and the archive is written no more), naming the file.
  Result<std::vector<ArchivedDataset>> List(const ArchiveFilter& filter = {});
  Result<std::vector<std::int64_t>> AllIds();
  // The datasets of `ids` in that order (unknown ids are left out).
  Status Fetch(const std::vector<std::int64_t>& ids, std::vector<ReceivedDataset>& out);
  // The dataset ids of a read-out in the order it read them.
  std::vector<std::int64_t> ReadoutDatasets(std::int64_t readoutId);
  std::int64_t LastReadout();
  // Builds the datasets of `ids` into `store` as a read-out would; ids that fail go to `failed` (and
  // the result is a failure). A read that fails ends it.
  Status LoadInto(CDatasetTree& store, const std::vector<std::int64_t>& ids, std::vector<std::int64_t>* failed = nullptr);
  // Deletes datasets (their records and links); answers how many were deleted.
  Result<int> Delete(const std::vector<std::int64_t>& ids);
  // SQLite's integrity check, then every record parsed again; one line per fault, none when sound.
  std::vector<std::string> Check();
  // Writes the datasets to a new file of the same schema (a .zepdata file), replacing `path`
  // atomically. Never the archive file itself.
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
  // Newest first; only the meter's when `serialNumber` is not empty.
  Result<std::vector<KeptConfiguration>> ConfigurationHistory(const std::string& serialNumber = {});
  // The bytes of a kept configuration; false when there is none with that id.
  bool FetchConfiguration(std::int64_t id, std::string& bytes, KeptConfiguration* info = nullptr);

  // Whether `path` is this archive's file (or its -wal, -shm or journal), also through links.
  bool IsOwnFile(const std::string& path) const;

  // Sum of the bytes of every record text (for the size goal).
  std::int64_t RecordBytes();
  SqliteDb& Db() { return db_; }

  // Tests: a new file made at an older schema version, to check the migration.
  static bool CreateAtVersion(const std::string& path, int version);

 private:
  struct Batch {
    std::vector<ReceivedDataset> datasets;  // none: the end
  };
  Status WriteFile(const std::string& path, const std::function<Status(Batch&)>& next);
  // A .zepdata file given to us, read as it is.
  Status OpenFile(const std::string& path);
  bool OpenOurs(Access access, bool empty, bool stamped);
  bool Create();
  bool Configure();
  bool Migrate(bool stamp);
  bool SchemaIsOurs(int version);
  void FailWith(const std::string& message);
  void RefuseForeign();
  void MarkDamaged();
  Error ReadFailure();
  void NoteWriteFailure();
  std::int64_t DeviceIdFor(const ArchiveReadout& readout);

  SqliteDb db_;
  std::string path_;
  ArchiveState state_ = ArchiveState::Closed;
  std::string message_;
};

// The archive file: the override (zep --archive), else $ZEPTOOLS_ARCHIVE, else the setting "Archive
// File", else $XDG_DATA_HOME/zeptools/archive.sqlite3 (~/.local/share/..., the home from the
// password database when HOME is unset). Empty when there is no home: nothing is kept then.
std::string ArchivePath();
// The current time as the archive writes it (UTC, ISO 8601).
std::string ArchiveUtcNowText();
void SetArchivePathOverride(std::string path);
// The setting "Keep read-outs in the archive" (default on).
bool KeepReadoutsInArchive();
bool SetKeepReadoutsInArchive(bool keep);

}  // namespace zep
