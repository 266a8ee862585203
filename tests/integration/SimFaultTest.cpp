// Scheduled faults of the simulator and the decoy ports.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>

#include "support/SimClient.h"
#include "support/SimProcess.h"
#include "support/SimTestUtil.h"

namespace {

using Clock = std::chrono::steady_clock;

long ElapsedMs(Clock::time_point since) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

TEST(SimFault, NoAnswerCountsDown) {
  SimTempDir dir;
  std::string log = dir.File("sim.log");
  SimProcess sim({"--log", log, "--no-answer", "DEV_INFO?:2", "--no-answer", ";REMOTE:once"});
  SimClient c(sim.portPath());
  ASSERT_TRUE(c.Set(";REMOTE ON"));
  ASSERT_TRUE(WaitForLog(log, "! no answer to REMOTE"));
  EXPECT_EQ(c.Query("REMOTE?"), "OFF");  // the unanswered command did nothing
  ASSERT_TRUE(RemoteOn(c));
  for (int attempt = 1; attempt <= 2; ++attempt) {
    ASSERT_TRUE(c.Write("DEV_INFO?;"));
    std::string seen = "no answer to DEV_INFO?";
    // Each miss is logged; wait for the n-th one before asking again.
    for (int waited = 0; waited < 10000; waited += 10) {
      std::string text = ReadWholeFile(log);
      std::size_t count = 0;
      for (std::size_t at = text.find(seen); at != std::string::npos; at = text.find(seen, at + 1)) ++count;
      if (count >= static_cast<std::size_t>(attempt)) break;
      usleep(10000);
    }
  }
  EXPECT_EQ(Fields(c.Query("DEV_INFO?").value_or("")).size(), 7u);
}

TEST(SimFault, ErrorCodeForACommand) {
  SimProcess sim({"--error", "MODE:406:1:applied", "--error", "DL_DATA?:408", "--error", "SU_SAVE:414:once"});
  SimClient c(sim.portPath());
  ASSERT_TRUE(RemoteOn(c));
  // The mode changes although the device reports a timing error (the program checks with MODE?).
  ASSERT_TRUE(c.Set("MODE TIME"));
  EXPECT_EQ(c.Error(), 406);
  EXPECT_EQ(c.Query("MODE?"), "TIME");
  ASSERT_TRUE(c.Set("MODE SPECTRUM"));
  EXPECT_EQ(c.Error(), 0);
  EXPECT_EQ(c.Query("DL_DATA? 1,1"), "");
  EXPECT_EQ(c.Error(), 408);
  EXPECT_EQ(c.Query("DL_DATA? 1,1"), "");
  EXPECT_EQ(c.Error(), 408);
  ASSERT_TRUE(c.Set("SU_SAVE 5,S,01.01.25,10:00:00\rSPECTRUM"));
  EXPECT_EQ(c.Error(), 414);
  EXPECT_EQ(c.Query("SU_LOAD? 5"), "noData");  // not applied
}

TEST(SimFault, QueryErrorsCanBeSilent) {
  SimProcess sim({"--query-error-reply", "none"});
  SimClient c(sim.portPath());
  ASSERT_TRUE(c.Write("MODE?;"));
  EXPECT_EQ(c.Error(), 412);  // the next reply is the error status, nothing came before it
}

TEST(SimFault, RemoteSwitchedOffOnTheDevice) {
  SimProcess sim({"--remote-off-after", "3"});
  SimClient c(sim.portPath());
  ASSERT_TRUE(c.Set(";REMOTE ON"));
  EXPECT_EQ(c.Query("MODE?"), "SPECTRUM");
  EXPECT_EQ(c.Query("REMOTE?"), "ON");
  EXPECT_EQ(c.Query("REMOTE?"), "OFF");
  EXPECT_EQ(c.Query("MODE?"), "");
  EXPECT_EQ(c.Error(), 412);
}

TEST(SimFault, SlowBytesAndBaudPacing) {
  {
    SimProcess sim({"--slow-bytes", "40"});
    SimClient c(sim.portPath());
    auto start = Clock::now();
    EXPECT_EQ(c.Query("REMOTE?"), "OFF");
    EXPECT_GE(ElapsedMs(start), 3 * 40);  // four bytes, three gaps at least
  }
  // 115200 baud is 11520 bytes a second at most.
  SimProcess sim({"--baud-pacing", "--profile", "bench-spectrum", "--spectrum-points", "3000"});
  SimClient c(sim.portPath());
  ASSERT_TRUE(RemoteOn(c));
  auto start = Clock::now();
  auto record = c.Query("DL_DATA? 1,1");
  ASSERT_TRUE(record);
  EXPECT_GE(ElapsedMs(start) + 5, static_cast<long>(record->size() * 1000 / 11520));
}

TEST(SimFault, LinkDropsAfterBytes) {
  SimProcess sim({"--drop-after", "10"});
  SimClient c(sim.portPath());
  ASSERT_TRUE(c.Write("REMOTE?;REMOTE?;REMOTE?;"));
  EXPECT_EQ(c.ReadBytes(10), "OFF;OFF;OF");
  EXPECT_EQ(c.Query("REMOTE?", 300), std::nullopt);  // dead from here on
  EXPECT_TRUE(sim.Running());
}

TEST(SimFault, HangUpMakesThePortVanish) {
  SimProcess sim({"--drop-after", "4", "--hang-up"});
  SimClient c(sim.portPath());
  EXPECT_EQ(c.Query("REMOTE?"), "OFF");
  ASSERT_TRUE(c.Write("REMOTE?;"));
  // The client sees the line drop: a hang-up or an error, never a reply.
  EXPECT_EQ(c.ReadUntil(';'), std::nullopt);
  for (int waited = 0; waited < 10000 && access(sim.portPath().c_str(), F_OK) == 0; waited += 10) usleep(10000);
  EXPECT_NE(access(sim.portPath().c_str(), F_OK), 0);
}

TEST(SimFault, CorruptRecordBreaksItsLayout) {
  SimProcess sim({"--corrupt-record", "1", "--corrupt-record", "2,2"});
  SimClient c(sim.portPath());
  ASSERT_TRUE(RemoteOn(c));
  auto damaged = c.Query("DL_DATA? 1,1").value_or("");
  EXPECT_EQ(damaged.substr(damaged.size() - 3), ",#\x7f");
  EXPECT_EQ(c.Query("DL_DATA? 2,1").value_or("").find('#'), std::string::npos);
  EXPECT_NE(c.Query("DL_DATA? 2,2").value_or("").find(",#"), std::string::npos);
}

TEST(SimFault, DecoyPortsAreNoDevice) {
  {
    SimTempDir dir;
    std::string log = dir.File("sim.log");
    SimProcess sim({"--silent", "--log", log});
    SimClient c(sim.portPath());
    ASSERT_TRUE(c.Write("REMOTE?;"));
    ASSERT_TRUE(WaitForLog(log, "silent: ignored"));
    EXPECT_TRUE(c.SilentFor(100));
  }
  SimProcess sim({"--garbage"});
  SimClient c(sim.portPath());
  auto reply = c.Query("REMOTE?");
  ASSERT_TRUE(reply);
  EXPECT_NE(*reply, "ON");
  EXPECT_NE(*reply, "OFF");
}

}  // namespace
