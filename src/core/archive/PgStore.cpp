/*
 * Opens the team archive on a PostgreSQL server, checks or creates its schema, and writes readouts
 * and datasets into it. Open connects and hands over to Prepare, which sets state_; every write
 * method then requires the Writable state. Keep and KeepReadout each open one transaction and call
 * KeepInTransaction per dataset. That call upserts the device, creates the readout row on first
 * use, finds or inserts the dataset by device and digest, and links it at the next position.
 * Failures go through Failed, which keeps message_ and lastCause_ for Message and LastErrorText.
 */
#include "archive/PgStore.h"

#include "app/Strings.h"
#include "app/Version.h"
#include "archive/ArchiveSchema.h"
#include "archive/ArchiveStrings.h"
#include "archive/PgParams.h"
#include "archive/TeamArchiveStrings.h"

namespace zep {

namespace {

using pg::Number;
using pg::Param;
using pg::Real;

Param Text(std::string_view text) { return std::string(text); }

// The digest as bytea.
Param DigestParam(const DatasetDigest& digest) {
  // The digest's raw bytes are sent as a bytea parameter, so the lookup and the unique key compare
  // bytes exactly.
  return pg::Connection::ByteaParam(
      std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
}

}  // namespace

bool PgStore::Readable() const { return IsReadable(state_); }

// Records the message and cause for later queries, then returns the same error so callers can
// write "return Failed(…)".
Error PgStore::Failed(const Error& error) {
  message_ = error.message;
  lastCause_ = error.cause;
  return error;
}

// Prefers the reason Open or Prepare stored in message_, and falls back to the generic read-only
// text naming the location.
Error PgStore::NotWritable() const {
  return Fail(message_.empty() ? Substitute(LoadString(text::kArchiveReadOnly), {display_}) : message_);
}

bool PgStore::Open(const std::string& location, bool write, int connectTimeoutS) {
  // display_ is set and state_ reset before connecting, so a failed connection leaves the store
  // Failed with a message that names the location.
  display_ = pg::DisplayName(location);
  message_.clear();
  state_ = ArchiveState::Failed;
  auto conn = pg::Connection::Open(location, connectTimeoutS);
  if (!conn) {
    Failed(conn.error());
    return false;
  }
  conn_.emplace(std::move(*conn));
  return Prepare(write);
}

// Finds our table and version; makes the archive in an empty database and migrates an older one
// when writing, all under one lock so that two programs starting at once do it once.
bool PgStore::Prepare(bool write) {
  const auto refuse = [this](const Error& error) {
    Failed(error);
    state_ = ArchiveState::Failed;
    return false;
  };
  pg::Transaction tx(*conn_);
  if (auto begun = tx.Begin(); !begun) return refuse(begun.error());
  // Serialises the creation and migration of the archive among all its users.
  if (write) {
    // The lock is held until this transaction ends, so a second program blocks here until the
    // first has created or migrated the schema. It then sees the new version instead of repeating
    // the work. Readers take no lock because they change nothing.
    if (auto locked = conn_->Exec("SELECT pg_advisory_xact_lock(hashtext('zeptools_archive'))"); !locked)
      return refuse(locked.error());
  }
  auto ours = conn_->Exec("SELECT to_regclass('zeptools_archive') IS NOT NULL, "
                          "(SELECT COUNT(*) FROM pg_tables WHERE schemaname = current_schema())");
  if (!ours) return refuse(ours.error());
  std::int64_t version = 0;
  // PostgreSQL sends a boolean as the text "t" or "f".
  if (ours->Text(0, 0) == "t") {
    auto v = conn_->Exec("SELECT MAX(schema_version) FROM zeptools_archive");
    if (!v) return refuse(v.error());
    // An existing version table with no row has a NULL MAX, and that counts as version 0, so the
    // full schema is built.
    version = v->IsNull(0, 0) ? 0 : v->Int(0, 0);
  } else if (ours->Int(0, 1) != 0) {
    // Another program's tables: never written.
    state_ = ArchiveState::Foreign;
    message_ = Substitute(LoadString(text::kPgForeign), {display_});
    return false;
  } else if (!write) {
    state_ = ArchiveState::Failed;
    message_ = Substitute(LoadString(text::kArchiveNoFile), {display_});
    return false;
  }
  // An archive from a newer program is opened for reading only, whether or not writing was asked
  // for, and nothing is written to it.
  if (version > kArchiveSchemaVersion) {
    state_ = ArchiveState::ReadOnlyNewer;
    message_ = Substitute(LoadString(text::kArchiveNewer), {display_});
    return true;
  }
  if (!write) {
    // A reader cannot migrate, so an older archive can only be opened when a writer has updated it
    // first.
    if (version < kArchiveSchemaVersion) {
      state_ = ArchiveState::Failed;
      message_ = Substitute(LoadString(text::kArchiveReadOnly), {display_});
      return false;
    }
    state_ = ArchiveState::ReadOnly;
    return true;
  }
  if (version == 0) {
    if (auto made = conn_->Exec("CREATE TABLE IF NOT EXISTS zeptools_archive(schema_version INTEGER NOT NULL)"); !made)
      return refuse(made.error());
  }
  // Entry v of kArchiveSchema takes the archive from version v to v+1. For example, an archive at
  // version 2 with a current version of 4 runs entries 2 and 3.
  for (std::int64_t v = version; v < kArchiveSchemaVersion; ++v)
    if (auto step = conn_->RunScript(kArchiveSchema[v].postgres); !step) return refuse(step.error());
  // The version table is emptied before the new stamp is written, so it always holds exactly one
  // row.
  if (version != kArchiveSchemaVersion) {
    if (auto cleared = conn_->Exec("DELETE FROM zeptools_archive"); !cleared) return refuse(cleared.error());
    if (auto stamped = conn_->Exec("INSERT INTO zeptools_archive(schema_version) VALUES($1)", {Number(kArchiveSchemaVersion)});
        !stamped)
      return refuse(stamped.error());
  }
  if (auto committed = tx.Commit(); !committed) return refuse(committed.error());
  // state_ becomes Writable only after the commit succeeds.
  state_ = ArchiveState::Writable;
  return true;
}

Status PgStore::CheckBeforeWriting() {
  if (!Writable()) return NotWritable();
  return Ok();
}

// Inserts the device or, when its serial is already known, updates it; either way RETURNING gives
// the device's id. An empty type or ident never overwrites a known one. For example, a second call
// with type "" keeps the stored type.
Result<std::int64_t> PgStore::DeviceIdFor(const ArchiveReadout& r) {
  auto rows = conn_->Exec(
      "INSERT INTO device(serial, device_type, device_ident) VALUES($1, $2, $3) "
      "ON CONFLICT(serial) DO UPDATE SET "
      "device_type = CASE WHEN EXCLUDED.device_type <> '' THEN EXCLUDED.device_type ELSE device.device_type END, "
      "device_ident = CASE WHEN EXCLUDED.device_ident <> '' THEN EXCLUDED.device_ident ELSE device.device_ident END "
      "RETURNING id",
      {Text(r.serialNumber), Text(r.deviceType), Text(r.deviceId)});
  if (!rows) return rows.error();
  return rows->Int(0, 0);
}

// Works on a copy of the readout, so the caller's id, uid and kept change only after a successful
// commit. It returns the dataset id, or 0 with message_ set.
std::int64_t PgStore::Keep(ArchiveReadout& readout, const ReceivedDataset& d, const DatasetDigest& digest) {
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
  ArchiveReadout next = readout;
  const auto id = KeepInTransaction(next, d, digest);
  // KeepInTransaction has already recorded the error through Failed.
  if (!id) return 0;
  if (auto committed = tx.Commit(); !committed) return fail(committed.error());
  readout = next;
  return *id;
}

// Keeps all datasets in one transaction. It stops at the shorter of the two lists, and on any
// failure keeps none of them and leaves `readout` unchanged.
Status PgStore::KeepReadout(ArchiveReadout& readout, const std::vector<ReceivedDataset>& datasets,
                            const std::vector<DatasetDigest>& digests) {
  if (!Writable()) return NotWritable();
  pg::Transaction tx(*conn_);
  if (auto begun = tx.Begin(); !begun) return Failed(begun.error());
  ArchiveReadout next = readout;
  for (std::size_t k = 0; k < datasets.size() && k < digests.size(); ++k)
    if (auto kept = KeepInTransaction(next, datasets[k], digests[k]); !kept) return kept.error();
  if (auto committed = tx.Commit(); !committed) return Failed(committed.error());
  readout = next;
  return Ok();
}

// Requires an open transaction. It returns the dataset's id, which is either an existing row with
// the same digest for this device or a new one. It also updates readout.id, uid and kept for the
// next call.
Result<std::int64_t> PgStore::KeepInTransaction(ArchiveReadout& readout, const ReceivedDataset& d,
                                                const DatasetDigest& digest) {
  ArchiveReadout who = readout;
  // A readout without a serial takes the serial carried by the dataset itself.
  if (who.serialNumber.empty()) who.serialNumber = d.serialNumber;
  const auto device = DeviceIdFor(who);
  if (!device) return Failed(device.error());
  std::int64_t readoutId = readout.id;
  // A readout id of 0 means this is its first dataset, so the readout row is created here. The new
  // uid is written back into the caller's copy.
  if (readoutId == 0) {
    if (readout.uid.empty()) readout.uid = NewArchiveUid();
    auto made = conn_->Exec(
        "INSERT INTO readout(device_id, time, program_version, firmware, origin, calibration_date, uid, project, "
        "site, note) VALUES($1, $2, $3, $4, $5, $6, $7, $8, $9, $10) RETURNING id",
        {Number(*device), Text(who.time.empty() ? ArchiveUtcNowText() : who.time),
         Text(who.programVersion.empty() ? ProgramVersionText() : who.programVersion), Text(who.firmware),
         Text(who.origin), Text(who.calibrationDate), Text(readout.uid), Text(who.project), Text(who.site),
         Text(who.note)});
    if (!made) return Failed(made.error());
    readoutId = made->Int(0, 0);
    if (!who.firmware.empty()) {
      // Each firmware version is listed once per device, and a repeat is ignored.
      if (auto f = conn_->Exec("INSERT INTO device_firmware(device_id, version) VALUES($1, $2) ON CONFLICT DO NOTHING",
                               {Number(*device), Text(who.firmware)});
          !f)
        return Failed(f.error());
    }
  }
  // Returns 0 when this device has no dataset with the digest.
  const auto findDataset = [&]() -> Result<std::int64_t> {
    auto found = conn_->Exec("SELECT id FROM dataset WHERE device_id = $1 AND digest = $2::bytea",
                             {Number(*device), DigestParam(digest)});
    if (!found) return found.error();
    return found->Count() == 1 ? found->Int(0, 0) : 0;
  };
  // Looked up first, so that a dataset read again takes no id; another program may keep the same
  // dataset at the same moment: the unique key decides, and the one that waited finds the other's row.
  auto known = findDataset();
  if (!known) return Failed(known.error());
  std::int64_t datasetId = *known;
  if (datasetId == 0) {
    // When another transaction commits the same device and digest first, DO NOTHING returns no
    // row. That case goes to the branch that looks the row up again.
    auto inserted = conn_->Exec(
        "INSERT INTO dataset(device_id, digest, fw_major, fw_minor, fw_patch, info, comment_reply, type, store_mode, "
        "date_time, comment, sub_count, value_count) VALUES($1, $2::bytea, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, "
        "$13) ON CONFLICT(device_id, digest) DO NOTHING RETURNING id",
        {Number(*device), DigestParam(digest), Number(d.major), Number(d.minor), Number(d.patch), Text(d.info),
         Text(d.comment), Number(d.type), Text(d.storeMode), Real(d.dateTime), Text(d.commentText), Number(d.subCount),
         Number(static_cast<std::int64_t>(d.valueCount))});
    if (!inserted) return Failed(inserted.error());
    if (inserted->Count() == 1) {
      datasetId = inserted->Int(0, 0);
      // Records are written only for a newly inserted dataset, with idx equal to their index,
      // which Fetch uses to restore their order.
      for (std::size_t k = 0; k < d.records.size(); ++k) {
        if (auto r = conn_->Exec("INSERT INTO record(dataset_id, idx, text) VALUES($1, $2, $3)",
                                 {Number(datasetId), Number(static_cast<std::int64_t>(k)), Text(d.records[k])});
            !r)
          return Failed(r.error());
      }
    } else {
      auto other = findDataset();
      if (!other) return Failed(other.error());
      datasetId = *other;
      // Neither the insert nor the second lookup found the row.
      if (datasetId == 0) return Failed(Fail(Substitute(LoadString(text::kPgFailed), {display_, "dataset"})));
    }
  }
  // The position is the count of datasets this readout has kept so far. For example, with kept = 3
  // the link gets position 3 and kept becomes 4. A dataset linked to the same readout again is
  // ignored by DO NOTHING, but kept still counts up.
  if (auto link = conn_->Exec(
          "INSERT INTO readout_dataset(readout_id, dataset_id, position) VALUES($1, $2, $3) ON CONFLICT DO NOTHING",
          {Number(readoutId), Number(datasetId), Number(readout.kept)});
      !link)
    return Failed(link.error());
  readout.id = readoutId;
  ++readout.kept;
  return datasetId;
}

Result<bool> PgStore::TagReadout(std::int64_t readoutId, const ReadoutTags& tags) {
  if (!Writable()) return NotWritable();
  auto rows = conn_->Exec(
      "UPDATE readout SET project = COALESCE($2, project), site = COALESCE($3, site), note = COALESCE($4, note) "
      "WHERE id = $1",
      {Number(readoutId), tags.project, tags.site, tags.note});
  if (!rows) return Failed(rows.error());
  return rows->Affected() > 0;
}

// Deletes the given datasets in one transaction and returns how many rows were really deleted, so
// unknown ids add 0. Readouts left without any linked dataset are then removed too.
Result<int> PgStore::Delete(const std::vector<std::int64_t>& ids) {
  if (!Writable()) return NotWritable();
  pg::Transaction tx(*conn_);
  if (auto begun = tx.Begin(); !begun) return Failed(begun.error());
  std::int64_t deleted = 0;
  for (const std::int64_t id : ids) {
    auto rows = conn_->Exec("DELETE FROM dataset WHERE id = $1", {Number(id)});
    if (!rows) return Failed(rows.error());
    deleted += rows->Affected();
  }
  if (auto orphans = conn_->Exec("DELETE FROM readout r WHERE NOT EXISTS "
                                 "(SELECT 1 FROM readout_dataset rd WHERE rd.readout_id = r.id)");
      !orphans)
    return Failed(orphans.error());
  if (auto committed = tx.Commit(); !committed) return Failed(committed.error());
  return static_cast<int>(deleted);
}

}  // namespace zep
