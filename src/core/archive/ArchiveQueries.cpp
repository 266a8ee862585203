// Reading the archive: the dataset list, the datasets themselves, deleting and checking them. A read
// that meets a damaged page fails, and the archive is written no more.
#include <sqlite3.h>

#include <algorithm>
#include <string>

#include "app/Strings.h"
#include "archive/ArchiveStrings.h"
#include "archive/MeasurementArchive.h"
#include "base/SearchFold.h"
#include "datalog/DatasetTree.h"

namespace zep {

namespace {

// zep_fold(text): the text as a search compares it (base/SearchFold.h).
void FoldFunction(sqlite3_context* context, int, sqlite3_value** args) {
  // A NULL comment stays NULL, so its LIKE gives NULL and the serial test of the same OR decides.
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
  if (!text) {
    sqlite3_result_null(context);
    return;
  }
  // The length comes from sqlite3_value_bytes rather than from a terminating NUL.
  const std::string_view view(text, static_cast<std::size_t>(sqlite3_value_bytes(args[0])));
  // Plain ASCII stays as it is: LIKE already ignores its case, and most comments are such.
  if (std::all_of(view.begin(), view.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    // ASCII text is returned as the argument value itself, so no fold has to be computed for it.
    sqlite3_result_value(context, args[0]);
    return;
  }
  const std::string folded = FoldForSearch(view);
  // SQLITE_TRANSIENT makes SQLite copy the text, since `folded` is destroyed when the function
  // returns.
  sqlite3_result_text(context, folded.data(), static_cast<int>(folded.size()), SQLITE_TRANSIENT);
}

}  // namespace

// Builds one statement whose numbered parameters ?1, ?2 and so on follow the order in which the
// conditions are appended. The values are collected by type and bound after preparing. Every
// condition is joined with AND, so each part of the filter narrows the list.
Result<std::vector<ArchivedDataset>> MeasurementArchive::List(const ArchiveFilter& f) {
  std::vector<ArchivedDataset> rows;
  if (!Readable()) return ReadFailure();
  // Words match whatever their case and accents ("buro" finds "Büro").
  if (!f.words.empty())
    sqlite3_create_function_v2(db_.Handle(), "zep_fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               &FoldFunction, nullptr, nullptr, nullptr);
  // "WHERE 1" lets every condition begin with " AND ". The subquery gives the lowest read-out that
  // holds the dataset.
  std::string sql =
      "SELECT d.id, v.serial, d.type, d.store_mode, d.date_time, d.comment, d.sub_count, d.value_count, "
      "(SELECT MIN(readout_id) FROM readout_dataset WHERE dataset_id = d.id) "
      "FROM dataset d JOIN device v ON v.id = d.device_id WHERE 1";
  int n = 0;
  std::vector<std::pair<int, std::string>> texts;
  std::vector<std::pair<int, double>> reals;
  std::vector<std::pair<int, std::int64_t>> ints;
  // Every word must occur, each in the folded comment or in the serial. Its pattern is built from
  // the folded word with "%", "_" and "\" escaped, so "buro" becomes "%buro%".
  for (const auto& w : f.words) {
    std::string k(1, '?');
    k += std::to_string(++n);
    sql += " AND (zep_fold(d.comment) LIKE " + k + " ESCAPE '\\' OR v.serial LIKE " + k + " ESCAPE '\\')";
    std::string pattern = "%";
    for (char c : FoldForSearch(w)) {
      if (c == '%' || c == '_' || c == '\\') pattern += '\\';
      pattern += c;
    }
    pattern += '%';
    texts.emplace_back(n, pattern);
  }
  // The serial is compared for exact equality here, unlike the search words.
  if (!f.serialNumber.empty()) {
    sql += " AND v.serial = ?" + std::to_string(++n);
    texts.emplace_back(n, f.serialNumber);
  }
  // A dataset matches when its type shares any bit with the mask.
  if (f.typeMask) {
    sql += " AND (d.type & ?" + std::to_string(++n) + ") <> 0";
    ints.emplace_back(n, f.typeMask);
  }
  // `since` and `until` form a half-open interval of date_time values.
  if (f.since) {
    sql += " AND d.date_time >= ?" + std::to_string(++n);
    reals.emplace_back(n, *f.since);
  }
  if (f.until) {
    sql += " AND d.date_time < ?" + std::to_string(++n);
    reals.emplace_back(n, *f.until);
  }
  // A nonzero read-out id keeps only the datasets linked to that read-out.
  if (f.readoutId) {
    sql += " AND d.id IN (SELECT dataset_id FROM readout_dataset WHERE readout_id = ?" + std::to_string(++n) + ")";
    ints.emplace_back(n, f.readoutId);
  }
  sql += " ORDER BY d.id";
  SqliteStmt s(db_, sql);
  // Parameters are bound by number, so the order of these three loops does not matter.
  for (const auto& [i, t] : texts) s.Bind(i, t);
  for (const auto& [i, v] : reals) s.Bind(i, v);
  for (const auto& [i, v] : ints) s.Bind(i, v);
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
  // Step also stops on an error; Failed tells that apart from the end of the rows, so a partial
  // list is never returned as complete.
  if (s.Failed()) return ReadFailure();
  return rows;
}

Result<std::vector<std::int64_t>> MeasurementArchive::AllIds() {
  std::vector<std::int64_t> ids;
  if (!Readable()) return ReadFailure();
  SqliteStmt s(db_, "SELECT id FROM dataset ORDER BY id");
  while (s.Step()) ids.push_back(s.Int(0));
  if (s.Failed()) return ReadFailure();
  return ids;
}

// Returns the datasets in their position within the read-out. There is no Readable check, and an
// error simply ends the list.
std::vector<std::int64_t> MeasurementArchive::ReadoutDatasets(std::int64_t readoutId) {
  std::vector<std::int64_t> ids;
  SqliteStmt s(db_, "SELECT dataset_id FROM readout_dataset WHERE readout_id = ?1 ORDER BY position");
  s.Bind(1, readoutId);
  while (s.Step()) ids.push_back(s.Int(0));
  return ids;
}

// 0 is the fallback value given to QueryInt for an empty or failing query.
std::int64_t MeasurementArchive::LastReadout() { return db_.QueryInt("SELECT MAX(id) FROM readout", 0); }

// Appends to `out` without clearing it. Both statements are prepared once and then reset and
// rebound for each id.
Status MeasurementArchive::Fetch(const std::vector<std::int64_t>& ids, std::vector<ReceivedDataset>& out) {
  if (!Readable()) return ReadFailure();
  SqliteStmt head(db_,
                  "SELECT v.serial, d.fw_major, d.fw_minor, d.fw_patch, d.info, d.comment_reply, d.type, d.store_mode, "
                  "d.date_time, d.comment, d.sub_count, d.value_count FROM dataset d JOIN device v ON v.id = d.device_id "
                  "WHERE d.id = ?1");
  SqliteStmt rec(db_, "SELECT text FROM record WHERE dataset_id = ?1 ORDER BY idx");
  // One read transaction, so that a writer cannot change the picture half way.
  db_.Exec("BEGIN");
  for (const std::int64_t id : ids) {
    head.Reset();
    head.Bind(1, id);
    // An id with no row is skipped; an error ends the loop and is reported below.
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
    // The head statement is reset before the records are read; the next id resets and rebinds it
    // anyway.
    head.Reset();
    rec.Reset();
    rec.Bind(1, id);
    while (rec.Step()) d.records.push_back(rec.Text(0));
    out.push_back(std::move(d));
  }
  // Both statements are checked once after the loop, so a failed record read also fails the whole
  // fetch.
  const bool ok = !head.Failed() && !rec.Failed();
  if (!ok) {
    // The error is taken before COMMIT, which could change the connection's last error text.
    const Error error = ReadFailure();
    db_.Exec("COMMIT");
    return error;
  }
  db_.Exec("COMMIT");
  return Ok();
}

// Datasets that parse stay in `store` even when others fail; `failed` collects the ids that did
// not parse.
Status MeasurementArchive::LoadInto(CDatasetTree& store, const std::vector<std::int64_t>& ids,
                                    std::vector<std::int64_t>* failed) {
  std::int64_t firstUnparsable = 0;
  // In slices, so that a large choice never holds every record text at once.
  constexpr std::size_t kSlice = 256;
  for (std::size_t at = 0; at < ids.size(); at += kSlice) {
    const std::vector<std::int64_t> part(ids.begin() + static_cast<std::ptrdiff_t>(at),
                                         ids.begin() + static_cast<std::ptrdiff_t>(std::min(ids.size(), at + kSlice)));
    std::vector<ReceivedDataset> data;
    // A read failure in any slice ends the load; the datasets of earlier slices remain in `store`.
    if (auto fetched = Fetch(part, data); !fetched) return fetched;
    std::size_t k = 0;
    for (const auto& d : data) {
      if (!AddReceivedDataset(store, d)) {
        if (k < part.size()) {
          if (firstUnparsable == 0) firstUnparsable = part[k];
          if (failed) failed->push_back(part[k]);
        }
      }
      ++k;
    }
  }
  // Only the first unparsable id is named in the message, even when several failed.
  if (firstUnparsable != 0)
    return Fail(Substitute(LoadString(text::kArchiveUnparsable), {std::to_string(firstUnparsable)}));
  return Ok();
}

// Deletes inside one transaction and answers how many dataset rows were removed. Afterwards it
// drops every read-out that has no row left in readout_dataset.
Result<int> MeasurementArchive::Delete(const std::vector<std::int64_t>& ids) {
  const auto failed = [this]() -> Error {
    // A corrupt database marks the archive damaged and reports its own message, with SQLite's text
    // as the cause.
    if (db_.Corrupt()) {
      MarkDamaged();
      return Fail(message_, db_.ErrorText());
    }
    return Fail(Substitute(LoadString(text::kArchiveDeleteFailed), {path_, db_.ErrorText()}), db_.ErrorText());
  };
  if (!Writable()) return Fail(message_.empty() ? Substitute(LoadString(text::kArchiveReadOnly), {path_}) : message_);
  SqliteTransaction tx(db_);
  // The early returns leave the transaction uncommitted.
  if (!tx.Began()) return failed();
  int deleted = 0;
  SqliteStmt s(db_, "DELETE FROM dataset WHERE id = ?1");
  for (const std::int64_t id : ids) {
    s.Reset();
    s.Bind(1, id);
    s.Step();
    if (s.Failed()) return failed();
    // Changes gives 1 for a deleted row and 0 for an id that was not there, so unknown ids add
    // nothing.
    deleted += db_.Changes();
  }
  if (!db_.Exec("DELETE FROM readout WHERE id NOT IN (SELECT readout_id FROM readout_dataset)") || !tx.Commit())
    return failed();
  return deleted;
}

// Collects fault texts; an empty result means the checks found nothing. integrity_check answers a
// single "ok" row when the file is sound.
std::vector<std::string> MeasurementArchive::Check() {
  std::vector<std::string> faults;
  if (!Readable()) {
    faults.push_back(message_);
    return faults;
  }
  {
    SqliteStmt s(db_, "PRAGMA integrity_check");
    while (s.Step())
      if (s.Text(0) != "ok") faults.push_back(s.Text(0));
    if (s.Failed()) faults.push_back(db_.ErrorText());
  }
  {
    SqliteStmt s(db_, "PRAGMA foreign_key_check");
    while (s.Step()) faults.push_back("foreign key: " + s.Text(0) + " row " + std::to_string(s.Int(1)));
  }
  const auto ids = AllIds();
  if (!ids) {
    faults.push_back(ids.error().cause.empty() ? ids.error().message : ids.error().cause);
    return faults;
  }
  // Each dataset is loaded alone into a throwaway tree, so every unparsable dataset is reported
  // under its own id, at the cost of one fetch per dataset.
  for (const std::int64_t id : *ids) {
    CDatasetTree scratch;
    if (const auto loaded = LoadInto(scratch, {id}); !loaded)
      faults.push_back(Substitute(LoadString(text::kArchiveUnparsable), {std::to_string(id)}));
  }
  return faults;
}

std::int64_t MeasurementArchive::RecordBytes() {
  // CAST AS BLOB makes LENGTH count bytes rather than characters, and COALESCE turns the NULL sum
  // of an empty table into 0.
  return db_.QueryInt("SELECT COALESCE(SUM(LENGTH(CAST(text AS BLOB))), 0) FROM record", 0) +
         db_.QueryInt("SELECT COALESCE(SUM(LENGTH(CAST(info AS BLOB)) + LENGTH(CAST(comment_reply AS BLOB))), 0) FROM dataset", 0);
}


}  // namespace zep
