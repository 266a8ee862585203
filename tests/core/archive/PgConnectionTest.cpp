// The libpq connection: locations, bound parameters, roles and unreachable servers. The server cases
// run against the private server that the test script starts (ZEP_TEST_PG); without it they skip.
#include "archive/PgConnection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace zep::pg {
namespace {

std::string TestServer() {
  const char* uri = std::getenv("ZEP_TEST_PG");
  return uri ? uri : "";
}

TEST(PgLocationTest, TellsLocationsFromFilesAndRefusesPasswords) {
  struct Case {
    const char* text;
    bool location;
    bool accepted;
  };
  const Case cases[] = {
      {"postgresql://anna@db.example:5432/zep?sslmode=require", true, true},
      {"postgres://db.example/zep", true, true},
      {"service=team", true, true},
      {"host=db.example dbname=zep", true, true},
      {"postgresql://anna:secret@db.example/zep", true, false},
      {"postgresql://anna@db.example/zep?password=secret", true, false},
      {"host=db.example password=secret", true, false},
      {"postgresql://db.example/zep?nosuchoption=1", true, false},
      {"/home/anna/archive.sqlite3", false, true},
      {"archive=old.sqlite3", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsLocation(c.text), c.location);
    if (!c.location) continue;
    Status checked = CheckLocation(c.text);
    EXPECT_EQ(checked.ok(), c.accepted);
    if (!checked.ok()) {
      EXPECT_EQ(checked.message().find("secret"), std::string::npos);
    }
  }
  EXPECT_NE(CheckLocation("postgresql://anna:secret@db.example/zep").message().find("pgpass"), std::string::npos);
  EXPECT_EQ(DisplayName("postgresql://anna@db.example:5433/zep"), "anna@db.example:5433/zep");
  EXPECT_EQ(DisplayName("service=team"), "service=team");
}

TEST(PgConnectionTest, UnreachableServerNamesHostAndPortWithinTheTimeout) {
  auto start = std::chrono::steady_clock::now();
  // A port on the loopback address where nothing listens: refused at once.
  Result<Connection> conn = Connection::Open("postgresql://nobody@127.0.0.1:1/zep?sslmode=disable", 2);
  ASSERT_FALSE(conn.ok());
  EXPECT_NE(conn.message().find("127.0.0.1"), std::string::npos) << conn.message();
  EXPECT_NE(conn.message().find(" 1 "), std::string::npos) << conn.message();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(PgConnectionTest, BoundParametersCarryAnyTextAndBytes) {
  std::string server = TestServer();
  if (server.empty()) GTEST_SKIP() << "no test server (ZEP_TEST_PG)";
  Result<Connection> conn = Connection::Open(server, 10);
  ASSERT_TRUE(conn.ok()) << conn.message();
  ASSERT_TRUE(conn->Exec("CREATE TEMP TABLE t (id bigserial PRIMARY KEY, name text, data bytea)").ok());

  const std::string hostile = "x'); DROP TABLE t; --";
  const std::string bytes("\0\xff\x01\\x'", 6);
  Result<Rows> inserted = conn->Exec("INSERT INTO t (name, data) VALUES ($1, $2::bytea) RETURNING id",
                                     {hostile, Connection::ByteaParam(bytes)});
  ASSERT_TRUE(inserted.ok()) << inserted.message();
  EXPECT_EQ(inserted->Int(0, 0), 1);

  Result<Rows> read = conn->Exec("SELECT name, data, NULL FROM t WHERE id = $1", {std::string("1")});
  ASSERT_TRUE(read.ok()) << read.message();
  ASSERT_EQ(read->Count(), 1);
  EXPECT_EQ(read->Text(0, 0), hostile);
  EXPECT_EQ(read->Bytes(0, 1), bytes);
  EXPECT_TRUE(read->IsNull(0, 2));

  {  // Not committed: rolled back.
    Transaction tx(*conn);
    ASSERT_TRUE(tx.Begin().ok());
    ASSERT_TRUE(conn->Exec("DELETE FROM t").ok());
  }
  EXPECT_EQ(conn->Exec("SELECT count(*) FROM t")->Int(0, 0), 1);

  Result<Rows> bad = conn->Exec("SELECT * FROM no_such_table");
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(conn->LastState(), "42P01");
  EXPECT_NE(bad.error().cause.find("no_such_table"), std::string::npos);
}

TEST(PgConnectionTest, ReadOnlyRoleGetsThePlainMessage) {
  std::string server = TestServer();
  const char* admin = std::getenv("ZEP_TEST_PG_ADMIN");
  if (server.empty() || !admin) GTEST_SKIP() << "no test server (ZEP_TEST_PG)";
  Result<Connection> owner = Connection::Open(server, 10);
  ASSERT_TRUE(owner.ok()) << owner.message();
  ASSERT_TRUE(owner->Exec("CREATE TABLE IF NOT EXISTS pg_connection_test (v int)").ok());
  Result<Connection> root = Connection::Open(admin, 10);
  ASSERT_TRUE(root.ok()) << root.message();
  // Roles are global to the server: made once, kept for later runs against the same server.
  (void)root->Exec("CREATE ROLE zep_reader LOGIN");
  ASSERT_TRUE(owner->Exec("GRANT SELECT ON pg_connection_test TO zep_reader").ok());

  std::string readerUri = server;
  readerUri.replace(readerUri.find("://") + 3, readerUri.find('@') - readerUri.find("://") - 3, "zep_reader");
  Result<Connection> reader = Connection::Open(readerUri, 10);
  ASSERT_TRUE(reader.ok()) << reader.message();
  EXPECT_TRUE(reader->Exec("SELECT count(*) FROM pg_connection_test").ok());
  Result<Rows> write = reader->Exec("INSERT INTO pg_connection_test VALUES ($1)", {std::string("1")});
  ASSERT_FALSE(write.ok());
  EXPECT_EQ(write.message(), "The archive is read-only for this user.");
  ASSERT_TRUE(owner->Exec("DROP TABLE pg_connection_test").ok());
}

}  // namespace
}  // namespace zep::pg
