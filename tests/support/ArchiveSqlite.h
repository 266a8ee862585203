#pragma once
// The SQLite connection behind an open archive, for tests that inspect or tune the file itself.
#include "archive/MeasurementArchive.h"
#include "archive/SqliteStore.h"

namespace zep::test {

inline SqliteDb& SqliteOf(MeasurementArchive& archive) { return dynamic_cast<SqliteStore&>(*archive.Store()).Db(); }

}  // namespace zep::test
