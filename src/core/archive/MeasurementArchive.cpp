#include "archive/MeasurementArchive.h"

#include <sodium.h>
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
#include "archive/ArchiveStrings.h"
#include "base/OleDate.h"
#include "base/TextHelpers.h"
#include "datalog/DatasetSettingTable.h"
#include "datalog/DatasetTree.h"

namespace zep {

namespace {

constexpr char kSettingsSection[] = "Archive";
constexpr char kKeepSetting[] = "Keep Readouts";
constexpr char kFileSetting[] = "Archive File";
constexpr int kPageSizeBytes = 16384;

std::string& PathOverride() {
  static std::string path;
  return path;
}

// Each step takes the schema from the version before it to its own; never edit a step once released.
constexpr const char* kMigrations[] = {
    // 1
    R"(
CREATE TABLE device(
  id INTEGER PRIMARY KEY,
  serial TEXT NOT NULL UNIQUE,
  device_type TEXT NOT NULL DEFAULT '',
  device_ident TEXT NOT NULL DEFAULT '');
CREATE TABLE readout(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  device_id INTEGER NOT NULL REFERENCES device(id),
  time TEXT NOT NULL,
  program_version TEXT NOT NULL,
  firmware TEXT NOT NULL DEFAULT '',
  origin TEXT NOT NULL DEFAULT 'device');
CREATE TABLE dataset(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  device_id INTEGER NOT NULL REFERENCES device(id),
  digest BLOB NOT NULL,
  fw_major INTEGER NOT NULL,
  fw_minor INTEGER NOT NULL,
  fw_patch INTEGER NOT NULL,
  info TEXT NOT NULL,
  comment_reply TEXT NOT NULL DEFAULT '',
  type INTEGER NOT NULL,
  store_mode TEXT NOT NULL,
  date_time REAL NOT NULL,
  comment TEXT NOT NULL,
  sub_count INTEGER NOT NULL,
  value_count INTEGER NOT NULL,
  UNIQUE(device_id, digest));
CREATE TABLE record(
  id INTEGER PRIMARY KEY,
  dataset_id INTEGER NOT NULL REFERENCES dataset(id) ON DELETE CASCADE,
  idx INTEGER NOT NULL,
  text TEXT NOT NULL);
CREATE UNIQUE INDEX record_of_dataset ON record(dataset_id, idx);
CREATE TABLE readout_dataset(
  readout_id INTEGER NOT NULL REFERENCES readout(id) ON DELETE CASCADE,
  dataset_id INTEGER NOT NULL REFERENCES dataset(id) ON DELETE CASCADE,
  position INTEGER NOT NULL,
  PRIMARY KEY(readout_id, dataset_id)) WITHOUT ROWID;
CREATE INDEX readout_of_dataset ON readout_dataset(dataset_id);
)",
    // 2
    R"(
CREATE TABLE device_firmware(
  device_id INTEGER NOT NULL REFERENCES device(id) ON DELETE CASCADE,
  version TEXT NOT NULL,
  PRIMARY KEY(device_id, version)) WITHOUT ROWID;
INSERT OR IGNORE INTO device_firmware(device_id, version)
  SELECT device_id, firmware FROM readout WHERE firmware <> '';
CREATE INDEX dataset_by_time ON dataset(date_time);
)",
    // 3
    R"(
CREATE TABLE configuration(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  device_id INTEGER NOT NULL REFERENCES device(id),
  time TEXT NOT NULL,
  direction TEXT NOT NULL,
  bytes BLOB NOT NULL,
  antennas INTEGER NOT NULL,
  cables INTEGER NOT NULL,
  standards INTEGER NOT NULL,
  service_tables INTEGER NOT NULL,
  cell_name_tables INTEGER NOT NULL,
  setups INTEGER NOT NULL);
CREATE INDEX configuration_of_device ON configuration(device_id, id);
)",
    // 4
    R"(
ALTER TABLE readout ADD COLUMN calibration_date TEXT NOT NULL DEFAULT '';
)",
};
static_assert(std::size(kMigrations) == kArchiveSchemaVersion);

}  // namespace

std::string ArchiveUtcNowText() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

namespace {

std::string UtcNowText() { return ArchiveUtcNowText(); }

std::array<unsigned char, 32> DigestOf(const ReceivedDataset& d) {
  static const bool ready = sodium_init() >= 0;
  (void)ready;
  crypto_generichash_state st;
  crypto_generichash_init(&st, nullptr, 0, 32);
  auto part = [&st](const std::string& s) {
    const std::uint64_t n = s.size();
    unsigned char len[8];
    for (int i = 0; i < 8; ++i) len[i] = static_cast<unsigned char>(n >> (8 * i));
    crypto_generichash_update(&st, len, sizeof len);
    crypto_generichash_update(&st, reinterpret_cast<const unsigned char*>(s.data()), s.size());
  };
  part(d.info);
  part(d.comment);
  for (const auto& r : d.records) part(r);
  std::array<unsigned char, 32> out{};
  crypto_generichash_final(&st, out.data(), out.size());
  return out;
}

// The header of an SQLite file: its magic text, user version and application id, read without
// letting SQLite near a file that may not be ours.
struct FileHeader {
  bool sqlite = false;
  std::int32_t applicationId = 0;
};

std::optional<FileHeader> ReadHeader(const std::string& path, std::uintmax_t size) {
  FileHeader h;
  if (size < 100) return h;
  std::ifstream in(path, std::ios::binary);
  unsigned char b[100];
  if (!in.read(reinterpret_cast<char*>(b), sizeof b)) return std::nullopt;
  h.sqlite = std::memcmp(b, "SQLite format 3", 16) == 0;
  h.applicationId = static_cast<std::int32_t>((std::uint32_t(b[68]) << 24) | (std::uint32_t(b[69]) << 16) |
                                              (std::uint32_t(b[70]) << 8) | std::uint32_t(b[71]));
  return h;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

int TypeCodeOf(std::string_view word) {
  static const std::pair<const char*, int> kTypes[] = {
      {"spec", dstype::kSpec}, {"tab", dstype::kTab}, {"list", dstype::kList}, {"val", dstype::kVal}, {"utab", dstype::kUtab}};
  const std::string w = Lower(word);
  for (const auto& [name, code] : kTypes)
    if (w == name) return code;
  return 0;
}

}  // namespace

std::string DatasetTypeName(int code) {
  switch (code) {
    case dstype::kSpec: return "SPEC";
    case dstype::kTab: return "TAB";
    case dstype::kList: return "LIST";
    case dstype::kVal: return "VAL";
    case dstype::kUtab: return "UTAB";
    default: return {};
  }
}

std::optional<double> ParseArchiveDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int y = 0, m = 0, d = 0;
  auto num = [&text](std::size_t at, std::size_t n, int& v) {
    return std::from_chars(text.data() + at, text.data() + at + n, v).ptr == text.data() + at + n;
  };
  if (!num(0, 4, y) || !num(5, 2, m) || !num(8, 2, d)) return std::nullopt;
  DateTimeParts p;
  p.year = y;
  p.month = m;
  p.day = d;
  const OleDate date = OleDate::FromParts(p);
  if (!date.IsValid()) return std::nullopt;
  return date.days();
}

ArchiveFilter ParseArchiveFilter(std::string_view text) {
  ArchiveFilter f;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    std::size_t j = i;
    while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j]))) ++j;
    const std::string_view word = text.substr(i, j - i);
    i = j;
    if (word.empty()) continue;
    if (const int code = TypeCodeOf(word)) {
      f.typeMask |= code;
      continue;
    }
    if (word.substr(0, 7) == "serial:" && word.size() > 7) {
      f.serialNumber = std::string(word.substr(7));
      continue;
    }
    if (const auto range = word.find(".."); range != std::string_view::npos) {
      const auto from = ParseArchiveDate(word.substr(0, range));
      const auto to = ParseArchiveDate(word.substr(range + 2));
      if ((from || range == 0) && (to || range + 2 == word.size()) && (from || to)) {
        if (from) f.since = *from;
        if (to) f.until = *to + 1;
        continue;
      }
    }
    if (const auto day = ParseArchiveDate(word)) {
      f.since = *day;
      f.until = *day + 1;
      continue;
    }
    f.words.emplace_back(word);
  }
  return f;
}

bool ParseArchiveIds(std::string_view text, std::vector<std::int64_t>& ids, bool& all) {
  ids.clear();
  all = text == "all";
  if (all) return true;
  std::vector<NumberRange> items;
  std::string_view bad;
  if (!ParseNumberRanges(text, items, bad)) return false;
  constexpr std::uint64_t kMaxId = std::numeric_limits<std::int64_t>::max();
  for (const NumberRange& r : items) {
    if (r.first < 1 || r.last < r.first || r.last > kMaxId || r.last - r.first > 10'000'000) return false;
    for (std::uint64_t k = r.first; k <= r.last; ++k) ids.push_back(static_cast<std::int64_t>(k));
  }
  return true;
}

MeasurementArchive::~MeasurementArchive() { Close(); }

void MeasurementArchive::Close() {
  db_.Close();
  state_ = ArchiveState::Closed;
}

bool MeasurementArchive::Readable() const {
  return state_ == ArchiveState::Writable || state_ == ArchiveState::ReadOnly || state_ == ArchiveState::ReadOnlyNewer;
}

void MeasurementArchive::FailWith(const std::string& message) {
  db_.Close();
  state_ = ArchiveState::Failed;
  message_ = message;
}

bool MeasurementArchive::Open(const std::string& path, Access access) {
  Close();
  path_ = path;
  message_.clear();
  namespace fs = std::filesystem;
  std::error_code ec;
  const bool exists = fs::exists(path, ec);
  if (!exists) {
    if (access == Access::Read) {
      FailWith(Substitute(LoadString(text::kArchiveNoFile), {path}));
      return false;
    }
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (!db_.Open(path, false, true)) {
      FailWith(Substitute(LoadString(text::kArchiveOpenFailed), {path, db_.ErrorText()}));
      return false;
    }
    // The application id goes into the main file before anything else, so that the file is known
    // as ours from its first page on.
    // Records are a few kilobytes: large pages keep them together instead of half-filled overflow pages.
    if (!db_.Exec("PRAGMA page_size = " + std::to_string(kPageSizeBytes)) ||
        !db_.Exec("PRAGMA application_id = " + std::to_string(kArchiveApplicationId)) || !Configure() || !Migrate()) {
      FailWith(Substitute(LoadString(text::kArchiveOpenFailed), {path, db_.ErrorText()}));
      return false;
    }
    state_ = ArchiveState::Writable;
    return true;
  }

  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec || !fs::is_regular_file(path, ec)) {
    state_ = ArchiveState::Foreign;
    message_ = Substitute(LoadString(text::kArchiveForeign), {path});
    return false;
  }
  if (size > 0) {
    const auto header = ReadHeader(path, size);
    if (!header) {
      FailWith(Substitute(LoadString(text::kArchiveOpenFailed), {path, std::strerror(errno)}));
      return false;
    }
    if (!header->sqlite || header->applicationId != kArchiveApplicationId) {
      state_ = ArchiveState::Foreign;
      message_ = Substitute(LoadString(text::kArchiveForeign), {path});
      return false;
    }
  }
  return OpenOurs(access == Access::Read);
}

bool MeasurementArchive::OpenOurs(bool readOnly) {
  const bool writable = !readOnly && ::access(path_.c_str(), W_OK) == 0;
  if (!db_.Open(path_, !writable, false)) {
    FailWith(Substitute(LoadString(text::kArchiveOpenFailed), {path_, db_.ErrorText()}));
    return false;
  }
  const std::int64_t version = db_.QueryInt("PRAGMA user_version");
  if (version < 0) {
    // Our header but pages SQLite cannot read: a damaged file, never written to.
    db_.Close();
    state_ = ArchiveState::Foreign;
    message_ = Substitute(LoadString(text::kArchiveForeign), {path_});
    return false;
  }
  // Our header over tables SQLite cannot read, or without our tables: damaged, never written to.
  const std::int64_t tables = db_.QueryInt(
      "SELECT COUNT(*) FROM sqlite_schema WHERE type = 'table' AND name IN ('device','readout','dataset','record')");
  if (tables < 0 || (version >= 1 && tables != 4)) {
    db_.Close();
    state_ = ArchiveState::Foreign;
    message_ = Substitute(LoadString(text::kArchiveForeign), {path_});
    return false;
  }
  if (version > kArchiveSchemaVersion) {
    db_.Close();
    if (!db_.Open(path_, true, false)) {
      FailWith(Substitute(LoadString(text::kArchiveOpenFailed), {path_, db_.ErrorText()}));
      return false;
    }
    state_ = ArchiveState::ReadOnlyNewer;
    message_ = Substitute(LoadString(text::kArchiveNewer), {path_});
    return true;
  }
  if (!writable) {
    state_ = ArchiveState::ReadOnly;
    return version == kArchiveSchemaVersion || (FailWith(Substitute(LoadString(text::kArchiveReadOnly), {path_})), false);
  }
  if (!Configure() || !Migrate()) {
    const int code = db_.ErrorCode() & 0xff;
    if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB) {
      db_.Close();
      state_ = ArchiveState::Foreign;
      message_ = Substitute(LoadString(text::kArchiveForeign), {path_});
      return false;
    }
    FailWith(Substitute(LoadString(text::kArchiveOpenFailed), {path_, db_.ErrorText()}));
    return false;
  }
  state_ = ArchiveState::Writable;
  return true;
}

bool MeasurementArchive::Configure() {
  // NORMAL in WAL mode loses no committed transaction when the process dies, only on a power cut.
  return db_.Exec("PRAGMA journal_mode = WAL") && db_.Exec("PRAGMA synchronous = NORMAL") &&
         db_.Exec("PRAGMA foreign_keys = ON");
}

bool MeasurementArchive::Migrate() {
  if (db_.QueryInt("PRAGMA user_version") == kArchiveSchemaVersion) return true;
  SqliteTransaction tx(db_);
  if (!tx.Began()) return false;
  // Read again under the write lock: another process may have migrated meanwhile.
  const std::int64_t from = db_.QueryInt("PRAGMA user_version");
  if (from < 0 || from > kArchiveSchemaVersion) return false;
  for (std::int64_t v = from; v < kArchiveSchemaVersion; ++v)
    if (!db_.Exec(kMigrations[v])) return false;
  return db_.Exec("PRAGMA user_version = " + std::to_string(kArchiveSchemaVersion)) && tx.Commit();
}

bool MeasurementArchive::CreateAtVersion(const std::string& path, int version) {
  SqliteDb db;
  if (version < 1 || version > kArchiveSchemaVersion || !db.Open(path, false, true)) return false;
  if (!db.Exec("PRAGMA application_id = " + std::to_string(kArchiveApplicationId))) return false;
  for (int v = 0; v < version; ++v)
    if (!db.Exec(kMigrations[v])) return false;
  return db.Exec("PRAGMA user_version = " + std::to_string(version));
}

void MeasurementArchive::NoteWriteFailure() {
  const int code = db_.ErrorCode() & 0xff;
  if (code == SQLITE_FULL)
    message_ = Substitute(LoadString(text::kArchiveDiskFull), {path_});
  else
    message_ = Substitute(LoadString(text::kArchiveWriteFailed), {path_, db_.ErrorText()});
}

std::int64_t MeasurementArchive::DeviceIdFor(const ArchiveReadout& r) {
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

std::int64_t MeasurementArchive::Keep(ArchiveReadout& readout, const ReceivedDataset& d) {
  if (!Writable()) {
    if (message_.empty()) message_ = Substitute(LoadString(text::kArchiveReadOnly), {path_});
    return 0;
  }
  const auto digest = DigestOf(d);
  SqliteTransaction tx(db_);
  if (!tx.Began()) {
    NoteWriteFailure();
    return 0;
  }
  std::int64_t readoutId = readout.id;
  const auto fail = [this] {
    NoteWriteFailure();
    return std::int64_t{0};
  };
  ArchiveReadout who = readout;
  if (who.serialNumber.empty()) who.serialNumber = d.serialNumber;
  const std::int64_t device = DeviceIdFor(who);
  if (device == 0) return fail();
  if (readoutId == 0) {
    SqliteStmt s(db_,
                 "INSERT INTO readout(device_id, time, program_version, firmware, origin, calibration_date) "
                 "VALUES(?1,?2,?3,?4,?5,?6)");
    s.Bind(1, device).Bind(2, UtcNowText()).Bind(3, ProgramVersionText()).Bind(4, who.firmware).Bind(5, who.origin);
    s.Bind(6, who.calibrationDate);
    s.Step();
    if (s.Failed()) return fail();
    readoutId = db_.LastInsertId();
    if (!who.firmware.empty()) {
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
      r.Bind(1, datasetId).Bind(2, static_cast<std::int64_t>(k)).Bind(3, d.records[k]);
      r.Step();
      if (r.Failed()) return fail();
    }
  }
  SqliteStmt link(db_, "INSERT OR IGNORE INTO readout_dataset(readout_id, dataset_id, position) VALUES(?1,?2,?3)");
  link.Bind(1, readoutId).Bind(2, datasetId).Bind(3, std::int64_t{readout.kept});
  link.Step();
  if (link.Failed() || !tx.Commit()) return fail();
  readout.id = readoutId;
  ++readout.kept;
  return datasetId;
}

std::vector<ArchivedDataset> MeasurementArchive::List(const ArchiveFilter& f) {
  std::vector<ArchivedDataset> rows;
  if (!Readable()) return rows;
  std::string sql =
      "SELECT d.id, v.serial, d.type, d.store_mode, d.date_time, d.comment, d.sub_count, d.value_count, "
      "(SELECT MIN(readout_id) FROM readout_dataset WHERE dataset_id = d.id) "
      "FROM dataset d JOIN device v ON v.id = d.device_id WHERE 1";
  int n = 0;
  std::vector<std::pair<int, std::string>> texts;
  std::vector<std::pair<int, double>> reals;
  std::vector<std::pair<int, std::int64_t>> ints;
  for (const auto& w : f.words) {
    std::string k(1, '?');
    k += std::to_string(++n);
    sql += " AND (d.comment LIKE " + k + " ESCAPE '\\' OR v.serial LIKE " + k + " ESCAPE '\\')";
    std::string pattern = "%";
    for (char c : w) {
      if (c == '%' || c == '_' || c == '\\') pattern += '\\';
      pattern += c;
    }
    pattern += '%';
    texts.emplace_back(n, pattern);
  }
  if (!f.serialNumber.empty()) {
    sql += " AND v.serial = ?" + std::to_string(++n);
    texts.emplace_back(n, f.serialNumber);
  }
  if (f.typeMask) {
    sql += " AND (d.type & ?" + std::to_string(++n) + ") <> 0";
    ints.emplace_back(n, f.typeMask);
  }
  if (f.since) {
    sql += " AND d.date_time >= ?" + std::to_string(++n);
    reals.emplace_back(n, *f.since);
  }
  if (f.until) {
    sql += " AND d.date_time < ?" + std::to_string(++n);
    reals.emplace_back(n, *f.until);
  }
  if (f.readoutId) {
    sql += " AND d.id IN (SELECT dataset_id FROM readout_dataset WHERE readout_id = ?" + std::to_string(++n) + ")";
    ints.emplace_back(n, f.readoutId);
  }
  sql += " ORDER BY d.id";
  SqliteStmt s(db_, sql);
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
  return rows;
}

std::vector<std::int64_t> MeasurementArchive::AllIds() {
  std::vector<std::int64_t> ids;
  SqliteStmt s(db_, "SELECT id FROM dataset ORDER BY id");
  while (s.Step()) ids.push_back(s.Int(0));
  return ids;
}

std::vector<std::int64_t> MeasurementArchive::ReadoutDatasets(std::int64_t readoutId) {
  std::vector<std::int64_t> ids;
  SqliteStmt s(db_, "SELECT dataset_id FROM readout_dataset WHERE readout_id = ?1 ORDER BY position");
  s.Bind(1, readoutId);
  while (s.Step()) ids.push_back(s.Int(0));
  return ids;
}

std::int64_t MeasurementArchive::LastReadout() { return db_.QueryInt("SELECT MAX(id) FROM readout", 0); }

bool MeasurementArchive::Fetch(const std::vector<std::int64_t>& ids, std::vector<ReceivedDataset>& out) {
  if (!Readable()) return false;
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
    rec.Reset();
    rec.Bind(1, id);
    while (rec.Step()) d.records.push_back(rec.Text(0));
    out.push_back(std::move(d));
  }
  const bool ok = !head.Failed() && !rec.Failed();
  db_.Exec("COMMIT");
  return ok;
}

bool MeasurementArchive::LoadInto(CDatasetTree& store, const std::vector<std::int64_t>& ids, std::vector<std::int64_t>* failed) {
  bool ok = true;
  // In slices, so that a large choice never holds every record text at once.
  constexpr std::size_t kSlice = 256;
  for (std::size_t at = 0; at < ids.size(); at += kSlice) {
    const std::vector<std::int64_t> part(ids.begin() + static_cast<std::ptrdiff_t>(at),
                                         ids.begin() + static_cast<std::ptrdiff_t>(std::min(ids.size(), at + kSlice)));
    std::vector<ReceivedDataset> data;
    if (!Fetch(part, data)) return false;
    std::size_t k = 0;
    for (const auto& d : data) {
      if (!AddReceivedDataset(store, d)) {
        ok = false;
        if (failed && k < part.size()) failed->push_back(part[k]);
      }
      ++k;
    }
  }
  return ok;
}

int MeasurementArchive::Delete(const std::vector<std::int64_t>& ids) {
  if (!Writable()) return -1;
  SqliteTransaction tx(db_);
  if (!tx.Began()) {
    NoteWriteFailure();
    return -1;
  }
  int deleted = 0;
  SqliteStmt s(db_, "DELETE FROM dataset WHERE id = ?1");
  for (const std::int64_t id : ids) {
    s.Reset();
    s.Bind(1, id);
    s.Step();
    if (s.Failed()) {
      NoteWriteFailure();
      return -1;
    }
    deleted += db_.Changes();
  }
  if (!db_.Exec("DELETE FROM readout WHERE id NOT IN (SELECT readout_id FROM readout_dataset)") || !tx.Commit()) {
    NoteWriteFailure();
    return -1;
  }
  return deleted;
}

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
  for (const std::int64_t id : ids) {
    CDatasetTree scratch;
    if (!LoadInto(scratch, {id}))
      faults.push_back(Substitute(LoadString(text::kArchiveUnparsable), {std::to_string(id)}));
  }
  return faults;
}

bool MeasurementArchive::SaveTo(const std::string& path, const std::vector<std::int64_t>& ids) {
  std::vector<ReceivedDataset> data;
  if (!Fetch(ids, data)) {
    message_ = Substitute(LoadString(text::kArchiveOpenFailed), {path_, db_.ErrorText()});
    return false;
  }
  return SaveDatasets(path, data);
}

bool MeasurementArchive::SaveDatasets(const std::string& path, const std::vector<ReceivedDataset>& data) {
  namespace fs = std::filesystem;
  const std::string temp = path + ".part";
  std::error_code ec;
  fs::remove(temp, ec);
  bool ok = true;
  {
    MeasurementArchive out;
    if (out.Open(temp, Access::Write)) {
      std::map<std::string, ArchiveReadout> readouts;
      for (const auto& d : data) {
        ArchiveReadout& r = readouts[d.serialNumber];
        r.serialNumber = d.serialNumber;
        r.origin = "file";
        if (out.Keep(r, d) == 0) {
          ok = false;
          message_ = out.Message();
          break;
        }
      }
      // One file to send: fold the journal back into it.
      if (ok && !out.Db().Exec("PRAGMA journal_mode = DELETE")) {
        ok = false;
        message_ = Substitute(LoadString(text::kArchiveWriteFailed), {path, out.Db().ErrorText()});
      }
    } else {
      ok = false;
      message_ = out.Message();
    }
  }
  if (ok) {
    fs::rename(temp, path, ec);
    if (ec) {
      ok = false;
      message_ = Substitute(LoadString(text::kArchiveWriteFailed), {path, ec.message()});
    }
  }
  if (!ok) {
    fs::remove(temp, ec);
    fs::remove(temp + "-wal", ec);
    fs::remove(temp + "-shm", ec);
  }
  return ok;
}

int MeasurementArchive::Import(const std::string& path) {
  MeasurementArchive in;
  if (!in.Open(path, Access::Read)) {
    message_ = in.Message();
    return -1;
  }
  std::vector<ReceivedDataset> data;
  if (!in.Fetch(in.AllIds(), data)) {
    message_ = Substitute(LoadString(text::kArchiveOpenFailed), {path, in.Db().ErrorText()});
    return -1;
  }
  std::map<std::string, ArchiveReadout> readouts;
  int kept = 0;
  for (const auto& d : data) {
    ArchiveReadout& r = readouts[d.serialNumber];
    r.serialNumber = d.serialNumber;
    r.origin = "import";
    if (Keep(r, d) == 0) return -1;
    ++kept;
  }
  return kept;
}

std::int64_t MeasurementArchive::RecordBytes() {
  return db_.QueryInt("SELECT COALESCE(SUM(LENGTH(CAST(text AS BLOB))), 0) FROM record", 0) +
         db_.QueryInt("SELECT COALESCE(SUM(LENGTH(CAST(info AS BLOB)) + LENGTH(CAST(comment_reply AS BLOB))), 0) FROM dataset", 0);
}

std::string ArchivePath() {
  if (!PathOverride().empty()) return PathOverride();
  if (const char* env = std::getenv("ZEPTOOLS_ARCHIVE"); env && *env) return env;
  std::string setting = GetSettingText(kSettingsSection, kFileSetting);
  if (!setting.empty()) return setting;
  std::string base;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') {
    base = data;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home ? home : "") + "/.local/share";
  }
  return base + "/zeptools/archive.sqlite3";
}

void SetArchivePathOverride(std::string path) { PathOverride() = std::move(path); }

bool KeepReadoutsInArchive() { return GetSettingInt(kSettingsSection, kKeepSetting, 1) != 0; }
bool SetKeepReadoutsInArchive(bool keep) { return WriteSettingInt(kSettingsSection, kKeepSetting, keep ? 1 : 0); }

}  // namespace zep
