#pragma once
// A fresh, empty PostgreSQL database on the test server that the test script starts (ZEP_TEST_PG,
// ZEP_TEST_PG_ADMIN), owned by the test role and dropped afterwards. Without the server, Uri() is
// empty and the test skips.
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "archive/PgConnection.h"

namespace zep::test {

inline std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The test server's URI with another database name.
inline std::string WithDatabase(const std::string& uri, const std::string& database) {
  const std::size_t slash = uri.find('/', uri.find("://") + 3);
  const std::size_t query = uri.find('?', slash);
  return uri.substr(0, slash + 1) + database + (query == std::string::npos ? "" : uri.substr(query));
}

// A fresh, empty database of the test role, dropped afterwards.
class ScratchDatabase {
 public:
  ScratchDatabase() {
    const std::string admin = Env("ZEP_TEST_PG_ADMIN");
    const std::string server = Env("ZEP_TEST_PG");
    if (admin.empty() || server.empty()) return;
    static std::atomic<int> counter{0};
    name_ = "zep_store_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    auto root = pg::Connection::Open(admin, 10);
    if (!root || !root->Exec("CREATE DATABASE " + name_ + " OWNER zeptest")) return;
    uri_ = WithDatabase(server, name_);
  }
  ~ScratchDatabase() {
    if (uri_.empty()) return;
    if (auto root = pg::Connection::Open(Env("ZEP_TEST_PG_ADMIN"), 10))
      (void)root->Exec("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
  }
  const std::string& Uri() const { return uri_; }

 private:
  std::string name_;
  std::string uri_;
};

}  // namespace zep::test
