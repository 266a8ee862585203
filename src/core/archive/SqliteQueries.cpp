// The SQLite store's queries: the dataset list, the datasets themselves, deleting and checking them,
// the configuration history, and a .zepdata file read as it is. A read that meets a damaged page
// fails, and the file is written no more.
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/Strings.h"
#include "archive/ArchiveStrings.h"
#include "archive/ArchiveHeader.h"
#include "archive/SqliteStore.h"
#include "base/SearchFold.h"

namespace zep {

namespace {

// zep_fold(text): the text as a search compares it (base/SearchFold.h).
void FoldFunction(sqlite3_context* context, int, sqlite3_value** args) {
  // `sqlite3_value_text` gives the argument as UTF-8 and a null pointer for a NULL comment, so a
  // NULL comment folds to NULL and that side of the OR in `List` never matches.
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
  if (!text) {
    sqlite3_result_null(context);
    return;
  }
  // The length comes from `sqlite3_value_bytes`, read after the text conversion, so the view spans
  // the whole UTF-8 string even where it holds zero bytes.
  const std::string_view view(text, static_cast<std::size_t>(sqlite3_value_bytes(args[0])));
  // Plain ASCII stays as it is: LIKE already ignores its case, and most comments are such.
  if (std::all_of(view.begin(), view.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    // The argument is handed back as it is, so no folded copy is made.
    sqlite3_result_value(context, args[0]);
    return;
  }
  const std::string folded = FoldForSearch(view);
  // `SQLITE_TRANSIENT` makes SQLite copy the bytes, which is needed because `folded` is destroyed
  // when the function returns.
  sqlite3_result_text(context, folded.data(), static_cast<int>(folded.size()), SQLITE_TRANSIENT);
}

}  // namespace

// Builds one SELECT with an AND clause for each filter that is set, giving each parameter the next
// number. Values wait in typed lists until the finished SQL is prepared. With two words and a
// serial, the words take ?1 and ?2 and the serial takes ?3. Any step failure returns an error
// instead of a partial list.
Result<std::vector<ArchivedDataset>> SqliteStore::List(const ArchiveFilter& f) {
  std::vector<ArchivedDataset> rows;
  if (!Readable()) return ReadFailure();
  // Words match whatever their case and accents ("buro" finds "Büro").
  if (!f.words.empty())
    sqlite3_create_function_v2(db_.Handle(), "zep_fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               &FoldFunction, nullptr, nullptr, nullptr);
  // `WHERE 1` lets every filter append " AND ..." without checking whether a clause came before
  // it. The subquery reports the lowest readout linked to the dataset, or NULL when none is
  // linked.
  std::string sql =
      "SELECT d.id, v.serial, d.type, d.store_mode, d.date_time, d.comment, d.sub_count, d.value_count, "
      "(SELECT MIN(readout_id) FROM readout_dataset WHERE dataset_id = d.id) "
      "FROM dataset d JOIN device v ON v.id = d.device_id WHERE 1";
  // `n` is the last parameter number used, and each clause takes `++n`, so the numbers follow the
  // order in which the clauses are appended.
  int n = 0;
  std::vector<std::pair<int, std::string>> texts;
  std::vector<std::pair<int, double>> reals;
  std::vector<std::pair<int, std::int64_t>> ints;
  for (const auto& w : f.words) {
    std::string k(1, '?');
    k += std::to_string(++n);
    // The same ?k appears twice, so one bound pattern serves both the folded comment and the
    // serial, which is compared unfolded.
    sql += " AND (zep_fold(d.comment) LIKE " + k + " ESCAPE '\\' OR v.serial LIKE " + k + " ESCAPE '\\')";
    // The word is folded with the same `FoldForSearch` that `zep_fold` applies to the comment, so
    // "Büro" in the filter and "buro" in a comment compare equal.
    texts.emplace_back(n, LikePattern(FoldForSearch(w)));
  }
  if (!f.serialNumber.empty()) {
    // The serial filter is an exact comparison, not a LIKE pattern.
    sql += " AND v.serial = ?" + std::to_string(++n);
    texts.emplace_back(n, f.serialNumber);
  }
  if (f.typeMask) {
    // `typeMask` is a bit set, and a dataset passes when its type shares any bit with it. For
    // example, mask 5 matches type 4 but not type 2.
    sql += " AND (d.type & ?" + std::to_string(++n) + ") <> 0";
    ints.emplace_back(n, f.typeMask);
  }
  // `since` is inclusive and `until` exclusive, so the ranges [a,b) and [b,c) never both return
  // one dataset.
  if (f.since) {
    sql += " AND d.date_time >= ?" + std::to_string(++n);
    reals.emplace_back(n, *f.since);
  }
  if (f.until) {
    sql += " AND d.date_time < ?" + std::to_string(++n);
    reals.emplace_back(n, *f.until);
  }
  if (f.readoutId) {
    // This matches every dataset linked to the readout, even when column 8 shows a lower readout
    // id for that dataset.
    sql += " AND d.id IN (SELECT dataset_id FROM readout_dataset WHERE readout_id = ?" + std::to_string(++n) + ")";
    ints.emplace_back(n, f.readoutId);
  }
  // Only these two literal column names are pasted into the SQL; the user's text always goes
  // through a bound parameter.
  for (const auto& [column, word] : {std::pair{"project", &f.project}, std::pair{"site", &f.site}}) {
    if (word->empty()) continue;
    sql += std::string(" AND d.id IN (SELECT rd.dataset_id FROM readout_dataset rd JOIN readout r ON r.id = "
                       "rd.readout_id WHERE r.") +
           column + " LIKE ?" + std::to_string(++n) + " ESCAPE '\\')";
    // Project and site are not folded, so only LIKE's own ASCII case-insensitivity applies to
    // them.
    texts.emplace_back(n, LikePattern(*word));
  }
  sql += " ORDER BY d.id";
  SqliteStmt s(db_, sql);
  for (const auto& [i, t] : texts) s.Bind(i, t);
  for (const auto& [i, v] : reals) s.Bind(i, v);
  for (const auto& [i, v] : ints) s.Bind(i, v);
  // `Step` returns false both at the last row and on an error; the `Failed` check after the loop
  // tells the two apart.
  while (s.Step()) {
    ArchivedDataset r;
    r.id = s.Int(0);
    r.serialNumber = s.Text(1);
    r.type = static_cast<int>(s.Int(2));
    r.storeMode = s.Text(3);
    r.dateTime = s.Real(4);
    r.comment = s.Text(5);
    r.subCount = static_cast<int>(s.Int(6));
    r.valueCount = s.Int(7);
    r.readoutId = s.Int(8);
    rows.push_back(std::move(r));
  }
  // On failure the rows already gathered are dropped and the error is returned in their place.
  if (s.Failed()) return ReadFailure();
  return rows;
}

// Lists every dataset id in ascending order.
Result<std::vector<std::int64_t>> SqliteStore::AllIds() {
  std::vector<std::int64_t> ids;
  if (!Readable()) return ReadFailure();
  SqliteStmt s(db_, "SELECT id FROM dataset ORDER BY id");
  while (s.Step()) ids.push_back(s.Int(0));
  if (s.Failed()) return ReadFailure();
  return ids;
}

// Returns the readout's datasets in `position` order, which is the order in which
// `KeepInTransaction` linked them.
std::vector<std::int64_t> SqliteStore::ReadoutDatasets(std::int64_t readoutId) {
  std::vector<std::int64_t> ids;
  SqliteStmt s(db_, "SELECT dataset_id FROM readout_dataset WHERE readout_id = ?1 ORDER BY position");
  s.Bind(1, readoutId);
  while (s.Step()) ids.push_back(s.Int(0));
  return ids;
}

// Column 13 (`kept`) counts the readout's links in `readout_dataset`.
Result<std::vector<ArchiveReadout>> SqliteStore::Readouts() {
  if (!Readable()) return ReadFailure();
  SqliteStmt s(db_,
               "SELECT r.id, r.uid, v.serial, v.device_type, v.device_ident, r.time, r.program_version, r.firmware, "
               "r.origin, r.calibration_date, r.project, r.site, r.note, "
               "(SELECT COUNT(*) FROM readout_dataset WHERE readout_id = r.id) "
               "FROM readout r JOIN device v ON v.id = r.device_id ORDER BY r.id");
  std::vector<ArchiveReadout> out;
  while (s.Step()) {
    ArchiveReadout r;
    r.id = s.Int(0);
    r.uid = s.Text(1);
    r.serialNumber = s.Text(2);
    r.deviceType = s.Text(3);
    r.deviceId = s.Text(4);
    r.time = s.Text(5);
    r.programVersion = s.Text(6);
    r.firmware = s.Text(7);
    r.origin = s.Text(8);
    r.calibrationDate = s.Text(9);
    r.project = s.Text(10);
    r.site = s.Text(11);
    r.note = s.Text(12);
    r.kept = static_cast<int>(s.Int(13));
    out.push_back(std::move(r));
  }
  if (s.Failed()) return ReadFailure();
  return out;
}

std::int64_t SqliteStore::LastReadout() { return db_.QueryInt("SELECT MAX(id) FROM readout", 0); }

// Appends to `out` without clearing it, preparing both statements once and resetting them for each
// id. Ids with no dataset row are skipped.
Status SqliteStore::Fetch(const std::vector<std::int64_t>& ids, std::vector<ReceivedDataset>& out) {
  if (!Readable()) return ReadFailure();
  SqliteStmt head(db_,
                  "SELECT v.serial, d.fw_major, d.fw_minor, d.fw_patch, d.info, d.comment_reply, d.type, d.store_mode, "
                  "d.date_time, d.comment, d.sub_count, d.value_count FROM dataset d JOIN device v ON v.id = d.device_id "
                  "WHERE d.id = ?1");
  SqliteStmt rec(db_, "SELECT text FROM record WHERE dataset_id = ?1 ORDER BY idx");
  // One read transaction, so that a writer cannot change the picture half way.
  SqliteReadTransaction reading(db_);
  for (const std::int64_t id : ids) {
    head.Reset();
    head.Bind(1, id);
    // When no row is returned and nothing failed, the id is simply absent. A failed step stops the
    // loop, and the error is reported below.
    if (!head.Step()) {
      if (head.Failed()) break;
      continue;
    }
    ReceivedDataset d;
    d.serialNumber = head.Text(0);
    d.major = static_cast<int>(head.Int(1));
    d.minor = static_cast<int>(head.Int(2));
    d.patch = static_cast<int>(head.Int(3));
    d.info = head.Text(4);
    d.comment = head.Text(5);
    d.type = static_cast<int>(head.Int(6));
    d.storeMode = head.Text(7);
    d.dateTime = head.Real(8);
    d.commentText = head.Text(9);
    d.subCount = static_cast<int>(head.Int(10));
    d.valueCount = static_cast<std::size_t>(head.Int(11));
    head.Reset();
    // `rec` is reset and bound again for each dataset, and the records come back in `idx` order,
    // which is the order `KeepInTransaction` stored them in.
    rec.Reset();
    rec.Bind(1, id);
    while (rec.Step()) d.records.push_back(rec.Text(0));
    out.push_back(std::move(d));
  }
  // On failure `out` still holds the datasets appended before the error.
  if (head.Failed() || rec.Failed()) return ReadFailure();
  return Ok();
}

// `COALESCE` keeps a column whenever its tag is unset (bound as NULL). For example, project "A",
// no site and an empty note set the project to "A", keep the site and clear the note. The result
// is true only when a row with that id was changed.
Result<bool> SqliteStore::TagReadout(std::int64_t readoutId, const ReadoutTags& tags) {
  if (!Writable()) return NotWritableError();
  SqliteStmt s(db_,
               "UPDATE readout SET project = COALESCE(?2, project), site = COALESCE(?3, site), "
               "note = COALESCE(?4, note) WHERE id = ?1");
  s.Bind(1, readoutId);
  int k = 2;
  // `k` runs from 2 to 4, matching the parameters ?2, ?3 and ?4 in the order project, site, note.
  for (const auto* value : {&tags.project, &tags.site, &tags.note}) {
    if (*value)
      s.Bind(k, **value);
    else
      s.BindNull(k);
    ++k;
  }
  s.Step();
  if (s.Failed()) {
    NoteWriteFailure();
    return Fail(message_, db_.ErrorText());
  }
  return db_.Changes() > 0;
}

// Deletes the given datasets in one transaction, and any failure returns before `Commit` is
// reached. The count includes only rows that were actually removed, so unknown or repeated ids add
// 0.
Result<int> SqliteStore::Delete(const std::vector<std::int64_t>& ids) {
  // A corrupt database marks the archive damaged. Any other error gets a message naming the file.
  const auto failed = [this]() -> Error {
    if (db_.Corrupt()) {
      MarkDamaged();
      return Fail(message_, db_.ErrorText());
    }
    return Fail(Substitute(LoadString(text::kArchiveDeleteFailed), {path_, db_.ErrorText()}), db_.ErrorText());
  };
  if (!Writable()) return NotWritableError();
  SqliteTransaction tx(db_);
  if (!tx.Began()) return failed();
  int deleted = 0;
  SqliteStmt s(db_, "DELETE FROM dataset WHERE id = ?1");
  for (const std::int64_t id : ids) {
    s.Reset();
    s.Bind(1, id);
    s.Step();
    if (s.Failed()) return failed();
    deleted += db_.Changes();
  }
  // Removes readouts that no longer link to any dataset, inside the same transaction as the
  // deletions.
  if (!db_.Exec("DELETE FROM readout WHERE id NOT IN (SELECT readout_id FROM readout_dataset)") || !tx.Commit())
    return failed();
  return deleted;
}

// Returns the list of faults found, which is empty when both checks pass. A store that cannot be
// read reports only its stored message.
std::vector<std::string> SqliteStore::CheckStorage() {
  std::vector<std::string> faults;
  if (!Readable()) {
    faults.push_back(message_);
    return faults;
  }
  {
    // A healthy database makes `integrity_check` return a single "ok" row; any other row describes
    // a fault. The block scope ends this statement before the next one runs.
    SqliteStmt s(db_, "PRAGMA integrity_check");
    while (s.Step())
      if (s.Text(0) != "ok") faults.push_back(s.Text(0));
    if (s.Failed()) faults.push_back(db_.ErrorText());
  }
  SqliteStmt s(db_, "PRAGMA foreign_key_check");
  while (s.Step()) faults.push_back("foreign key: " + s.Text(0) + " row " + std::to_string(s.Int(1)));
  return faults;
}

// `CAST AS BLOB` makes `LENGTH` count bytes rather than characters, and `COALESCE` turns an empty
// table's NULL sum into 0.
std::int64_t SqliteStore::RecordBytes() {
  return db_.QueryInt("SELECT COALESCE(SUM(LENGTH(CAST(text AS BLOB))), 0) FROM record", 0) +
         db_.QueryInt("SELECT COALESCE(SUM(LENGTH(CAST(info AS BLOB)) + LENGTH(CAST(comment_reply AS BLOB))), 0) FROM dataset", 0);
}


namespace {

// `equivalent` needs both paths to exist. The fallback compares normalized paths, so a sidecar
// file that does not exist yet can still match, but only when no error occurred.
bool SameFile(const std::string& a, const std::string& b) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::equivalent(a, b, ec)) return true;
  return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec) && !ec;
}

}  // namespace

// Returns the new row id, or 0 with `message_` set.
std::int64_t SqliteStore::KeepConfiguration(const KeptConfiguration& entry, const std::string& bytes) {
  if (!Writable()) {
    message_ = NotWritableError().message;
    return 0;
  }
  // The archive's write failures speak of datasets; this one says what was not stored.
  const auto failed = [this] {
    if (db_.Corrupt())
      MarkDamaged();
    else
      message_ = Substitute(LoadString(text::kArchiveStoreFailed), {path_, db_.ErrorText()});
    return std::int64_t{0};
  };
  SqliteTransaction tx(db_);
  if (!tx.Began()) return failed();
  ArchiveReadout who;
  who.serialNumber = entry.serialNumber;
  // Only the serial is set, so `DeviceIdFor`'s upsert keeps any stored device type and ident,
  // because both are empty here.
  const std::int64_t device = DeviceIdFor(who);
  if (device == 0) return failed();
  SqliteStmt s(db_,
               "INSERT INTO configuration(device_id, time, direction, bytes, antennas, cables, standards, "
               "service_tables, cell_name_tables, setups, uid) VALUES(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11)");
  s.Bind(1, device)
      .Bind(2, entry.time.empty() ? ArchiveUtcNowText() : entry.time)
      .Bind(3, std::string_view(ConfigDirectionKey(entry.direction)));
  s.BindBlob(4, bytes.data(), bytes.size());
  // The six counts fill parameters 5 to 10 in the column order: antennas, cables, standards,
  // service_tables, cell_name_tables, setups.
  for (int i = 0; i < 6; ++i) s.Bind(5 + i, static_cast<std::int64_t>(entry.counts[static_cast<size_t>(i)]));
  s.Bind(11, entry.uid.empty() ? NewArchiveUid() : entry.uid);
  s.Step();
  if (s.Failed()) return failed();
  // The id is read before `Commit`, while it is still this connection's last insert.
  const std::int64_t id = db_.LastInsertId();
  if (!tx.Commit()) return failed();
  return id;
}

// An empty serial lists the history of every device. The newest entry comes first, ordered by id.
Result<std::vector<KeptConfiguration>> SqliteStore::ConfigurationHistory(const std::string& serialNumber) {
  std::vector<KeptConfiguration> out;
  if (!Readable()) return ReadFailure();
  SqliteStmt q(db_,
               "SELECT c.id, d.serial, c.time, c.direction, length(c.bytes), c.antennas, c.cables, c.standards, "
               "c.service_tables, c.cell_name_tables, c.setups, COALESCE(c.uid, '') FROM configuration c JOIN device d ON d.id = c.device_id "
               "WHERE ?1 = '' OR d.serial = ?1 ORDER BY c.id DESC");
  q.Bind(1, serialNumber);
  while (q.Step()) {
    KeptConfiguration k;
    k.id = q.Int(0);
    k.serialNumber = q.Text(1);
    k.time = q.Text(2);
    k.direction = ConfigDirectionOfKey(q.Text(3));
    // `length(c.bytes)` gives the size without loading the blob.
    k.size = q.Int(4);
    for (int i = 0; i < 6; ++i) k.counts[static_cast<size_t>(i)] = static_cast<int>(q.Int(5 + i));
    k.uid = q.Text(11);
    out.push_back(std::move(k));
  }
  if (q.Failed()) return ReadFailure();
  return out;
}

// Returns false when the store is unreadable or the id is unknown, leaving `bytes` untouched.
// `info` is optional and its `uid` is not filled.
bool SqliteStore::FetchConfiguration(std::int64_t id, std::string& bytes, KeptConfiguration* info) {
  if (!Readable()) return false;
  SqliteStmt q(db_,
               "SELECT c.bytes, d.serial, c.time, c.direction, c.antennas, c.cables, c.standards, c.service_tables, "
               "c.cell_name_tables, c.setups FROM configuration c JOIN device d ON d.id = c.device_id WHERE c.id = ?1");
  q.Bind(1, id);
  if (!q.Step()) return false;
  auto blob = q.Blob(0);
  bytes.assign(blob.begin(), blob.end());
  if (info) {
    info->id = id;
    info->serialNumber = q.Text(1);
    info->time = q.Text(2);
    info->direction = ConfigDirectionOfKey(q.Text(3));
    info->size = static_cast<std::int64_t>(bytes.size());
    for (int i = 0; i < 6; ++i) info->counts[static_cast<size_t>(i)] = static_cast<int>(q.Int(4 + i));
  }
  return true;
}

// The LEFT JOINs keep a dataset that has no readout, and its firmware and calibration date then
// become "". With several readouts, the one with the highest id wins. An unknown id gives an empty
// `DeviceInfo`.
DeviceInfo SqliteStore::DeviceOf(std::int64_t datasetId) {
  DeviceInfo device;
  if (!Readable()) return device;
  SqliteStmt s(db_,
               "SELECT v.serial, v.device_type, v.device_ident, COALESCE(r.firmware, ''), COALESCE(r.calibration_date, '') FROM dataset d "
               "JOIN device v ON v.id = d.device_id "
               "LEFT JOIN readout_dataset rd ON rd.dataset_id = d.id LEFT JOIN readout r ON r.id = rd.readout_id "
               "WHERE d.id = ?1 ORDER BY r.id DESC LIMIT 1");
  s.Bind(1, datasetId);
  if (!s.Step()) return device;
  device.serialNumber = s.Text(0);
  device.deviceType = s.Text(1);
  device.deviceId = s.Text(2);
  device.firmwareVersion = s.Text(3);
  device.calibrationDateText = s.Text(4);
  return device;
}


// Matches the database itself or any of SQLite's sidecar files next to it.
bool SqliteStore::IsOwnFile(const std::string& path) const {
  if (path_.empty()) return false;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"})
    if (SameFile(path, path_ + suffix)) return true;
  return false;
}

// Opens an arbitrary archive file as immutable and read-only, after checking its header,
// application id and exact schema.
Status SqliteStore::OpenFile(const std::string& path) {
  Close();
  path_ = path;
  message_.clear();
  namespace fs = std::filesystem;
  std::error_code ec;
  const auto foreign = [this] {
    RefuseForeign();
    return Fail(message_);
  };
  if (!fs::exists(path, ec)) {
    FailWith(Substitute(LoadString(text::kArchiveNoFile), {path}));
    return Fail(message_);
  }
  // Only a regular file: a FIFO would block and a device never end.
  const std::uintmax_t size = fs::is_regular_file(path, ec) ? fs::file_size(path, ec) : 0;
  // A file smaller than SQLite's 100-byte header cannot be an archive.
  if (ec || size < 100) return foreign();
  const auto header = ReadHeader(path, size);
  if (!header || !header->sqlite || header->applicationId != kArchiveApplicationId) return foreign();
  // An immutable open makes SQLite assume the file never changes, so it takes no locks and creates
  // no sidecar files.
  if (!db_.OpenImmutable(path)) {
    FailWith(Substitute(LoadString(text::kArchiveOpenFailed), {path, db_.ErrorText()}));
    return Fail(message_, db_.ErrorText());
  }
  const std::int64_t version = db_.QueryInt("PRAGMA user_version");
  // Anything but our exact schema at a known version is refused as foreign.
  if (!SchemaIsOurs(static_cast<int>(version))) return foreign();
  state_ = ArchiveState::ReadOnly;
  return Ok();
}

// Returns the record count, plus the record bytes added to the dataset row's info, reply and
// comment bytes.
Result<SqliteStore::DatasetSize> SqliteStore::SizeOf(std::int64_t datasetId) {
  SqliteStmt s(db_,
               "SELECT COUNT(*), COALESCE(SUM(LENGTH(CAST(text AS BLOB))), 0) + (SELECT LENGTH(CAST(info AS BLOB)) + "
               "LENGTH(CAST(comment_reply AS BLOB)) + LENGTH(CAST(comment AS BLOB)) FROM dataset WHERE id = ?1) "
               "FROM record WHERE dataset_id = ?1");
  s.Bind(1, datasetId);
  if (!s.Step()) return ReadFailure();
  return DatasetSize{s.Int(0), s.Int(1)};
}

Status SqliteStore::FoldJournal() {
  // Switching from WAL to DELETE mode checkpoints the WAL into the main file and removes it.
  if (db_.Exec("PRAGMA journal_mode = DELETE")) return Ok();
  return Fail(db_.ErrorText(), db_.ErrorText());
}

}  // namespace zep
