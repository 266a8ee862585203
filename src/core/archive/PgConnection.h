#pragma once
// One connection to a PostgreSQL server through libpq: a location check that keeps passwords out of
// our settings and command lines, a connect timeout, statements with bound parameters only, and the
// server's errors turned into the user's messages (unreachable server, read-only role).
// Blocking: never call it on the GUI thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"

struct pg_conn;
struct pg_result;

namespace zep::pg {

// True when the text names a PostgreSQL database rather than a file: a "postgresql://" or
// "postgres://" URI, or a libpq key=value string such as "service=team".
bool IsLocation(std::string_view text);

// Refuses a location that is not valid for libpq or that carries a password (in the URI's user part,
// as a "password" parameter or a key=value pair).
Status CheckLocation(const std::string& location);

// The location without secrets, for messages and traces ("team@db.example:5432/zep").
std::string DisplayName(const std::string& location);

// A parameter of a statement: text, or NULL. Binary data travels as bytea in hex text form.
using Param = std::optional<std::string>;

// The rows of a query, every value as text (NULL as nullopt).
class Rows {
 public:
  Rows() = default;
  explicit Rows(pg_result* result);
  ~Rows();
  Rows(Rows&& other) noexcept;
  Rows& operator=(Rows&& other) noexcept;
  Rows(const Rows&) = delete;
  Rows& operator=(const Rows&) = delete;

  int Count() const;
  bool IsNull(int row, int column) const;
  std::string Text(int row, int column) const;
  std::int64_t Int(int row, int column) const;
  // A bytea column, decoded.
  std::string Bytes(int row, int column) const;
  // Rows changed by an INSERT, UPDATE or DELETE.
  std::int64_t Affected() const;

 private:
  pg_result* result_ = nullptr;
};

class Connection {
 public:
  // Connects within `connectTimeoutS` seconds (libpq's connect_timeout); the location is checked first.
  static Result<Connection> Open(const std::string& location, int connectTimeoutS);

  Connection(Connection&& other) noexcept;
  Connection& operator=(Connection&& other) noexcept;
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Runs one statement; parameters are bound ($1, $2 ...), never pasted into the text.
  Result<Rows> Exec(std::string_view sql, const std::vector<Param>& params = {});
  // Runs several statements of the program's own, fixed text (the schema); no parameters.
  Status RunScript(const char* sql);
  // The server's SQLSTATE of the last failed Exec ("42501" ...), empty when it succeeded.
  const std::string& LastState() const { return lastState_; }

  Status Begin() { return Simple("BEGIN"); }
  Status Commit() { return Simple("COMMIT"); }
  // Never fails in a way the caller can act on; a lost connection rolls back by itself.
  void Rollback();

  // "host:port" of the server, for messages.
  std::string Server() const;
  bool IsOpen() const { return conn_ != nullptr; }

  // A bytea parameter from raw bytes (hex form, so any byte survives).
  static std::string ByteaParam(std::string_view bytes);

 private:
  explicit Connection(pg_conn* conn, std::string display) : conn_(conn), display_(std::move(display)) {}
  Status Simple(const char* sql);
  Error ErrorOf(pg_result* result);

  pg_conn* conn_ = nullptr;
  std::string display_;
  std::string lastState_;
};

// A transaction that rolls back unless committed.
class Transaction {
 public:
  explicit Transaction(Connection& connection) : connection_(connection) {}
  ~Transaction() {
    if (open_) connection_.Rollback();
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  Status Begin() {
    Status begun = connection_.Begin();
    open_ = begun.ok();
    return begun;
  }
  Status Commit() {
    open_ = false;
    return connection_.Commit();
  }

 private:
  Connection& connection_;
  bool open_ = false;
};

}  // namespace zep::pg
