#pragma once
// A thin owner of SQLite connections and statements: closes what it opened, turns result codes into
// a bool and keeps the last error text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace zep {

class SqliteDb;

class SqliteStmt {
 public:
  SqliteStmt(SqliteDb& db, std::string_view sql);
  ~SqliteStmt();
  SqliteStmt(const SqliteStmt&) = delete;
  SqliteStmt& operator=(const SqliteStmt&) = delete;

  bool Ok() const { return stmt_ != nullptr; }
  SqliteStmt& Bind(int index, std::int64_t value);
  SqliteStmt& Bind(int index, double value);
  SqliteStmt& Bind(int index, std::string_view text);
  SqliteStmt& BindBlob(int index, const void* bytes, std::size_t count);
  SqliteStmt& BindNull(int index);
  // True while a row is available; false at the end or on an error (see Failed).
  bool Step();
  bool Failed() const { return failed_; }
  void Reset();

  std::int64_t Int(int column) const;
  double Real(int column) const;
  std::string Text(int column) const;
  std::vector<std::uint8_t> Blob(int column) const;
  bool IsNull(int column) const;

 private:
  SqliteDb& db_;
  sqlite3_stmt* stmt_ = nullptr;
  bool failed_ = false;
};

class SqliteDb {
 public:
  SqliteDb() = default;
  ~SqliteDb();
  SqliteDb(const SqliteDb&) = delete;
  SqliteDb& operator=(const SqliteDb&) = delete;

  // `create`: make the file when absent; `readOnly` opens it for reading only.
  bool Open(const std::string& path, bool readOnly, bool create);
  // For reading only, as a file nothing else changes: no -wal or -shm file is made or read, so a
  // file on a read-only medium, or one given to us to import, is read as it is.
  bool OpenImmutable(const std::string& path);
  void Close();
  bool IsOpen() const { return db_ != nullptr; }
  sqlite3* Handle() const { return db_; }

  // Runs statements without results; false on the first failure.
  bool Exec(std::string_view sql);
  // The first column of the first row as an integer; `fallback` when there is none or on failure.
  std::int64_t QueryInt(std::string_view sql, std::int64_t fallback = -1);
  std::int64_t LastInsertId() const;
  int Changes() const;

  // The error of the last failed call ("disk is full", "database is locked" ...) and its code.
  const std::string& ErrorText() const { return error_; }
  int ErrorCode() const { return errorCode_; }
  void NoteError();
  // The last failure was SQLite finding the file damaged.
  bool Corrupt() const;
  void ClearError() { error_.clear(); errorCode_ = 0; }
  void RestoreError(int code, std::string text) { errorCode_ = code; error_ = std::move(text); }

 private:
  sqlite3* db_ = nullptr;
  std::string error_;
  int errorCode_ = 0;
};

// A write transaction taken at its start (BEGIN IMMEDIATE), so two writers wait for each other in the
// busy timeout instead of failing half way; rolled back unless committed.
class SqliteTransaction {
 public:
  explicit SqliteTransaction(SqliteDb& db);
  ~SqliteTransaction();
  SqliteTransaction(const SqliteTransaction&) = delete;
  SqliteTransaction& operator=(const SqliteTransaction&) = delete;
  bool Began() const { return began_; }
  bool Commit();

 private:
  SqliteDb& db_;
  bool began_ = false;
  bool done_ = false;
};

// A read transaction (BEGIN DEFERRED): the reads inside it see one picture of the file; ended when
// it goes out of scope.
class SqliteReadTransaction {
 public:
  explicit SqliteReadTransaction(SqliteDb& db) : db_(db) { began_ = db_.Exec("BEGIN"); }
  ~SqliteReadTransaction() {
    if (began_) db_.Exec("COMMIT");
  }
  SqliteReadTransaction(const SqliteReadTransaction&) = delete;
  SqliteReadTransaction& operator=(const SqliteReadTransaction&) = delete;

 private:
  SqliteDb& db_;
  bool began_ = false;
};

}  // namespace zep
