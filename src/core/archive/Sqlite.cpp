/*
 * Wraps the SQLite C interface in owners that close what they open and report success as a bool.
 * SqliteDb holds the connection and the last error. Each SqliteStmt is prepared against a SqliteDb
 * and calls its NoteError whenever a call fails, so ErrorText and ErrorCode always describe the
 * latest failure. SqliteTransaction starts a write transaction and rolls it back in its destructor
 * unless Commit succeeded, keeping the error that caused the rollback.
 */
#include "archive/Sqlite.h"

#include <sqlite3.h>

namespace zep {

namespace {
// Another process may hold the write lock for one short transaction; wait for it rather than fail.
constexpr int kBusyTimeoutMs = 15000;
}  // namespace

// A failed prepare leaves stmt_ null, so every Bind and Step afterwards does nothing and Ok()
// reports the failure.
SqliteStmt::SqliteStmt(SqliteDb& db, std::string_view sql) : db_(db) {
  if (!db.Handle() ||
      sqlite3_prepare_v2(db.Handle(), sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK) {
    db.NoteError();
    stmt_ = nullptr;
    failed_ = true;
  }
}

SqliteStmt::~SqliteStmt() { sqlite3_finalize(stmt_); }

SqliteStmt& SqliteStmt::Bind(int index, std::int64_t value) {
  if (stmt_) sqlite3_bind_int64(stmt_, index, value);
  return *this;
}

SqliteStmt& SqliteStmt::Bind(int index, double value) {
  if (stmt_) sqlite3_bind_double(stmt_, index, value);
  return *this;
}

SqliteStmt& SqliteStmt::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the text may go out of scope before Step.
  if (stmt_) sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  return *this;
}

SqliteStmt& SqliteStmt::BindBlob(int index, const void* bytes, std::size_t count) {
  if (stmt_) sqlite3_bind_blob64(stmt_, index, bytes, count, SQLITE_TRANSIENT);
  return *this;
}

SqliteStmt& SqliteStmt::BindNull(int index) {
  if (stmt_) sqlite3_bind_null(stmt_, index);
  return *this;
}

// SQLITE_DONE ends the rows without an error. Any other code sets failed_ and notes the error,
// which lets callers tell the end of the rows from a failure through Failed().
bool SqliteStmt::Step() {
  if (!stmt_) return false;
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) {
    failed_ = true;
    db_.NoteError();
  }
  return false;
}

void SqliteStmt::Reset() {
  if (!stmt_) return;
  sqlite3_reset(stmt_);
  // Clearing the bindings keeps values from an earlier run out of the next one.
  sqlite3_clear_bindings(stmt_);
  failed_ = false;
}

std::int64_t SqliteStmt::Int(int column) const { return sqlite3_column_int64(stmt_, column); }
double SqliteStmt::Real(int column) const { return sqlite3_column_double(stmt_, column); }

std::string SqliteStmt::Text(int column) const {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  // The byte count is asked for after the text, because then it counts the text form, which may
  // differ from the stored value. A NULL column gives an empty string.
  const int n = sqlite3_column_bytes(stmt_, column);
  return p ? std::string(p, static_cast<std::size_t>(n)) : std::string();
}

std::vector<std::uint8_t> SqliteStmt::Blob(int column) const {
  const auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_, column));
  const int n = sqlite3_column_bytes(stmt_, column);
  return p ? std::vector<std::uint8_t>(p, p + n) : std::vector<std::uint8_t>();
}

bool SqliteStmt::IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

SqliteDb::~SqliteDb() { Close(); }

bool SqliteDb::Open(const std::string& path, bool readOnly, bool create) {
  Close();
  int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
  // A read-only connection never creates a file, even when asked to.
  if (create && !readOnly) flags |= SQLITE_OPEN_CREATE;
  flags |= SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    NoteError();
    // sqlite3_open_v2 can hand back a handle even when it fails. The error is read from that
    // handle first, and Close then frees it.
    Close();
    return false;
  }
  sqlite3_extended_result_codes(db_, 1);
  // Extended result codes let Corrupt mask out the primary code, and the busy timeout makes a
  // locked file wait up to 15 seconds.
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  return true;
}

bool SqliteDb::OpenImmutable(const std::string& path) {
  Close();
  // A URI names the file; the characters a URI gives a meaning to are escaped.
  std::string uri = "file:";
  for (const char c : path) {
    // Only these three characters are escaped. For example, "a#b" becomes
    // "file:a%23b?immutable=1", so the '#' cannot end the file name.
    if (c == '%' || c == '?' || c == '#') {
      static const char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xf];
      uri += kHex[static_cast<unsigned char>(c) & 0xf];
    } else {
      uri += c;
    }
  }
  uri += "?immutable=1";
  const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(uri.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    NoteError();
    Close();
    return false;
  }
  sqlite3_extended_result_codes(db_, 1);
  return true;
}

void SqliteDb::Close() {
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool SqliteDb::Exec(std::string_view sql) {
  if (!db_) return false;
  const std::string text(sql);
  // sqlite3_exec needs a NUL-terminated string, which is why the view is copied. It runs each
  // statement in the text in turn.
  if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    NoteError();
    return false;
  }
  return true;
}

std::int64_t SqliteDb::QueryInt(std::string_view sql, std::int64_t fallback) {
  SqliteStmt s(*this, sql);
  if (!s.Ok() || !s.Step()) return fallback;
  return s.Int(0);
}

std::int64_t SqliteDb::LastInsertId() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }
int SqliteDb::Changes() const { return db_ ? sqlite3_changes(db_) : 0; }

void SqliteDb::NoteError() {
  // With no handle there is no message to read, so a fixed text and SQLITE_NOMEM are stored.
  if (!db_) {
    error_ = "out of memory";
    errorCode_ = SQLITE_NOMEM;
    return;
  }
  errorCode_ = sqlite3_extended_errcode(db_);
  error_ = sqlite3_errmsg(db_);
}

bool SqliteDb::Corrupt() const {
  // The low eight bits of an extended code are its primary code.
  const int code = errorCode_ & 0xff;
  return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

SqliteTransaction::SqliteTransaction(SqliteDb& db) : db_(db) { began_ = db_.Exec("BEGIN IMMEDIATE"); }

SqliteTransaction::~SqliteTransaction() {
  // Rolls back only while SQLite still reports an open transaction, since some errors make SQLite
  // roll back on its own.
  if (began_ && !done_ && db_.Handle() && !sqlite3_get_autocommit(db_.Handle())) {
    // Keep the error that made us roll back, not the rollback's.
    const std::string error = db_.ErrorText();
    const int code = db_.ErrorCode();
    db_.Exec("ROLLBACK");
    db_.RestoreError(code, error);
  }
}

bool SqliteTransaction::Commit() {
  if (!began_ || done_) return false;
  // A failed COMMIT leaves done_ false, so the destructor rolls back.
  done_ = db_.Exec("COMMIT");
  return done_;
}

}  // namespace zep
