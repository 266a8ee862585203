// The archive on PostgreSQL answers as the SQLite archive does, keeps a dataset once when two
// programs write it at once, and refuses what is not ours. Runs against the private server that the
// test script starts (ZEP_TEST_PG, ZEP_TEST_PG_ADMIN); without it the cases skip.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>


#include "archive/MeasurementArchive.h"
#include "archive/PgConnection.h"
#include "core/archive/ArchiveFixture.h"
#include "support/PgScratchDatabase.h"
#include "support/TempDir.h"

namespace zep {
namespace {

using test::Env;
using test::ScratchDatabase;

#define NEED_SERVER(db) \
  if ((db).Uri().empty()) GTEST_SKIP() << "no test server (ZEP_TEST_PG, ZEP_TEST_PG_ADMIN)"

// What an archive shows after the same history of writes: the list, a filtered list, the records of
// every dataset, the history, the device of a dataset.
struct Picture {
  std::vector<std::string> rows;
  std::vector<std::string> filtered;
  std::vector<std::string> records;
  std::vector<std::string> history;
  std::string device;
  int deleted = 0;
  std::vector<std::string> faults;
};

ArchiveReadout Readout(const std::string& serial) {
  ArchiveReadout r;
  r.serialNumber = serial;
  return r;
}

Picture Exercise(MeasurementArchive& a) {
  Picture p;
  ArchiveReadout first = Readout("100042");
  first.deviceType = "ZEP";
  first.deviceId = "ID7";
  first.firmware = "V1.5.7";
  first.calibrationDate = "03/14/2025";
  EXPECT_GT(a.Keep(first, test::ValDataset("100042", "Roof North")), 0);
  EXPECT_GT(a.Keep(first, test::ValDataset("100042", "Büro 2", 2)), 0);
  ArchiveReadout again = Readout("100042");
  // The same dataset read again is kept once and linked to the second read-out too.
  EXPECT_EQ(a.Keep(again, test::ValDataset("100042", "Roof North")), 1);
  ArchiveReadout other = Readout("200007");
  EXPECT_GT(a.Keep(other, test::ValDataset("200007", "100% site_a")), 0);
  const auto all = a.List();
  EXPECT_TRUE(all.ok());
  for (const auto& r : *all)
    p.rows.push_back(std::to_string(r.id) + " " + r.serialNumber + " " + std::to_string(r.type) + " " + r.comment + " " +
                     std::to_string(r.subCount) + " " + std::to_string(r.readoutId));
  ReadoutTags tags;
  tags.project = "Tower 7";
  tags.site = "Hill";
  EXPECT_TRUE(*a.TagReadout(first.id, tags));
  EXPECT_FALSE(*a.TagReadout(99, tags));
  for (const char* filter : {"roof", "100%", "site_", "serial:200007 VAL", "büro", "project:tower", "site:hill roof"}) {
    const auto found = a.List(ParseArchiveFilter(filter));
    for (const auto& r : *found) p.filtered.push_back(std::string(filter) + "=" + std::to_string(r.id));
  }
  std::vector<ReceivedDataset> fetched;
  EXPECT_TRUE(a.Fetch({3, 99, 1}, fetched).ok());
  for (const auto& d : fetched)
    for (const auto& record : d.records) p.records.push_back(d.serialNumber + ":" + record);
  EXPECT_GT(a.KeepConfiguration("100042", ConfigDirection::Backup, std::string("\0\x01zep\xff", 6), {1, 2, 3, 4, 5, 6}), 0);
  const auto history = a.ConfigurationHistory("100042");
  for (const auto& k : *history)
    p.history.push_back(k.serialNumber + " " + ConfigDirectionKey(k.direction) + " " + std::to_string(k.size));
  const auto readouts = a.Readouts();
  for (const auto& r : *readouts)
    p.history.push_back(r.serialNumber + " " + r.project + " " + r.site + " " + std::to_string(r.kept) + " " +
                        std::to_string(r.uid.size()));
  std::string bytes;
  EXPECT_TRUE(a.FetchConfiguration(1, bytes));
  EXPECT_EQ(bytes, std::string("\0\x01zep\xff", 6));
  const DeviceInfo device = a.DeviceOf(1);
  p.device = device.deviceType + " " + device.firmwareVersion + " " + device.calibrationDateText;
  p.deleted = *a.Delete({2, 77});
  EXPECT_EQ(a.ReadoutDatasets(a.LastReadout()), std::vector<std::int64_t>{3});
  p.faults = a.Check();
  return p;
}

TEST(PgStoreTest, AnswersAsTheSqliteArchiveDoes) {
  ScratchDatabase db;
  NEED_SERVER(db);
  test::TempDir dir("pgstore");
  MeasurementArchive local;
  ASSERT_TRUE(local.Open(dir.File("archive.sqlite3")));
  const Picture expected = Exercise(local);
  const auto has = [&expected](const std::string& row) {
    return std::find(expected.filtered.begin(), expected.filtered.end(), row) != expected.filtered.end();
  };
  EXPECT_TRUE(has("project:tower=1") && has("project:tower=2") && has("site:hill roof=1"));
  EXPECT_FALSE(has("project:tower=3") || has("site:hill roof=2"));

  MeasurementArchive team;
  ASSERT_TRUE(team.Open(db.Uri())) << team.Message();
  EXPECT_TRUE(team.Writable());
  const Picture seen = Exercise(team);
  EXPECT_EQ(seen.rows, expected.rows);
  EXPECT_EQ(seen.filtered, expected.filtered);
  EXPECT_EQ(seen.records, expected.records);
  EXPECT_EQ(seen.history, expected.history);
  EXPECT_EQ(seen.device, expected.device);
  EXPECT_EQ(seen.deleted, 1);
  EXPECT_EQ(seen.faults, std::vector<std::string>{});

  // Opened again, for reading: the same rows.
  MeasurementArchive reader;
  ASSERT_TRUE(reader.Open(db.Uri(), MeasurementArchive::Access::Read)) << reader.Message();
  EXPECT_EQ(reader.State(), ArchiveState::ReadOnly);
  EXPECT_EQ(reader.List()->size(), 2u);
}

TEST(PgStoreTest, TwoProgramsKeepingTheSameDatasetsKeepThemOnce) {
  ScratchDatabase db;
  NEED_SERVER(db);
  constexpr int kDatasets = 20;
  std::atomic<int> failures{0};
  std::vector<std::thread> writers;
  for (int w = 0; w < 3; ++w)
    writers.emplace_back([&] {
      MeasurementArchive a;
      if (!a.Open(db.Uri())) {
        ++failures;
        return;
      }
      ArchiveReadout readout = Readout("100042");
      for (int k = 0; k < kDatasets; ++k)
        if (a.Keep(readout, test::ValDataset("100042", "spot " + std::to_string(k))) == 0) ++failures;
    });
  for (auto& t : writers) t.join();
  EXPECT_EQ(failures, 0);
  MeasurementArchive a;
  ASSERT_TRUE(a.Open(db.Uri(), MeasurementArchive::Access::Read));
  EXPECT_EQ(a.List()->size(), static_cast<std::size_t>(kDatasets));
}

TEST(PgStoreTest, ForeignAndNewerDatabasesAreNeverWritten) {
  ScratchDatabase foreign;
  NEED_SERVER(foreign);
  {
    auto conn = pg::Connection::Open(foreign.Uri(), 10);
    ASSERT_TRUE(conn.ok());
    ASSERT_TRUE(conn->Exec("CREATE TABLE invoices(id int)").ok());
  }
  MeasurementArchive a;
  EXPECT_FALSE(a.Open(foreign.Uri()));
  EXPECT_EQ(a.State(), ArchiveState::Foreign);
  EXPECT_NE(a.Message().find("not a ZEP-Tools archive"), std::string::npos) << a.Message();
  {
    auto conn = pg::Connection::Open(foreign.Uri(), 10);
    EXPECT_EQ(conn->Exec("SELECT to_regclass('dataset') IS NULL")->Text(0, 0), "t");
  }

  ScratchDatabase newer;
  {
    MeasurementArchive made;
    ASSERT_TRUE(made.Open(newer.Uri()));
    auto conn = pg::Connection::Open(newer.Uri(), 10);
    ASSERT_TRUE(conn->Exec("UPDATE zeptools_archive SET schema_version = schema_version + 1").ok());
  }
  MeasurementArchive b;
  ASSERT_TRUE(b.Open(newer.Uri()));
  EXPECT_EQ(b.State(), ArchiveState::ReadOnlyNewer);
  ArchiveReadout r = Readout("100042");
  EXPECT_EQ(b.Keep(r, test::ValDataset("100042", "x")), 0);
  EXPECT_NE(b.Message().find("newer version"), std::string::npos) << b.Message();
}

TEST(PgStoreTest, ReadOnlyRoleIsToldPlainly) {
  ScratchDatabase db;
  NEED_SERVER(db);
  {
    MeasurementArchive made;
    ASSERT_TRUE(made.Open(db.Uri()));
  }
  auto root = pg::Connection::Open(Env("ZEP_TEST_PG_ADMIN"), 10);
  ASSERT_TRUE(root.ok());
  (void)root->Exec("CREATE ROLE zep_store_reader LOGIN");
  auto owner = pg::Connection::Open(db.Uri(), 10);
  ASSERT_TRUE(owner->Exec("GRANT SELECT ON ALL TABLES IN SCHEMA public TO zep_store_reader").ok());
  std::string readerUri = db.Uri();
  readerUri.replace(readerUri.find("://") + 3, readerUri.find('@') - readerUri.find("://") - 3, "zep_store_reader");
  MeasurementArchive a;
  ASSERT_TRUE(a.Open(readerUri)) << a.Message();
  ArchiveReadout r = Readout("100042");
  EXPECT_EQ(a.Keep(r, test::ValDataset("100042", "x")), 0);
  EXPECT_EQ(a.Message(), "The archive is read-only for this user.");
  EXPECT_TRUE(a.List().ok());
  (void)owner->Exec("REVOKE ALL ON ALL TABLES IN SCHEMA public FROM zep_store_reader");
}

}  // namespace
}  // namespace zep
