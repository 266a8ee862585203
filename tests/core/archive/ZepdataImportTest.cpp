// .zepdata files given to the archive: only our exact schema, every dataset parsed before any is
// kept, nothing made beside the user's file; and where the archive lives without a home.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "archive/MeasurementArchive.h"
#include "core/archive/ArchiveFixture.h"
#include "support/TempDir.h"

namespace zep {
namespace {

namespace fs = std::filesystem;
using test::ValDataset;

void RawExec(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

class ZepdataImport : public ::testing::Test {
 protected:
  // A .zepdata file of three datasets, written by the program.
  std::string SavedFile(const std::string& name) {
    const std::string file = dir.File(name);
    MeasurementArchive writer;
    EXPECT_TRUE(writer.SaveDatasets(file, {ValDataset("SN-1", "a"), ValDataset("SN-1", "b"), ValDataset("SN-2", "c")}));
    return file;
  }

  test::TempDir dir{"zepdata"};
  std::string path = dir.File("archive.sqlite3");
};

TEST_F(ZepdataImport, FilesThatAreNotExactlyOursAddNothingAndSayWhy) {
  struct Case {
    const char* name;
    std::function<void(const std::string& file)> spoil;
    const char* says;
  };
  const std::vector<Case> cases = {
      // The probe's file: a dataset table without its key, one row many times over one large record.
      {"dataset table without its key",
       [](const std::string& f) {
         RawExec(f,
                 "PRAGMA foreign_keys = OFF; CREATE TABLE d2 AS SELECT * FROM dataset; DROP TABLE dataset;"
                 "ALTER TABLE d2 RENAME TO dataset; INSERT INTO dataset SELECT * FROM dataset;"
                 "INSERT INTO dataset SELECT * FROM dataset; UPDATE record SET text = printf('%.*c', 1000000, 'x')"
                 " WHERE id = 1; PRAGMA journal_mode = DELETE");
       },
       "not a measurement archive of this program"},
      {"an extra column", [](const std::string& f) { RawExec(f, "ALTER TABLE record ADD COLUMN extra TEXT"); },
       "not a measurement archive of this program"},
      {"a record that does not parse",
       [](const std::string& f) { RawExec(f, "UPDATE record SET text = 'garbage' WHERE dataset_id = 2"); },
       "Dataset 2: its records cannot be read again"},
      {"a record larger than any dataset the meter writes",
       [](const std::string& f) {
         RawExec(f, "UPDATE record SET text = printf('%.*c', 17000000, 'x') WHERE dataset_id = 3");
       },
       "dataset 3 is larger"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = SavedFile(std::string(c.name) + ".zepdata");
    c.spoil(file);
    MeasurementArchive a;
    ASSERT_TRUE(a.Open(path));
    const auto imported = a.Import(file);
    ASSERT_FALSE(imported);
    EXPECT_NE(imported.error().message.find(c.says), std::string::npos) << imported.error().message;
    EXPECT_TRUE(a.AllIds()->empty());
  }
}

TEST_F(ZepdataImport, ImportReadsTheFileAsItIsAndRefusesTheArchiveItself) {
  // A file left in WAL mode: reading it must not make -wal or -shm files beside it.
  const std::string file = SavedFile("three.zepdata");
  RawExec(file, "PRAGMA journal_mode = WAL");
  ASSERT_FALSE(fs::exists(file + "-wal"));
  MeasurementArchive a;
  ASSERT_TRUE(a.Open(path));
  const auto imported = a.Import(file);
  ASSERT_TRUE(imported) << imported.error().message;
  EXPECT_EQ(*imported, 3);
  EXPECT_FALSE(fs::exists(file + "-wal"));
  EXPECT_FALSE(fs::exists(file + "-shm"));

  const auto self = a.Import(path);
  ASSERT_FALSE(self);
  EXPECT_EQ(a.AllIds()->size(), 3u);
  // Nor is the archive ever a saved file's target.
  EXPECT_FALSE(a.SaveTo(path, *a.AllIds()));
  EXPECT_EQ(a.AllIds()->size(), 3u);
}

// The archive's place without HOME: the home of the password database, never the root; nothing
// when the user has no home (nobody's is "/nonexistent").
TEST(ArchivePlace, WithoutHomeTheUsersHomeFromThePasswordDatabaseOrNothing) {
  const auto placeIn = [](uid_t uid) {
    int fds[2];
    if (::pipe(fds) != 0) return std::string("?");
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::unsetenv("HOME");
      ::unsetenv("XDG_DATA_HOME");
      ::unsetenv("ZEPTOOLS_ARCHIVE");
      ::setenv("ZEPTOOLS_CONFIG_HOME", "/nonexistent/zep", 1);
      if (uid != ::getuid() && ::setuid(uid) != 0) ::_exit(1);
      const std::string place = ResolveArchiveLocation();
      (void)!::write(fds[1], place.data(), place.size());
      ::_exit(0);
    }
    ::close(fds[1]);
    std::string place;
    char buffer[512];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) place.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    ::waitpid(pid, nullptr, 0);
    return place;
  };
  const std::string own = placeIn(::getuid());
  EXPECT_EQ(own.rfind("/.local/share", 0), std::string::npos) << own;
  EXPECT_NE(own.find("/.local/share/zeptools/archive.sqlite3"), std::string::npos) << own;
  if (::geteuid() == 0) {
    EXPECT_EQ(placeIn(65534), "");
    MeasurementArchive a;
    EXPECT_FALSE(a.Open(""));
    EXPECT_NE(a.Message().find("no home folder"), std::string::npos) << a.Message();
  }
}

}  // namespace
}  // namespace zep
