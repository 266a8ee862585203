/*
 * Tests MeasurementArchive, the SQLite store of datasets received from devices. Open creates or
 * migrates the file, and Keep stores a dataset for a read-out and returns its id, or 0 with the
 * reason in Message. List and AllIds find ids, LoadInto rebuilds datasets into a CDatasetTree, and
 * Check reports inconsistencies. The tests compare rebuilt trees with trees built straight from
 * the received datasets, damage files by raw SQL or byte edits, and run writers in forked
 * processes to check what survives kills and concurrent use.
 */
#include "archive/MeasurementArchive.h"
#include "support/ArchiveSqlite.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "archive/ArchiveRecorder.h"
#include "core/archive/ArchiveFixture.h"
#include "datalog/DatasetTree.h"
#include "link/DeviceInfo.h"
#include "support/TempDir.h"

namespace zep {
namespace {

using test::ValDataset;

// Runs SQL on a file with SQLite directly, outside the archive's own rules.
void RawExec(const std::string& path, const std::string& sql) {
  // A failure to open or run fails the test here. The error text is released with sqlite3_free, as
  // the SQLite API requires.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// The values of every dataset in a store: what the pages show.
std::vector<std::string> Values(const CDatasetTree& store) {
  // Each line joins serial, display name, comment, copy number and every value. Two trees
  // therefore compare equal only when all of these agree, in the same order.
  std::vector<std::string> out;
  for (std::size_t d = 0; d < store.DeviceCount(); ++d) {
    const CDeviceNode* dev = store.DeviceAt(d);
    for (std::size_t i = 0; i < dev->DatasetCount(); ++i) {
      const CDatasetNode* n = dev->DatasetAt(i);
      std::string line = dev->Device().SerialNumber() + "|" + n->Header()->DisplayName() + "|" + n->Header()->Comment() +
                         "|" + std::to_string(n->Header()->copyNumber);
      for (std::size_t k = 0; k < n->DataCount(); ++k)
        line += "|" + std::to_string(static_cast<const CValData&>(*n->DataAt(k)).value);
      out.push_back(line);
    }
  }
  return out;
}

class ArchiveTest : public ::testing::Test {
 protected:
  test::TempDir dir{"archive"};
  std::string path = dir.File("data/archive.sqlite3");
};

// Three datasets are kept and also added straight to a tree; the last two share a comment. The
// tree the archive rebuilds must match, and Check must find nothing wrong.
TEST_F(ArchiveTest, KeepsDatasetsAndBuildsThemAgainAsTheReadoutDid) {
  MeasurementArchive a;
  ASSERT_TRUE(a.Open(path)) << a.Message();
  ArchiveReadout r{.serialNumber = "SN-1", .firmware = "V1.5.7"};
  std::vector<ReceivedDataset> sent = {ValDataset("SN-1", "first", 3, "-1.5"), ValDataset("SN-1", "second", 1, "7.25"),
                                       ValDataset("SN-1", "second", 1, "8.25")};
  CDatasetTree direct;
  for (const auto& d : sent) {
    ASSERT_NE(a.Keep(r, d), 0) << a.Message();
    ASSERT_TRUE(AddReceivedDataset(direct, d));
  }
  CDatasetTree loaded;
  ASSERT_TRUE(a.LoadInto(loaded, a.ReadoutDatasets(r.id)));
  EXPECT_EQ(Values(loaded), Values(direct));
  // Three datasets with the same type, store and time: copies 0, 1 and 2, as in a read-out.
  EXPECT_EQ(Values(loaded)[2].substr(Values(loaded)[2].find("|second|") + 8, 1), "2");
  EXPECT_TRUE(a.Check().empty());
}

// Keeping a dataset again for another read-out returns the same id and links it to both read-outs.
// Changing only the serial number makes it a separate dataset, so there are two ids in all.
TEST_F(ArchiveTest, SameDatasetReadTwiceIsStoredOnceAndLinkedToBothReadouts) {
  MeasurementArchive a;
  ASSERT_TRUE(a.Open(path));
  ArchiveReadout first{.serialNumber = "SN-1"}, second{.serialNumber = "SN-1"}, other{.serialNumber = "SN-2"};
  const auto d = ValDataset("SN-1", "twice");
  const auto id = a.Keep(first, d);
  EXPECT_EQ(a.Keep(second, d), id);
  auto onOther = d;
  onOther.serialNumber = "SN-2";
  EXPECT_NE(a.Keep(other, onOther), id);  // another device's dataset is another dataset
  EXPECT_EQ(a.AllIds()->size(), 2u);
  EXPECT_EQ(a.ReadoutDatasets(first.id), std::vector<std::int64_t>{id});
  EXPECT_EQ(a.ReadoutDatasets(second.id), std::vector<std::int64_t>{id});
  EXPECT_NE(first.id, second.id);
}

// Builds three files that are not usable archives: a text file, a SQLite database with another
// table, and an archive whose bytes past the 100-byte SQLite header are overwritten. The
// checkpoint first moves the write-ahead log into the main file, and the -wal and -shm files are
// removed, so the log cannot restore the damaged data.
TEST_F(ArchiveTest, ForeignFilesAreLeftByteForByte) {
  const std::string text = dir.File("notes.txt");
  ASSERT_TRUE(test::WriteWholeFile(text, "shopping list\nnot a database\n" + std::string(200, 'x')));
  const std::string other = dir.File("other.sqlite3");
  RawExec(other, "CREATE TABLE t(x); INSERT INTO t VALUES(1);");
  const std::string damaged = dir.File("damaged.sqlite3");
  {
    MeasurementArchive ours;
    ASSERT_TRUE(ours.Open(damaged));
    ArchiveReadout r{.serialNumber = "SN-1"};
    ours.Keep(r, ValDataset("SN-1", "x"));
  }
  RawExec(damaged, "PRAGMA wal_checkpoint(TRUNCATE)");
  std::string bytes = test::ReadWholeFile(damaged);
  for (std::size_t i = 100; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5);
  ASSERT_TRUE(test::WriteWholeFile(damaged, bytes));
  std::filesystem::remove(damaged + "-wal");
  std::filesystem::remove(damaged + "-shm");

  // For each file, the recorder keeps nothing and reports a message that names the file and asks
  // to move it aside. The file must stay byte for byte unchanged, with no log or journal left
  // beside it.
  for (const std::string& file : {text, other, damaged}) {
    SCOPED_TRACE(file);
    const std::string before = test::ReadWholeFile(file);
    std::string reported;
    {
      ArchiveRecorder recorder(file, DeviceInfo{}, [&reported](const std::string& m) { reported = m; });
      recorder.OnDatasetReceived(ValDataset("SN-1", "kept?"));
      recorder.OnReadoutEnded();
      EXPECT_EQ(recorder.Kept(), 0);
    }
    EXPECT_NE(reported.find(file), std::string::npos) << reported;
    EXPECT_NE(reported.find("move it aside"), std::string::npos) << reported;
    EXPECT_EQ(test::ReadWholeFile(file), before);
    EXPECT_FALSE(std::filesystem::exists(file + "-wal"));
    EXPECT_FALSE(std::filesystem::exists(file + "-journal"));
  }
}

// Raising user_version past kArchiveSchemaVersion makes Open succeed in the ReadOnlyNewer state.
// Listing still works, Keep returns 0, and reopening finds the same single dataset.
TEST_F(ArchiveTest, NewerSchemaIsOpenedForReadingOnly) {
  {
    MeasurementArchive a;
    ASSERT_TRUE(a.Open(path));
    ArchiveReadout r{.serialNumber = "SN-1"};
    ASSERT_NE(a.Keep(r, ValDataset("SN-1", "old")), 0);
  }
  RawExec(path, "PRAGMA user_version = " + std::to_string(kArchiveSchemaVersion + 1));
  MeasurementArchive a;
  ASSERT_TRUE(a.Open(path));
  EXPECT_EQ(a.State(), ArchiveState::ReadOnlyNewer);
  EXPECT_NE(a.Message().find("newer version"), std::string::npos);
  EXPECT_EQ(a.List()->size(), 1u);
  ArchiveReadout r{.serialNumber = "SN-1"};
  EXPECT_EQ(a.Keep(r, ValDataset("SN-1", "new")), 0);
  a.Close();
  MeasurementArchive b;
  ASSERT_TRUE(b.Open(path));
  EXPECT_EQ(b.List()->size(), 1u);
}

TEST_F(ArchiveTest, FirstSchemaVersionIsMigrated) {
  std::filesystem::create_directories(dir.File("data"));
  // Raw SQL fills a version-1 file with one device, one read-out and a two-record dataset built
  // from the fixture's own info and records. Open must migrate it to the current version, moving
  // the firmware into device_firmware, and the dataset must load equal to the directly built tree.
  ASSERT_TRUE(SqliteStore::CreateAtVersion(path, 1));
  const auto d = ValDataset("SN-7", "from version one", 2);
  RawExec(path,
          "INSERT INTO device(id, serial) VALUES(1, 'SN-7');"
          "INSERT INTO readout(id, device_id, time, program_version, firmware) VALUES(1, 1, '2026-01-01T00:00:00Z', "
          "'1.0.0', 'V1.5.7');"
          "INSERT INTO dataset(id, device_id, digest, fw_major, fw_minor, fw_patch, info, type, store_mode, "
          "date_time, comment, sub_count, value_count) VALUES(1, 1, x'00', 1, 5, 7, '" + d.info + "', 8, 'MAN', " +
          std::to_string(d.dateTime) + ", 'from version one', 2, 2);"
          "INSERT INTO record(dataset_id, idx, text) VALUES(1, 0, '" + d.records[0] + "'), (1, 1, '" + d.records[1] + "');"
          "INSERT INTO readout_dataset VALUES(1, 1, 0);");
  MeasurementArchive a;
  ASSERT_TRUE(a.Open(path)) << a.Message();
  EXPECT_EQ(test::SqliteOf(a).QueryInt("PRAGMA user_version"), kArchiveSchemaVersion);
  EXPECT_EQ(test::SqliteOf(a).QueryInt("SELECT COUNT(*) FROM device_firmware WHERE version = 'V1.5.7'"), 1);
  CDatasetTree loaded, direct;
  ASSERT_TRUE(a.LoadInto(loaded, {1}));
  ASSERT_TRUE(AddReceivedDataset(direct, d));
  EXPECT_EQ(Values(loaded), Values(direct));
  EXPECT_TRUE(a.Check().empty());
  // A read-out kept after the migration keeps the meter's calibration date; older ones have none.
  ArchiveReadout r{.serialNumber = "SN-7", .calibrationDate = "03/14/2025"};
  const std::int64_t kept = a.Keep(r, ValDataset("SN-7", "after"));
  EXPECT_GT(kept, 1);
  EXPECT_EQ(a.DeviceOf(kept).calibrationDateText, "03/14/2025");
  EXPECT_EQ(a.DeviceOf(1).calibrationDateText, "");
  EXPECT_EQ(a.DeviceOf(1).firmwareVersion, "V1.5.7");
}

// The child keeps datasets in an endless loop and writes each id to the pipe only after Keep has
// returned it. The parent closes its write end so reading ends once the child is gone, kills the
// child with SIGKILL after 150 ids, and reads any ids still in the pipe. On reopening, the archive
// must pass Check and hold every reported id.
TEST_F(ArchiveTest, KilledWriterLeavesASoundArchiveWithEveryCommittedDataset) {
  { MeasurementArchive create; ASSERT_TRUE(create.Open(path)); }
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    MeasurementArchive a;
    if (!a.Open(path)) _exit(3);
    ArchiveReadout r{.serialNumber = "SN-K"};
    for (int i = 0;; ++i) {
      const std::int64_t id = a.Keep(r, ValDataset("SN-K", "n" + std::to_string(i), 1 + i % 4));
      if (id == 0) _exit(4);
      if (write(fds[1], &id, sizeof id) != sizeof id) _exit(5);
    }
  }
  close(fds[1]);
  std::vector<std::int64_t> committed;
  std::int64_t id = 0;
  while (committed.size() < 150 && read(fds[0], &id, sizeof id) == sizeof id) committed.push_back(id);
  ASSERT_EQ(kill(child, SIGKILL), 0);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status));
  while (read(fds[0], &id, sizeof id) == sizeof id) committed.push_back(id);
  close(fds[0]);
  ASSERT_GE(committed.size(), 150u);

  MeasurementArchive a;
  ASSERT_TRUE(a.Open(path)) << a.Message();
  EXPECT_EQ(a.Check(), std::vector<std::string>{});
  const auto ids = *a.AllIds();
  // binary_search relies on AllIds returning the ids in ascending order.
  for (const std::int64_t c : committed) EXPECT_TRUE(std::binary_search(ids.begin(), ids.end(), c)) << c;
  CDatasetTree loaded;
  EXPECT_TRUE(a.LoadInto(loaded, committed));
}

// Two forked writers keep 60 datasets each under different serials, with a filtered listing after
// every Keep. A child prints the message and exits with 4 if a Keep fails. Afterwards all 120 ids
// must be present and Check must find nothing.
TEST_F(ArchiveTest, TwoWritersAtOnceBothKeepEverything) {
  { MeasurementArchive create; ASSERT_TRUE(create.Open(path)); }
  constexpr int kEach = 60;
  std::vector<pid_t> children;
  for (int w = 0; w < 2; ++w) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      MeasurementArchive a;
      if (!a.Open(path)) _exit(3);
      ArchiveReadout r{.serialNumber = "SN-W" + std::to_string(w)};
      for (int i = 0; i < kEach; ++i) {
        if (a.Keep(r, ValDataset(r.serialNumber, "w" + std::to_string(i))) == 0) {
          std::fprintf(stderr, "%s\n", a.Message().c_str());
          _exit(4);
        }
        (void)a.List(ArchiveFilter{.words = {"w1"}});  // a reader in between
      }
      _exit(0);
    }
    children.push_back(child);
  }
  for (const pid_t c : children) {
    int status = 0;
    waitpid(c, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  MeasurementArchive a;
  ASSERT_TRUE(a.Open(path));
  EXPECT_EQ(a.AllIds()->size(), 2u * kEach);
  EXPECT_TRUE(a.Check().empty());
}

TEST_F(ArchiveTest, FullDiskFailsWithAMessage) {
  MeasurementArchive a;
  ASSERT_TRUE(a.Open(path));
  ArchiveReadout r{.serialNumber = "SN-1"};
  ASSERT_NE(a.Keep(r, ValDataset("SN-1", "fits")), 0);
  // The page limit stands in for a full disk: SQLite answers both with SQLITE_FULL.
  ASSERT_TRUE(test::SqliteOf(a).Exec("PRAGMA max_page_count = " + std::to_string(test::SqliteOf(a).QueryInt("PRAGMA page_count"))));
  EXPECT_EQ(a.Keep(r, ValDataset("SN-1", "does not fit", 40, std::string(3000, '1'))), 0);
  EXPECT_NE(a.Message().find("is full"), std::string::npos) << a.Message();
  EXPECT_EQ(a.AllIds()->size(), 1u);
}

// Every word must match, and words match comments regardless of case. 'serial:' limits the list to
// one device, and a bare serial or type name also matches. Dates form ranges with '..', open at
// either end. The fixture dates every dataset 7 March 2007.
TEST_F(ArchiveTest, FilterFindsByWordsSerialTypeAndDate) {
  MeasurementArchive a;
  ASSERT_TRUE(a.Open(path));
  ArchiveReadout r1{.serialNumber = "SN-1"}, r2{.serialNumber = "SN-2"};
  a.Keep(r1, ValDataset("SN-1", "Roof antenna north"));
  a.Keep(r1, ValDataset("SN-1", "Basement"));
  a.Keep(r2, ValDataset("SN-2", "roof south"));
  struct Case {
    const char* filter;
    std::size_t rows;
  } cases[] = {{"roof", 2},           {"roof north", 1},      {"serial:SN-2", 1}, {"VAL", 3},
               {"SPEC", 0},           {"2007-03-07", 3},      {"2007-03-08..", 0}, {"..2007-03-06", 0},
               {"2007-03-01..2007-03-07 basement", 1},       {"100%", 0},        {"SN-1", 2}};
  for (const auto& c : cases) EXPECT_EQ(a.List(ParseArchiveFilter(c.filter))->size(), c.rows) << c.filter;
}

// SaveTo writes the chosen dataset to a standalone file with no -wal file. That file opens for
// reading and loads equal to the original. Importing it twice into another archive returns 1 both
// times and still leaves one dataset.
TEST_F(ArchiveTest, SavedFileOpensAgainAndImportsOnce) {
  MeasurementArchive a;
  ASSERT_TRUE(a.Open(path));
  ArchiveReadout r{.serialNumber = "SN-1"};
  const auto one = a.Keep(r, ValDataset("SN-1", "one", 2));
  a.Keep(r, ValDataset("SN-1", "two"));
  const std::string file = dir.File("sent.zepdata");
  ASSERT_TRUE(a.SaveTo(file, {one}));
  EXPECT_FALSE(std::filesystem::exists(file + "-wal"));
  MeasurementArchive f;
  ASSERT_TRUE(f.Open(file, MeasurementArchive::Access::Read));
  CDatasetTree fromFile, fromArchive;
  ASSERT_TRUE(f.LoadInto(fromFile, *f.AllIds()));
  ASSERT_TRUE(a.LoadInto(fromArchive, {one}));
  EXPECT_EQ(Values(fromFile), Values(fromArchive));

  test::TempDir otherDir{"archive2"};
  MeasurementArchive b;
  ASSERT_TRUE(b.Open(otherDir.File("b.sqlite3")));
  EXPECT_EQ(b.Import(file).value_or(-1), 1);
  EXPECT_EQ(b.Import(file).value_or(-1), 1);
  EXPECT_EQ(b.AllIds()->size(), 1u);
}

}  // namespace
}  // namespace zep
