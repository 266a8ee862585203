// The team archive on the command line, against the private PostgreSQL server of the test script:
// read-outs written into it directly by two zep at once, pushed from a local archive and pulled into
// an empty one (the same export bytes), each read-out once however often it is pushed.
#include <gtest/gtest.h>

#include <string>

#include "LinkTestUtil.h"
#include "support/PgScratchDatabase.h"
#include "support/SimProcess.h"
#include "support/SimTestUtil.h"

namespace {

using linktest::RunZep;
using linktest::ZepRun;

#define NEED_SERVER(db) \
  if ((db).Uri().empty()) GTEST_SKIP() << "no test server (ZEP_TEST_PG, ZEP_TEST_PG_ADMIN)"

TEST(TeamArchiveCli, PushThenPullGivesTheSameExportAndNothingTwice) {
  zep::test::ScratchDatabase team;
  NEED_SERVER(team);
  SimTempDir dir;
  {
    SimProcess sim({"--profile", "demo"});
    ZepRun r = RunZep(dir, {"readout", "--port", sim.portPath()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // A configuration read from the same meter: its history entry goes along.
    r = RunZep(dir, {"config", "pull", dir.File("meter.zep"), "--port", sim.portPath()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
  }
  ZepRun r = RunZep(dir, {"archive", "push", team.Uri()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("read-outs 1, datasets 11; read-outs already there: 0"), std::string::npos) << r.out;
  r = RunZep(dir, {"archive", "push", team.Uri()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("read-outs 0, datasets 0; read-outs already there: 1"), std::string::npos) << r.out;

  const std::string other = dir.File("other.sqlite3");
  r = RunZep(dir, {"--archive", other, "archive", "pull", team.Uri()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(RunZep(dir, {"archive", "export", "--csv", dir.File("local.csv")}).exitCode, 0);
  ASSERT_EQ(RunZep(dir, {"--archive", other, "archive", "export", "--csv", dir.File("pulled.csv")}).exitCode, 0);
  const std::string local = ReadWholeFile(dir.File("local.csv"));
  EXPECT_FALSE(local.empty());
  EXPECT_EQ(ReadWholeFile(dir.File("pulled.csv")), local);
  r = RunZep(dir, {"--archive", other, "config", "history", "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("\"direction\": \"read\""), std::string::npos) << r.out;

  // Without a location and without the setting: said, and nothing done.
  r = RunZep(dir, {"archive", "push"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("No team archive is set"), std::string::npos) << r.err;
}

TEST(TeamArchiveCli, TwoReadoutsIntoTheServerAtOnceKeepEveryDatasetOnce) {
  zep::test::ScratchDatabase team;
  NEED_SERVER(team);
  SimTempDir dir;
  SimProcess a({"--profile", "demo"});
  SimProcess b({"--profile", "demo"});
  SimTempDir dirB;
  const pid_t first = linktest::StartZep(dir, {"--archive", team.Uri(), "readout", "--port", a.portPath()});
  const pid_t second = linktest::StartZep(dirB, {"--archive", team.Uri(), "readout", "--port", b.portPath()});
  ASSERT_EQ(linktest::WaitZep(first, std::chrono::seconds(180)), 0) << ReadWholeFile(dir.File("zep.err"));
  ASSERT_EQ(linktest::WaitZep(second, std::chrono::seconds(180)), 0) << ReadWholeFile(dirB.File("zep.err"));
  // Both meters are the same demo meter: its datasets are kept once, in two read-outs.
  ZepRun r = RunZep(dir, {"--archive", team.Uri(), "archive", "list", "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  int rows = 0;
  for (std::size_t at = 0; (at = r.out.find("\"id\":", at)) != std::string::npos; ++at) ++rows;
  EXPECT_EQ(rows, 11) << r.out;

  // A location holding a password is refused, and says where the password belongs.
  r = RunZep(dir, {"--archive", "postgresql://zeptest:secret@127.0.0.1/zeptest", "archive", "list"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find(".pgpass"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("secret"), std::string::npos) << r.err;
}

}  // namespace
