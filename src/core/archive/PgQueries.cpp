// The PostgreSQL store's reads: the dataset list, the datasets themselves, the configuration
// history, and the sizes the check reports.
#include <string>

#include "app/Strings.h"
#include "archive/ArchiveStrings.h"
#include "archive/PgParams.h"
#include "archive/PgStore.h"

namespace zep {

namespace {

using pg::Number;
using pg::Param;
using pg::RealOf;


}  // namespace

// Builds one SELECT from the filter and returns the matching datasets in ascending id order. The
// query starts with "WHERE TRUE" so that each filter present adds one " AND …" clause, and every
// value from the filter is bound as a parameter. The last column is the lowest readout id linked
// to the dataset.
Result<std::vector<ArchivedDataset>> PgStore::List(const ArchiveFilter& f) {
  if (!Readable()) return NotWritable();
  std::string sql =
      "SELECT d.id, v.serial, d.type, d.store_mode, d.date_time, d.comment, d.sub_count, d.value_count, "
      "(SELECT MIN(readout_id) FROM readout_dataset WHERE dataset_id = d.id) "
      "FROM dataset d JOIN device v ON v.id = d.device_id WHERE TRUE";
  std::vector<Param> params;
  // Appends `text` and the placeholder of a new parameter.
  const auto bind = [&sql, &params](const char* text, Param value) {
    // The parameter is pushed before its number is written, so the placeholder equals the new
    // size. For example, the third bound value is written as "$3", which matches PostgreSQL's
    // 1-based numbering.
    params.push_back(std::move(value));
    sql += text;
    sql += '$';
    sql += std::to_string(params.size());
  };
  for (const auto& w : f.words) {
    bind(" AND (d.comment ILIKE ", LikePattern(w));
    // The comment test and the serial test share one parameter. For words {"a", "b"}, the SQL gets
    // "(d.comment ILIKE $1 OR v.serial ILIKE $1)" and then the same clause with $2, so a dataset
    // must match every word in either column.
    const std::string again = std::to_string(params.size());
    sql += " OR v.serial ILIKE $";
    sql += again;
    sql += ')';
  }
  if (!f.serialNumber.empty()) bind(" AND v.serial = ", f.serialNumber);
  // A zero mask adds no clause. Otherwise a dataset matches when its type shares at least one bit
  // with the mask, and the cast makes the bound value an integer for the bitwise &.
  if (f.typeMask) {
    bind(" AND (d.type & ", Number(f.typeMask));
    sql += "::integer) <> 0";
  }
  // The since bound is inclusive and the until bound exclusive, so adjacent ranges never count one
  // dataset twice.
  if (f.since) {
    bind(" AND d.date_time >= ", pg::Real(*f.since));
    sql += "::double precision";
  }
  if (f.until) {
    bind(" AND d.date_time < ", pg::Real(*f.until));
    sql += "::double precision";
  }
  if (f.readoutId) {
    bind(" AND d.id IN (SELECT dataset_id FROM readout_dataset WHERE readout_id = ", Number(f.readoutId));
    sql += ')';
  }
  // The column name is put into the SQL text itself, but only from these two literals; the user's
  // word is always bound. A dataset matches when any readout it belongs to matches the pattern.
  for (const auto& [column, word] : {std::pair{"project", &f.project}, std::pair{"site", &f.site}}) {
    if (word->empty()) continue;
    sql += " AND d.id IN (SELECT rd.dataset_id FROM readout_dataset rd JOIN readout r ON r.id = rd.readout_id WHERE r.";
    sql += column;
    bind(" ILIKE ", LikePattern(*word));
    sql += ')';
  }
  sql += " ORDER BY d.id";
  auto rows = conn_->Exec(sql, params);
  if (!rows) return Failed(rows.error());
  std::vector<ArchivedDataset> out;
  out.reserve(static_cast<std::size_t>(rows->Count()));
  for (int i = 0; i < rows->Count(); ++i) {
    ArchivedDataset r;
    r.id = rows->Int(i, 0);
    r.serialNumber = rows->Text(i, 1);
    r.type = static_cast<int>(rows->Int(i, 2));
    r.storeMode = rows->Text(i, 3);
    r.dateTime = RealOf(rows->Text(i, 4));
    r.comment = rows->Text(i, 5);
    r.subCount = static_cast<int>(rows->Int(i, 6));
    r.valueCount = rows->Int(i, 7);
    // The subquery yields NULL for a dataset that belongs to no readout, and that case becomes 0.
    r.readoutId = rows->IsNull(i, 8) ? 0 : rows->Int(i, 8);
    out.push_back(std::move(r));
  }
  return out;
}

// Gives the ids of every dataset in ascending order. It fails with the read-only error when the
// store cannot be read.
Result<std::vector<std::int64_t>> PgStore::AllIds() {
  if (!Readable()) return NotWritable();
  auto rows = conn_->Exec("SELECT id FROM dataset ORDER BY id");
  if (!rows) return Failed(rows.error());
  std::vector<std::int64_t> ids;
  for (int i = 0; i < rows->Count(); ++i) ids.push_back(rows->Int(i, 0));
  return ids;
}

// Appends one ReceivedDataset per id that still exists, in the order of ids. Each dataset takes a
// head query and then a query for its records. It does not clear `out`, and it may add fewer
// entries than ids.
Status PgStore::Fetch(const std::vector<std::int64_t>& ids, std::vector<ReceivedDataset>& out) {
  if (!Readable()) return NotWritable();
  // One snapshot, so that a writer cannot change the picture half way.
  pg::Transaction tx(*conn_);
  if (auto begun = tx.Begin(); !begun) return Failed(begun.error());
  // PostgreSQL takes SET TRANSACTION only before the first query of a transaction, so it must come
  // directly after Begin. REPEATABLE READ makes every later SELECT see the same snapshot.
  if (auto level = conn_->Exec("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"); !level)
    return Failed(level.error());
  for (const std::int64_t id : ids) {
    auto head = conn_->Exec(
        "SELECT v.serial, d.fw_major, d.fw_minor, d.fw_patch, d.info, d.comment_reply, d.type, d.store_mode, "
        "d.date_time, d.comment, d.sub_count, d.value_count FROM dataset d JOIN device v ON v.id = d.device_id "
        "WHERE d.id = $1",
        {Number(id)});
    if (!head) return Failed(head.error());
    // An id that no longer exists is skipped, not treated as an error.
    if (head->Count() == 0) continue;
    ReceivedDataset d;
    d.serialNumber = head->Text(0, 0);
    d.major = static_cast<int>(head->Int(0, 1));
    d.minor = static_cast<int>(head->Int(0, 2));
    d.patch = static_cast<int>(head->Int(0, 3));
    d.info = head->Text(0, 4);
    // The column comment_reply goes into `comment`, and the column comment goes into
    // `commentText`, as KeepInTransaction stored them.
    d.comment = head->Text(0, 5);
    d.type = static_cast<int>(head->Int(0, 6));
    d.storeMode = head->Text(0, 7);
    d.dateTime = RealOf(head->Text(0, 8));
    d.commentText = head->Text(0, 9);
    d.subCount = static_cast<int>(head->Int(0, 10));
    d.valueCount = static_cast<std::size_t>(head->Int(0, 11));
    // Records come back in idx order, which is the order KeepInTransaction gave them when it wrote
    // index k.
    auto records = conn_->Exec("SELECT text FROM record WHERE dataset_id = $1 ORDER BY idx", {Number(id)});
    if (!records) return Failed(records.error());
    d.records.reserve(static_cast<std::size_t>(records->Count()));
    for (int i = 0; i < records->Count(); ++i) d.records.push_back(records->Text(i, 0));
    out.push_back(std::move(d));
  }
  if (auto committed = tx.Commit(); !committed) return Failed(committed.error());
  return Ok();
}

// Returns the dataset ids of one readout, ordered by the position each was linked at. A closed
// store or a failed query gives an empty list, which looks the same as a readout with no datasets.
std::vector<std::int64_t> PgStore::ReadoutDatasets(std::int64_t readoutId) {
  std::vector<std::int64_t> ids;
  if (!Readable()) return ids;
  auto rows = conn_->Exec("SELECT dataset_id FROM readout_dataset WHERE readout_id = $1 ORDER BY position",
                          {Number(readoutId)});
  if (!rows) return ids;
  for (int i = 0; i < rows->Count(); ++i) ids.push_back(rows->Int(i, 0));
  return ids;
}

// Lists every readout, oldest id first, with its device's serial, type and ident. `kept` is the
// count of datasets currently linked to the readout.
Result<std::vector<ArchiveReadout>> PgStore::Readouts() {
  if (!Readable()) return NotWritable();
  auto rows = conn_->Exec(
      "SELECT r.id, r.uid, v.serial, v.device_type, v.device_ident, r.time, r.program_version, r.firmware, r.origin, "
      "r.calibration_date, r.project, r.site, r.note, "
      "(SELECT COUNT(*) FROM readout_dataset WHERE readout_id = r.id) "
      "FROM readout r JOIN device v ON v.id = r.device_id ORDER BY r.id");
  if (!rows) return Failed(rows.error());
  std::vector<ArchiveReadout> out;
  for (int i = 0; i < rows->Count(); ++i) {
    ArchiveReadout r;
    r.id = rows->Int(i, 0);
    r.uid = rows->Text(i, 1);
    r.serialNumber = rows->Text(i, 2);
    r.deviceType = rows->Text(i, 3);
    r.deviceId = rows->Text(i, 4);
    r.time = rows->Text(i, 5);
    r.programVersion = rows->Text(i, 6);
    r.firmware = rows->Text(i, 7);
    r.origin = rows->Text(i, 8);
    r.calibrationDate = rows->Text(i, 9);
    r.project = rows->Text(i, 10);
    r.site = rows->Text(i, 11);
    r.note = rows->Text(i, 12);
    r.kept = static_cast<int>(rows->Int(i, 13));
    out.push_back(std::move(r));
  }
  return out;
}

std::int64_t PgStore::LastReadout() {
  if (!Readable()) return 0;
  // COALESCE turns an empty readout table into 0, and a failed query also returns 0, so 0 means no
  // readout is known.
  auto rows = conn_->Exec("SELECT COALESCE(MAX(id), 0) FROM readout");
  return rows ? rows->Int(0, 0) : 0;
}

// A dataset can belong to several readouts. The LEFT JOINs keep a dataset with none, and "ORDER BY
// r.id DESC NULLS LAST LIMIT 1" takes the newest readout's firmware and calibration date. With no
// readout, those two fields are empty strings.
DeviceInfo PgStore::DeviceOf(std::int64_t datasetId) {
  DeviceInfo device;
  if (!Readable()) return device;
  auto rows = conn_->Exec(
      "SELECT v.serial, v.device_type, v.device_ident, COALESCE(r.firmware, ''), COALESCE(r.calibration_date, '') "
      "FROM dataset d JOIN device v ON v.id = d.device_id "
      "LEFT JOIN readout_dataset rd ON rd.dataset_id = d.id LEFT JOIN readout r ON r.id = rd.readout_id "
      "WHERE d.id = $1 ORDER BY r.id DESC NULLS LAST LIMIT 1",
      {Number(datasetId)});
  if (!rows || rows->Count() == 0) return device;
  device.serialNumber = rows->Text(0, 0);
  device.deviceType = rows->Text(0, 1);
  device.deviceId = rows->Text(0, 2);
  device.firmwareVersion = rows->Text(0, 3);
  device.calibrationDateText = rows->Text(0, 4);
  return device;
}

// The result is a list of problems: empty when readable, or the stored reason it cannot be read.
std::vector<std::string> PgStore::CheckStorage() {
  // The server keeps its own pages sound; what is left to check is every record, which the
  // archive parses again.
  if (!Readable()) return {message_};
  return {};
}

// Adds the byte lengths of all record texts to those of each dataset's info and comment_reply.
// COALESCE gives 0 for empty tables, and a failure also returns 0.
std::int64_t PgStore::RecordBytes() {
  if (!Readable()) return 0;
  auto rows = conn_->Exec(
      "SELECT (SELECT COALESCE(SUM(octet_length(text)), 0) FROM record) + "
      "(SELECT COALESCE(SUM(octet_length(info) + octet_length(comment_reply)), 0) FROM dataset)");
  return rows ? rows->Int(0, 0) : 0;
}

// Stores one configuration blob for a device and returns its new id, or 0 on failure with message_
// set. The device upsert and the insert share one transaction, so a failed insert also leaves no
// new device row.
std::int64_t PgStore::KeepConfiguration(const KeptConfiguration& entry, const std::string& bytes) {
  if (!Writable()) {
    message_ = NotWritable().message;
    return 0;
  }
  const auto fail = [this](const Error& error) {
    Failed(error);
    return std::int64_t{0};
  };
  pg::Transaction tx(*conn_);
  if (auto begun = tx.Begin(); !begun) return fail(begun.error());
  ArchiveReadout who;
  who.serialNumber = entry.serialNumber;
  const auto device = DeviceIdFor(who);
  if (!device) return fail(device.error());
  // The parameters must line up with the SQL: $1 is the device, $2 the time (now when blank), $3
  // the direction key and $4 the bytes. The counts fill $5 to $10, and the uid (a new one when
  // blank) is the last parameter.
  std::vector<Param> params{Number(*device), entry.time.empty() ? ArchiveUtcNowText() : entry.time,
                            std::string(ConfigDirectionKey(entry.direction)), pg::Connection::ByteaParam(bytes)};
  for (int count : entry.counts) params.push_back(Number(count));
  params.push_back(entry.uid.empty() ? NewArchiveUid() : entry.uid);
  auto made = conn_->Exec(
      "INSERT INTO configuration(device_id, time, direction, bytes, antennas, cables, standards, service_tables, "
      "cell_name_tables, setups, uid) VALUES($1, $2, $3, $4::bytea, $5, $6, $7, $8, $9, $10, $11) RETURNING id",
      params);
  if (!made) return fail(made.error());
  if (auto committed = tx.Commit(); !committed) return fail(committed.error());
  // The id comes from the INSERT's RETURNING row, which is still held after the commit.
  return made->Int(0, 0);
}

// An empty serial matches every device, because "$1 = ''" is then true. Rows come newest first,
// and size is the stored blob's byte length, taken without fetching the blob.
Result<std::vector<KeptConfiguration>> PgStore::ConfigurationHistory(const std::string& serialNumber) {
  if (!Readable()) return NotWritable();
  auto rows = conn_->Exec(
      "SELECT c.id, d.serial, c.time, c.direction, octet_length(c.bytes), c.antennas, c.cables, c.standards, "
      "c.service_tables, c.cell_name_tables, c.setups, COALESCE(c.uid, '') FROM configuration c "
      "JOIN device d ON d.id = c.device_id WHERE $1 = '' OR d.serial = $1 ORDER BY c.id DESC",
      {serialNumber});
  if (!rows) return Failed(rows.error());
  std::vector<KeptConfiguration> out;
  for (int i = 0; i < rows->Count(); ++i) {
    KeptConfiguration k;
    k.id = rows->Int(i, 0);
    k.serialNumber = rows->Text(i, 1);
    k.time = rows->Text(i, 2);
    k.direction = ConfigDirectionOfKey(rows->Text(i, 3));
    k.size = rows->Int(i, 4);
    // The six counts are read from columns 5 to 10, in the order antennas, cables, standards,
    // service_tables, cell_name_tables, setups.
    for (int c = 0; c < 6; ++c) k.counts[static_cast<std::size_t>(c)] = static_cast<int>(rows->Int(i, 5 + c));
    k.uid = rows->Text(i, 11);
    out.push_back(std::move(k));
  }
  return out;
}

// Returns false when the store cannot be read, the query fails or no configuration has this id.
// Otherwise it fills `bytes` and, when `info` is given, the details from the same row.
bool PgStore::FetchConfiguration(std::int64_t id, std::string& bytes, KeptConfiguration* info) {
  if (!Readable()) return false;
  auto rows = conn_->Exec(
      "SELECT c.bytes, d.serial, c.time, c.direction, c.antennas, c.cables, c.standards, c.service_tables, "
      "c.cell_name_tables, c.setups FROM configuration c JOIN device d ON d.id = c.device_id WHERE c.id = $1",
      {Number(id)});
  if (!rows || rows->Count() == 0) return false;
  bytes = rows->Bytes(0, 0);
  if (info) {
    info->id = id;
    info->serialNumber = rows->Text(0, 1);
    info->time = rows->Text(0, 2);
    info->direction = ConfigDirectionOfKey(rows->Text(0, 3));
    // The size is taken from the fetched bytes, not from a separate octet_length query.
    info->size = static_cast<std::int64_t>(bytes.size());
    for (int c = 0; c < 6; ++c) info->counts[static_cast<std::size_t>(c)] = static_cast<int>(rows->Int(0, 4 + c));
  }
  return true;
}

}  // namespace zep
