/*
 * Opens, creates, upgrades and writes the SQLite archive, keeping `state_` and `message_` as the
 * state that the query methods read through `Readable`, `Writable` and the failure helpers. `Open`
 * checks that the file exists, is a regular file and carries SQLite's header, then hands over to
 * `OpenOurs`. `OpenOurs` picks how to open the file from folder permissions and any -wal file,
 * then decides between a new, damaged, foreign, newer, read-only or writable archive. A writable
 * file is configured for WAL and migrated to `kArchiveSchemaVersion` inside one transaction.
 * `Keep` and `KeepReadout` wrap `KeepInTransaction` in a transaction, and write errors set the
 * message and state through `NoteWriteFailure` and `MarkDamaged`.
 */
#include "archive/SqliteStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>

#include "app/Settings.h"
#include "app/Strings.h"
#include "app/Version.h"
#include "archive/ArchiveHeader.h"
#include "archive/ArchiveSchema.h"
#include "archive/ArchiveStrings.h"
#include "base/OleDate.h"
#include "base/TextHelpers.h"
#include "datalog/DatasetSettingTable.h"
#include "datalog/DatasetTree.h"

namespace zep {

namespace {

// Takes effect only if it is set before the first table is created, which is why `Create` sets it
// first.
constexpr int kPageSizeBytes = 16384;

std::string UtcNowText() { return ArchiveUtcNowText(); }

}  // namespace

void SqliteStore::Close() {
  db_.Close();
  state_ = ArchiveState::Closed;
}

bool SqliteStore::Readable() const { return IsReadable(state_); }

// Closing the connection first ensures that no later query reaches a file whose opening failed.
void SqliteStore::FailWith(const std::string& message) {
  db_.Close();
  state_ = ArchiveState::Failed;
  message_ = message;
}

void SqliteStore::RefuseForeign() {
  db_.Close();
  state_ = ArchiveState::Foreign;
  message_ = Substitute(LoadString(text::kArchiveForeign), {path_});
}

namespace {

// A bare file name has no parent, so "archive.db" gives ".".
std::string FolderOf(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

// Why the file cannot be written, or empty when it can. The folder counts: the -wal and -shm files
// are made there.
std::string WhyNotWritable(const std::string& path) {
  // Both the file and its folder must be writable. `errno` then holds the reason from whichever
  // call failed.
  if (::access(path.c_str(), W_OK) != 0 || ::access(FolderOf(path).c_str(), W_OK) != 0) return std::strerror(errno);
  return {};
}

// Every table, index and their SQL, to compare a file's schema with ours.
std::vector<std::string> SchemaOf(SqliteDb& db) {
  std::vector<std::string> out;
  // One string per schema row, holding type, name, table and SQL, so two files compare equal only
  // when their SQL text is identical.
  SqliteStmt s(db, "SELECT type, name, tbl_name, COALESCE(sql, '') FROM sqlite_schema ORDER BY type, name");
  while (s.Step()) out.push_back(s.Text(0) + '\n' + s.Text(1) + '\n' + s.Text(2) + '\n' + s.Text(3));
  // A failed read becomes a single "?" entry, which matches no listing that was read successfully.
  if (s.Failed()) out.assign(1, "?");
  return out;
}

}  // namespace

// Rebuilds the schema in memory by running steps 0 to version−1, then compares it with the file's
// schema. For version 2, steps 0 and 1 run.
bool SqliteStore::SchemaIsOurs(int version) {
  if (version < 1 || version > kArchiveSchemaVersion) return false;
  SqliteDb ours;
  if (!ours.Open(":memory:", false, true)) return false;
  for (int v = 0; v < version; ++v)
    if (!ours.Exec(kArchiveSchema[v].sqlite)) return false;
  return SchemaOf(db_) == SchemaOf(ours);
}

bool SqliteStore::Open(const std::string& path, Access access) {
  Close();
  path_ = path;
  message_.clear();
  if (path.empty()) {
    FailWith(LoadString(text::kArchiveNoHome));
    return false;
  }
  namespace fs = std::filesystem;
  std::error_code ec;
  const bool exists = fs::exists(path, ec);
  if (!exists) {
    if (access == Access::Read) {
      FailWith(Substitute(LoadString(text::kArchiveNoFile), {path}));
      return false;
    }
    const fs::path parent = fs::path(path).parent_path();
    // Errors here are ignored; the `Open` that follows reports them.
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (!db_.Open(path, false, true) || !Create()) {
      FailWith(Substitute(LoadString(text::kArchiveOpenFailed), {path, db_.ErrorText()}));
      return false;
    }
    state_ = ArchiveState::Writable;
    return true;
  }

  const std::uintmax_t size = fs::file_size(path, ec);
  // For a directory, `file_size` sets `ec`, so it is refused like any other file that is not
  // regular.
  if (ec || !fs::is_regular_file(path, ec)) {
    RefuseForeign();
    return false;
  }
  bool stamped = true;
  // A zero-length file skips the header check and is made into a new archive in `OpenOurs`.
  if (size > 0) {
    const auto header = ReadHeader(path, size);
    if (!header) {
      FailWith(Substitute(LoadString(text::kArchiveOpenFailed), {path, std::strerror(errno)}));
      return false;
    }
    // An unstamped SQLite file may be one whose creation was cut short; its tables decide.
    stamped = header->applicationId != 0;
    // A file that is not SQLite, or that is stamped with another application id, is foreign. An
    // unstamped file goes on to the schema check.
    if (!header->sqlite || (stamped && header->applicationId != kArchiveApplicationId)) {
      RefuseForeign();
      return false;
    }
  }
  return OpenOurs(access, size == 0, stamped);
}

bool SqliteStore::OpenOurs(Access access, bool empty, bool stamped) {
  const std::string whyNot = WhyNotWritable(path_);
  const bool writable = whyNot.empty();
  bool opened = false;
  if (writable) {
    opened = db_.Open(path_, false, false);
  } else {
    // Without its -wal file and where no -shm file can be made, SQLite reads a WAL file only as
    // one that nothing changes (a medium mounted read-only, a folder we may not write).
    std::error_code ec;
    const bool wal = std::filesystem::exists(path_ + "-wal", ec);
    // For example, on a medium mounted read-only with no -wal file, the file is opened immutable;
    // otherwise a regular open is used.
    opened = !wal && ::access(FolderOf(path_).c_str(), W_OK) != 0 ? db_.OpenImmutable(path_) : db_.Open(path_, true, false);
  }
  if (!opened) {
    FailWith(Substitute(LoadString(text::kArchiveOpenFailed), {path_, db_.ErrorText()}));
    return false;
  }
  const auto notWritable = [this, &whyNot] { return Substitute(LoadString(text::kArchiveNotWritable), {path_, whyNot}); };
  if (empty) {
    // An empty file is a new archive (a temporary file made for it, or one the user made).
    if (!writable) {
      FailWith(notWritable());
      return false;
    }
    if (!Create()) {
      FailWith(Substitute(LoadString(text::kArchiveOpenFailed), {path_, db_.ErrorText()}));
      return false;
    }
    state_ = ArchiveState::Writable;
    return true;
  }
  // A negative value is taken as the read itself failing.
  const std::int64_t version = db_.QueryInt("PRAGMA user_version");
  if (version < 0) {
    // Our header but pages SQLite cannot read: a damaged file, never written to.
    if (db_.Corrupt())
      RefuseForeign();
    else
      FailWith(Substitute(LoadString(text::kArchiveOpenFailed), {path_, db_.ErrorText()}));
    return false;
  }
  if (!stamped) {
    // Our exact tables without our stamp: a creation cut short, finished below.
    if (!SchemaIsOurs(static_cast<int>(version))) {
      RefuseForeign();
      return false;
    }
  } else if (version == 0) {
    // Stamped, but the tables never came: a creation cut short.
    if (db_.QueryInt("SELECT COUNT(*) FROM sqlite_schema") != 0) {
      RefuseForeign();
      return false;
    }
  } else {
    // Our header over tables SQLite cannot read, or without our tables: damaged, never written to.
    const std::int64_t tables = db_.QueryInt(
        "SELECT COUNT(*) FROM sqlite_schema WHERE type = 'table' AND name IN ('device','readout','dataset','record')");
    // All four core tables must be present.
    if (tables != 4) {
      RefuseForeign();
      return false;
    }
  }
  // A newer schema is never migrated or written. A writable file is reopened with the flags used
  // for read-only opens, and the state becomes `ReadOnlyNewer` with a warning message.
  if (version > kArchiveSchemaVersion) {
    if (writable) {
      db_.Close();
      if (!db_.Open(path_, true, false)) {
        FailWith(Substitute(LoadString(text::kArchiveOpenFailed), {path_, db_.ErrorText()}));
        return false;
      }
    }
    state_ = ArchiveState::ReadOnlyNewer;
    message_ = Substitute(LoadString(text::kArchiveNewer), {path_});
    return true;
  }
  if (!writable) {
    // An older schema cannot be upgraded without writing, so opening fails. The current schema
    // opens read-only.
    if (version < kArchiveSchemaVersion) {
      FailWith(Substitute(LoadString(text::kArchiveReadOnly), {path_}));
      return false;
    }
    state_ = ArchiveState::ReadOnly;
    // The message is set only when writing was requested, so read-only callers see no warning.
    if (access == Access::Write) message_ = notWritable();
    return true;
  }
  // `Migrate(!stamped)` also stamps a file whose creation was cut short. A corrupt database is
  // refused as foreign rather than reported as an open failure.
  if (!Configure() || !Migrate(!stamped)) {
    if (db_.Corrupt()) {
      RefuseForeign();
      return false;
    }
    FailWith(Substitute(LoadString(text::kArchiveOpenFailed), {path_, db_.ErrorText()}));
    return false;
  }
  state_ = ArchiveState::Writable;
  return true;
}

// The page size must come before `Configure` and the first table, because the size only applies to
// a database that has no pages yet.
bool SqliteStore::Create() {
  // Records are a few kilobytes: large pages keep them together instead of half-filled overflow pages.
  return db_.Exec("PRAGMA page_size = " + std::to_string(kPageSizeBytes)) && Configure() && Migrate(true);
}

bool SqliteStore::Configure() {
  // NORMAL in WAL mode loses no committed transaction when the process dies, only on a power cut.
  return db_.Exec("PRAGMA journal_mode = WAL") && db_.Exec("PRAGMA synchronous = NORMAL") &&
         db_.Exec("PRAGMA foreign_keys = ON");
}

bool SqliteStore::Migrate(bool stamp) {
  // This fast path skips the transaction when no stamp is needed and the file is already current.
  if (!stamp && db_.QueryInt("PRAGMA user_version") == kArchiveSchemaVersion) return true;
  SqliteTransaction tx(db_);
  if (!tx.Began()) return false;
  // Read again under the write lock: another process may have migrated meanwhile.
  const std::int64_t from = db_.QueryInt("PRAGMA user_version");
  if (from < 0 || from > kArchiveSchemaVersion) return false;
  // Runs each step from `from` up to the current version. For example, from 2 with the current
  // version 4, steps 2 and 3 run.
  for (std::int64_t v = from; v < kArchiveSchemaVersion; ++v)
    if (!db_.Exec(kArchiveSchema[v].sqlite)) return false;
  // The stamp goes in with the tables: a file is either empty, or ours and complete.
  if ((stamp || from == 0) && !db_.Exec("PRAGMA application_id = " + std::to_string(kArchiveApplicationId)))
    return false;
  return db_.Exec("PRAGMA user_version = " + std::to_string(kArchiveSchemaVersion)) && tx.Commit();
}

// Builds a stamped file at an older schema version, without WAL settings or a transaction. Returns
// false for a version out of range.
bool SqliteStore::CreateAtVersion(const std::string& path, int version) {
  SqliteDb db;
  if (version < 1 || version > kArchiveSchemaVersion || !db.Open(path, false, true)) return false;
  if (!db.Exec("PRAGMA application_id = " + std::to_string(kArchiveApplicationId))) return false;
  for (int v = 0; v < version; ++v)
    if (!db.Exec(kArchiveSchema[v].sqlite)) return false;
  return db.Exec("PRAGMA user_version = " + std::to_string(version));
}

void SqliteStore::NoteWriteFailure() {
  // The mask keeps SQLite's primary result code, so an extended code such as `SQLITE_IOERR_WRITE`
  // becomes `SQLITE_IOERR`.
  const int code = db_.ErrorCode() & 0xff;
  if (db_.Corrupt())
    MarkDamaged();
  else if (code == SQLITE_FULL)
    message_ = Substitute(LoadString(text::kArchiveDiskFull), {path_});
  else
    message_ = Substitute(LoadString(text::kArchiveWriteFailed), {path_, db_.ErrorText()});
}

void SqliteStore::MarkDamaged() {
  state_ = ArchiveState::Damaged;
  message_ = Substitute(LoadString(text::kArchiveDamaged), {path_, db_.ErrorText()});
}

// Checks run in order: corruption first, then an unreadable store (using its stored message, or
// "no file" when it has none), and finally a plain read error.
Error SqliteStore::ReadFailure() {
  if (db_.Corrupt()) {
    MarkDamaged();
    return Fail(message_, db_.ErrorText());
  }
  if (!Readable()) return Fail(message_.empty() ? Substitute(LoadString(text::kArchiveNoFile), {path_}) : message_);
  return Fail(Substitute(LoadString(text::kArchiveReadFailed), {path_, db_.ErrorText()}), db_.ErrorText());
}

Error SqliteStore::NotWritableError() const {
  return Fail(message_.empty() ? Substitute(LoadString(text::kArchiveReadOnly), {path_}) : message_);
}

Status SqliteStore::CheckBeforeWriting() {
  if (!Writable()) return NotWritableError();
  // `quick_check(1)` stops at the first fault it finds.
  SqliteStmt s(db_, "PRAGMA quick_check(1)");
  if (s.Step() && s.Text(0) == "ok") return Ok();
  // The check's own lines name pages; the user reads SQLite's one-line text, the check has the rest.
  if (!s.Failed()) db_.RestoreError(SQLITE_CORRUPT, sqlite3_errstr(SQLITE_CORRUPT));
  if (!db_.Corrupt()) return ReadFailure();
  MarkDamaged();
  return Fail(message_, db_.ErrorText());
}

// The upsert keeps the stored type and ident wherever the new value is "". The id is then selected
// separately, because the last insert id is not updated when the conflict branch runs. Returns 0
// on failure.
std::int64_t SqliteStore::DeviceIdFor(const ArchiveReadout& r) {
  SqliteStmt up(db_,
                "INSERT INTO device(serial, device_type, device_ident) VALUES(?1, ?2, ?3) "
                "ON CONFLICT(serial) DO UPDATE SET "
                "device_type = CASE WHEN excluded.device_type <> '' THEN excluded.device_type ELSE device_type END, "
                "device_ident = CASE WHEN excluded.device_ident <> '' THEN excluded.device_ident ELSE device_ident END");
  up.Bind(1, r.serialNumber).Bind(2, r.deviceType).Bind(3, r.deviceId);
  up.Step();
  if (up.Failed()) return 0;
  SqliteStmt q(db_, "SELECT id FROM device WHERE serial = ?1");
  q.Bind(1, r.serialNumber);
  return q.Step() ? q.Int(0) : 0;
}

std::int64_t SqliteStore::Keep(ArchiveReadout& readout, const ReceivedDataset& d, const DatasetDigest& digest) {
  if (!Writable()) {
    message_ = NotWritableError().message;
    return 0;
  }
  SqliteTransaction tx(db_);
  if (!tx.Began()) {
    NoteWriteFailure();
    return 0;
  }
  // The caller's readout changes only after `Commit` succeeds, so a failure leaves its id, uid and
  // `kept` as they were.
  ArchiveReadout next = readout;
  const std::int64_t id = KeepInTransaction(next, d, digest);
  if (id == 0) return 0;
  if (!tx.Commit()) {
    NoteWriteFailure();
    return 0;
  }
  readout = next;
  return id;
}

// Keeps all the datasets or none of them, pairing each with its digest up to the shorter of the
// two lists.
Status SqliteStore::KeepReadout(ArchiveReadout& readout, const std::vector<ReceivedDataset>& datasets,
                                const std::vector<DatasetDigest>& digests) {
  if (!Writable()) return NotWritableError();
  SqliteTransaction tx(db_);
  if (!tx.Began()) {
    NoteWriteFailure();
    return Fail(message_, db_.ErrorText());
  }
  ArchiveReadout next = readout;
  for (std::size_t k = 0; k < datasets.size() && k < digests.size(); ++k)
    if (KeepInTransaction(next, datasets[k], digests[k]) == 0) return Fail(message_, db_.ErrorText());
  if (!tx.Commit()) {
    NoteWriteFailure();
    return Fail(message_, db_.ErrorText());
  }
  readout = next;
  return Ok();
}

// A readout id of 0 creates the readout row, and later calls reuse the id set below. A dataset
// whose device and digest already exist is only linked, never stored twice. For example, a new
// readout of three datasets, the second already archived, gets one readout row and two new
// datasets, with links at positions 0, 1 and 2.
std::int64_t SqliteStore::KeepInTransaction(ArchiveReadout& readout, const ReceivedDataset& d,
                                            const DatasetDigest& digest) {
  std::int64_t readoutId = readout.id;
  const auto fail = [this] {
    NoteWriteFailure();
    return std::int64_t{0};
  };
  ArchiveReadout who = readout;
  // When the readout names no serial, the dataset's own serial is used.
  if (who.serialNumber.empty()) who.serialNumber = d.serialNumber;
  const std::int64_t device = DeviceIdFor(who);
  if (device == 0) return fail();
  if (readoutId == 0) {
    // The uid is set on the readout being built, so a committed readout keeps the uid that was
    // inserted.
    if (readout.uid.empty()) readout.uid = NewArchiveUid();
    SqliteStmt s(db_,
                 "INSERT INTO readout(device_id, time, program_version, firmware, origin, calibration_date, uid, "
                 "project, site, note) VALUES(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10)");
    s.Bind(1, device)
        .Bind(2, who.time.empty() ? UtcNowText() : who.time)
        .Bind(3, who.programVersion.empty() ? ProgramVersionText() : who.programVersion)
        .Bind(4, who.firmware)
        .Bind(5, who.origin);
    s.Bind(6, who.calibrationDate).Bind(7, readout.uid).Bind(8, who.project).Bind(9, who.site).Bind(10, who.note);
    s.Step();
    if (s.Failed()) return fail();
    readoutId = db_.LastInsertId();
    if (!who.firmware.empty()) {
      // `OR IGNORE` records each firmware version only once per device.
      SqliteStmt f(db_, "INSERT OR IGNORE INTO device_firmware(device_id, version) VALUES(?1, ?2)");
      f.Bind(1, device).Bind(2, who.firmware);
      f.Step();
      if (f.Failed()) return fail();
    }
  }

  std::int64_t datasetId = 0;
  {
    SqliteStmt q(db_, "SELECT id FROM dataset WHERE device_id = ?1 AND digest = ?2");
    q.Bind(1, device).BindBlob(2, digest.data(), digest.size());
    if (q.Step()) datasetId = q.Int(0);
    if (q.Failed()) return fail();
  }
  if (datasetId == 0) {
    SqliteStmt s(db_,
                 "INSERT INTO dataset(device_id, digest, fw_major, fw_minor, fw_patch, info, comment_reply, type, "
                 "store_mode, date_time, comment, sub_count, value_count) VALUES(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13)");
    s.Bind(1, device)
        .BindBlob(2, digest.data(), digest.size())
        .Bind(3, std::int64_t{d.major})
        .Bind(4, std::int64_t{d.minor})
        .Bind(5, std::int64_t{d.patch})
        .Bind(6, d.info)
        .Bind(7, d.comment)
        .Bind(8, std::int64_t{d.type})
        .Bind(9, d.storeMode)
        .Bind(10, d.dateTime)
        .Bind(11, d.commentText)
        .Bind(12, std::int64_t{d.subCount})
        .Bind(13, static_cast<std::int64_t>(d.valueCount));
    s.Step();
    if (s.Failed()) return fail();
    datasetId = db_.LastInsertId();
    SqliteStmt r(db_, "INSERT INTO record(dataset_id, idx, text) VALUES(?1, ?2, ?3)");
    for (std::size_t k = 0; k < d.records.size(); ++k) {
      r.Reset();
      // `idx` is the record's position, and `Fetch` reads records back in `idx` order.
      r.Bind(1, datasetId).Bind(2, static_cast<std::int64_t>(k)).Bind(3, d.records[k]);
      r.Step();
      if (r.Failed()) return fail();
    }
  }
  // `OR IGNORE` makes linking the same pair again a no-op, yet `kept` still advances below.
  SqliteStmt link(db_, "INSERT OR IGNORE INTO readout_dataset(readout_id, dataset_id, position) VALUES(?1,?2,?3)");
  link.Bind(1, readoutId).Bind(2, datasetId).Bind(3, std::int64_t{readout.kept});
  link.Step();
  if (link.Failed()) return fail();
  readout.id = readoutId;
  ++readout.kept;
  return datasetId;
}

}  // namespace zep
