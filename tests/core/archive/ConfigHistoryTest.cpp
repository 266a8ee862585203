#include "archive/ConfigHistory.h"

#include <gtest/gtest.h>

#include "config/CableItem.h"
#include "config/ConfigFile.h"
#include "support/ArchiveSqlite.h"
#include "support/TempDir.h"

namespace zep {
namespace {

TEST(ConfigHistoryTest, KeepsTheExactBytesPerMeterNewestFirstAndSurvivesTheMigration) {
  test::TempDir dir{"history"};
  const std::string path = dir.File("archive.sqlite3");
  // An archive of the previous schema gets the history table on opening.
  ASSERT_TRUE(SqliteStore::CreateAtVersion(path, 2));
  CConfigDoc doc;
  auto loop = std::make_unique<CAntennaItem>();
  loop->LongName().SetValue("Loop");
  loop->AddPoint(100e6, 20.0);
  loop->AddPoint(200e6, 22.5);
  doc.AppendItem(TableKind::Antennas, std::move(loop));
  const std::string bytes = WriteConfigBytes(doc);

  MeasurementArchive a;
  ASSERT_TRUE(a.Open(path)) << a.Message();
  EXPECT_EQ(test::SqliteOf(a).QueryInt("PRAGMA user_version"), kArchiveSchemaVersion);
  const auto first = a.KeepConfiguration("SN-1", ConfigDirection::Backup, bytes, {1, 0, 0, 0, 0, 0});
  const auto second = a.KeepConfiguration("SN-2", ConfigDirection::Read, "x", {});
  const auto third = a.KeepConfiguration("SN-1", ConfigDirection::Sent, bytes, {1, 0, 0, 0, 0, 0});
  ASSERT_TRUE(first && second && third);

  auto sn1 = *a.ConfigurationHistory("SN-1");
  ASSERT_EQ(sn1.size(), 2u);
  EXPECT_EQ(sn1[0].id, third);
  EXPECT_EQ(sn1[0].direction, ConfigDirection::Sent);
  EXPECT_EQ(sn1[1].direction, ConfigDirection::Backup);
  EXPECT_EQ(sn1[1].counts[0], 1);
  EXPECT_EQ(a.ConfigurationHistory()->size(), 3u);

  std::string back;
  KeptConfiguration info;
  ASSERT_TRUE(a.FetchConfiguration(first, back, &info));
  EXPECT_EQ(back, bytes);
  EXPECT_EQ(info.serialNumber, "SN-1");
  EXPECT_FALSE(a.FetchConfiguration(third + 1, back));
}

TEST(ConfigHistoryTest, HistoryReferences) {
  EXPECT_EQ(ParseHistoryReference("history:12"), 12);
  for (const char* bad : {"history:", "history:0", "history:-3", "history:1x", "12", "file.zep"})
    EXPECT_EQ(ParseHistoryReference(bad), 0) << bad;
}

}  // namespace
}  // namespace zep
