/*
 * Wraps libpq for the PostgreSQL archive store. Locations are parsed with PQconninfoParse, through
 * ParsedOptions, to refuse passwords and to build a display name that holds no secrets.
 * Connection::Open checks the location first, then connects with fixed overrides and silences
 * notices. Exec binds every parameter as text and hands a successful result to Rows, which owns it
 * and frees it once. Failures go through ErrorOf, which records the SQLSTATE for LastState() and
 * turns it into the user's message.
 */
#include "archive/PgConnection.h"

#include <libpq-fe.h>

#include <charconv>
#include <cstring>

#include "app/Strings.h"
#include "archive/TeamArchiveStrings.h"

namespace zep::pg {
namespace {

// libpq's messages end in a newline and may span lines; one line reads better in ours.
std::string OneLine(const char* text) {
  // A null text gives an empty line, and a message that ends in a newline loses it.
  std::string line = text ? text : "";
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// Owns what PQconninfoParse returns for a URI or a key=value text; options is null when the text
// does not parse, and error then holds libpq's reason as one line, freed from libpq's allocation.
struct ParsedOptions {
  PQconninfoOption* options = nullptr;
  std::string error;
  explicit ParsedOptions(const std::string& location) {
    char* message = nullptr;
    options = PQconninfoParse(location.c_str(), &message);
    if (message) {
      error = OneLine(message);
      PQfreemem(message);
    }
  }
  ~ParsedOptions() {
    if (options) PQconninfoFree(options);
  }
  ParsedOptions(const ParsedOptions&) = delete;
  ParsedOptions& operator=(const ParsedOptions&) = delete;

  // The option array ends at an entry with no keyword; a keyword that is absent or has no value
  // gives an empty string.
  std::string Value(std::string_view keyword) const {
    for (PQconninfoOption* o = options; o && o->keyword; ++o) {
      if (keyword == o->keyword && o->val) return o->val;
    }
    return {};
  }
};

// Installed as the notice processor so that server notices are not printed to stderr, which is
// libpq's default.
void IgnoreNotice(void*, const char*) {}

}  // namespace

bool IsLocation(std::string_view text) {
  if (text.starts_with("postgresql://") || text.starts_with("postgres://")) return true;
  // The key=value form, as far as it is told apart from a file name: it starts with a keyword.
  for (std::string_view key : {"service=", "host=", "hostaddr=", "dbname=", "port=", "user="}) {
    if (text.starts_with(key)) return true;
  }
  return false;
}

Status CheckLocation(const std::string& location) {
  ParsedOptions parsed(location);
  if (!parsed.options) {
    return Fail(Substitute(LoadString(text::kPgBadLocation), {location, parsed.error}), parsed.error);
  }
  // The password of a URI's user part is parsed into this option as well. The refusal names the
  // location through DisplayName, which never reads the password.
  if (!parsed.Value("password").empty()) {
    return Fail(Substitute(LoadString(text::kPgPassword), {DisplayName(location)}));
  }
  return Ok();
}

std::string DisplayName(const std::string& location) {
  ParsedOptions parsed(location);
  if (!parsed.options) return "(invalid location)";
  std::string service = parsed.Value("service");
  std::string host = parsed.Value("host");
  if (host.empty()) host = parsed.Value("hostaddr");
  std::string port = parsed.Value("port");
  std::string user = parsed.Value("user");
  std::string db = parsed.Value("dbname");
  std::string name;
  if (!service.empty()) name = "service=" + service;
  if (!host.empty() || !db.empty()) {
    if (!name.empty()) name += " ";
    if (!user.empty()) name += user + "@";
    name += host.empty() ? "localhost" : host;
    if (!port.empty()) name += ":" + port;
    if (!db.empty()) name += "/" + db;
  }
  return name.empty() ? "(default database)" : name;
}

Rows::Rows(pg_result* result) : result_(result) {}
Rows::~Rows() {
  if (result_) PQclear(result_);
}
// Moving leaves the source without a result, so only one Rows ever calls PQclear on it.
Rows::Rows(Rows&& other) noexcept : result_(other.result_) { other.result_ = nullptr; }
Rows& Rows::operator=(Rows&& other) noexcept {
  if (this != &other) {
    if (result_) PQclear(result_);
    result_ = other.result_;
    other.result_ = nullptr;
  }
  return *this;
}

// A Rows with no result counts no rows and reads every value as null.
int Rows::Count() const { return result_ ? PQntuples(result_) : 0; }
bool Rows::IsNull(int row, int column) const { return !result_ || PQgetisnull(result_, row, column) != 0; }
std::string Rows::Text(int row, int column) const {
  if (IsNull(row, column)) return {};
  // The length comes from PQgetlength, so a value that holds zero bytes is kept whole.
  return std::string(PQgetvalue(result_, row, column), static_cast<size_t>(PQgetlength(result_, row, column)));
}
std::int64_t Rows::Int(int row, int column) const {
  std::string text = Text(row, column);
  std::int64_t value = 0;
  // Text that is empty or does not start with a number leaves 0; "12abc" reads as 12.
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}
std::string Rows::Bytes(int row, int column) const {
  if (IsNull(row, column)) return {};
  size_t length = 0;
  // PQunescapeBytea decodes the text form, such as \x00ff, into memory that must be freed with
  // PQfreemem; a failed decode gives an empty string.
  unsigned char* bytes =
      PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(result_, row, column)), &length);
  if (!bytes) return {};
  std::string out(reinterpret_cast<const char*>(bytes), length);
  PQfreemem(bytes);
  return out;
}
std::int64_t Rows::Affected() const {
  // PQcmdTuples gives an empty string for commands that report no count, and that reads as 0.
  const char* text = result_ ? PQcmdTuples(result_) : "";
  std::int64_t value = 0;
  std::from_chars(text, text + std::strlen(text), value);
  return value;
}

Result<Connection> Connection::Open(const std::string& location, int connectTimeoutS) {
  if (Status checked = CheckLocation(location); !checked) return checked.error();
  // A timeout of 0 or less falls back to 10 seconds.
  std::string timeout = std::to_string(connectTimeoutS > 0 ? connectTimeoutS : 10);
  // The location is expanded in place of dbname; what follows it overrides its own values.
  const char* keywords[] = {"dbname", "fallback_application_name", "connect_timeout", "client_encoding", nullptr};
  const char* values[] = {location.c_str(), "zeptools", timeout.c_str(), "UTF8", nullptr};
  // The last argument, expand_dbname, is what lets the whole location travel as dbname.
  pg_conn* conn = PQconnectdbParams(keywords, values, 1);
  if (!conn) return Fail(Substitute(LoadString(text::kPgUnreachable), {"localhost", "5432", "out of memory"}));
  if (PQstatus(conn) != CONNECTION_OK) {
    std::string cause = OneLine(PQerrorMessage(conn));
    const char* host = PQhost(conn);
    const char* port = PQport(conn);
    Error error = Fail(Substitute(LoadString(text::kPgUnreachable),
                                  {host && *host ? host : "localhost", port && *port ? port : "5432", cause}),
                       cause);
    // A connection that failed must still be finished to free it, so the error is built first,
    // while host, port and message can still be read.
    PQfinish(conn);
    return error;
  }
  PQsetNoticeProcessor(conn, IgnoreNotice, nullptr);
  return Connection(conn, DisplayName(location));
}

Connection::Connection(Connection&& other) noexcept
    : conn_(other.conn_), display_(std::move(other.display_)), lastState_(std::move(other.lastState_)) {
  other.conn_ = nullptr;
}

// Finishes the connection held here before taking over the other one.
Connection& Connection::operator=(Connection&& other) noexcept {
  if (this != &other) {
    if (conn_) PQfinish(conn_);
    conn_ = other.conn_;
    display_ = std::move(other.display_);
    lastState_ = std::move(other.lastState_);
    other.conn_ = nullptr;
  }
  return *this;
}

Connection::~Connection() {
  if (conn_) PQfinish(conn_);
}

std::string Connection::Server() const {
  if (!conn_) return {};
  const char* host = PQhost(conn_);
  const char* port = PQport(conn_);
  return std::string(host && *host ? host : "localhost") + ":" + (port && *port ? port : "5432");
}

// The SQLSTATE is stored first so that LastState() has it whatever message is chosen. A role or
// read-only error gives the read-only message; a broken connection or any class 08 state gives the
// unreachable message; anything else names the display location.
Error Connection::ErrorOf(pg_result* result) {
  const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  lastState_ = state ? state : "";
  std::string cause = OneLine(result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr);
  if (cause.empty()) cause = OneLine(PQerrorMessage(conn_));
  // insufficient_privilege, read_only_sql_transaction
  if (lastState_ == "42501" || lastState_ == "25006") return Fail(LoadString(text::kPgReadOnlyUser), cause);
  if (PQstatus(conn_) == CONNECTION_BAD || lastState_.starts_with("08")) {
    const char* host = PQhost(conn_);
    const char* port = PQport(conn_);
    return Fail(Substitute(LoadString(text::kPgUnreachable),
                           {host && *host ? host : "localhost", port && *port ? port : "5432", cause}),
                cause);
  }
  return Fail(Substitute(LoadString(text::kPgFailed), {display_, cause}), cause);
}

Result<Rows> Connection::Exec(std::string_view sql, const std::vector<Param>& params) {
  // Cleared first so that LastState() reports only this call.
  lastState_.clear();
  std::vector<const char*> values;
  values.reserve(params.size());
  // A nullopt parameter goes as a null pointer, which libpq sends as SQL NULL.
  for (const Param& p : params) values.push_back(p ? p->c_str() : nullptr);
  // Copied because a string_view need not end in the null character that libpq requires.
  std::string statement(sql);
  // Null types let the server infer each parameter's type; null lengths and formats send the
  // values as text, and the final 0 asks for text results.
  pg_result* result = PQexecParams(conn_, statement.c_str(), static_cast<int>(values.size()), nullptr,
                                   values.data(), nullptr, nullptr, 0);
  ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return Rows(result);
  Error error = ErrorOf(result);
  if (result) PQclear(result);
  return error;
}

Status Connection::RunScript(const char* sql) {
  lastState_.clear();
  // PQexec, unlike PQexecParams, accepts several statements in one string; the status is that of
  // the last result.
  pg_result* result = PQexec(conn_, sql);
  ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
    PQclear(result);
    return Ok();
  }
  Error error = ErrorOf(result);
  if (result) PQclear(result);
  return error;
}

Status Connection::Simple(const char* sql) {
  Result<Rows> done = Exec(sql);
  if (!done) return done.error();
  return Ok();
}

void Connection::Rollback() {
  // Runs only on a live connection, and its result is discarded.
  if (conn_ && PQstatus(conn_) == CONNECTION_OK) {
    if (pg_result* result = PQexec(conn_, "ROLLBACK")) PQclear(result);
  }
}

// Gives libpq's hex bytea form, a backslash and x followed by two lowercase digits per byte: bytes
// 00 and ff become \x00ff.
std::string Connection::ByteaParam(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(2 + bytes.size() * 2);
  out += "\\x";
  for (unsigned char c : bytes) {
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  return out;
}

}  // namespace zep::pg
