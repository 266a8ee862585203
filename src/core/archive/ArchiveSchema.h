#pragma once
// The archive's schema, every version, in each database's dialect side by side: the one place where
// the stores' tables differ (SQLite's INTEGER PRIMARY KEY and BLOB, PostgreSQL's identity columns and
// BYTEA). Step v takes a database from version v to v + 1; the version itself is kept by each store
// (SQLite: PRAGMA user_version; PostgreSQL: the table zeptools_archive).
#include "archive/ArchiveTypes.h"

namespace zep {

struct ArchiveSchemaStep {
  const char* sqlite;
  const char* postgres;
};

extern const ArchiveSchemaStep kArchiveSchema[kArchiveSchemaVersion];

}  // namespace zep
