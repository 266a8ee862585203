// The simulator's remote-control interface, driven with raw bytes over its pseudo-terminal.
#include <gtest/gtest.h>

#include "support/SimClient.h"
#include "support/SimProcess.h"
#include "support/SimTestUtil.h"

namespace {

TEST(SimRemote, ConnectSequenceOfTheProgram) {
  SimProcess sim;
  SimClient c(sim.portPath());
  ASSERT_TRUE(c.isOpen());
  EXPECT_EQ(c.Query("REMOTE?"), "OFF");
  ASSERT_TRUE(c.Set(";REMOTE ON"));
  EXPECT_EQ(c.Query("ERROR?"), "0");
  EXPECT_EQ(c.Query("REMOTE?"), "ON");
  EXPECT_EQ(c.Query("MODE?"), "SPECTRUM");
  auto info = c.Query("DEV_INFO?");
  ASSERT_TRUE(info);
  auto fields = Fields(*info);
  ASSERT_EQ(fields.size(), 7u) << *info;
  EXPECT_EQ(fields[5].size(), 8u);  // DD.MM.YY
  EXPECT_EQ(fields[6], "V1.5.9");
  auto id = c.Query("DEV_ID?");
  ASSERT_TRUE(id);
  EXPECT_FALSE(id->empty());
  EXPECT_EQ(c.Query("MEAS_RUN?"), "START");
  ASSERT_TRUE(c.Set("MEAS_RUN STOP"));
  EXPECT_EQ(c.Error(), 0);
  EXPECT_EQ(c.Query("MEAS_RUN?"), "STOP");
  // The disconnect of the program: settings without error check, then the port closes.
  ASSERT_TRUE(c.Set("MEAS_RUN START"));
  ASSERT_TRUE(c.Set(";REMOTE OFF"));
  ASSERT_TRUE(c.Set(";BAUD LOW"));
  EXPECT_EQ(c.Query("REMOTE?"), "OFF");
  EXPECT_EQ(c.Error(), 0);
}

TEST(SimRemote, IdentityComesFromTheOptions) {
  SimProcess sim({"--firmware", "V1.4.9", "--serial", "SN-42", "--device-type", "ZEP-X", "--device-id", "ID-7"});
  SimClient c(sim.portPath());
  ASSERT_TRUE(RemoteOn(c));
  auto fields = Fields(c.Query("DEV_INFO?").value_or(""));
  ASSERT_EQ(fields.size(), 7u);
  EXPECT_EQ(fields[1], "ZEP-X");
  EXPECT_EQ(fields[3], "SN-42");
  EXPECT_EQ(fields[6], "V1.4.9");
  EXPECT_EQ(c.Query("DEV_ID?"), "ID-7");
}

TEST(SimRemote, ErrorCodesOfBadCommands) {
  SimProcess sim;
  SimClient c(sim.portPath());
  ASSERT_TRUE(RemoteOn(c));
  struct Case {
    const char* command;
    bool query;
    int error;
  };
  const Case cases[] = {
      {"NO_SUCH_COMMAND?", true, 401}, {"FROB 1", false, 401},     {"MODE", false, 403},
      {"MODE SIDEWAYS", false, 402},   {"CT_ANT_DS? 21", true, 404}, {"CT_ANT_DS? 0", true, 404},
      {"CT_ANT_DS? x", true, 402},     {"CT_ANT_DS?", true, 403},  {"DL_DATA? 999,1", true, 404},
      {"DL_DATA? 1", true, 403},       {";REMOTE MAYBE", false, 402}, {"MODE TIME", false, 0},
  };
  for (const auto& k : cases) {
    if (k.query) {
      // A failed query answers an empty reply; ERROR? tells why.
      EXPECT_EQ(c.Query(k.command), "") << k.command;
    } else {
      ASSERT_TRUE(c.Set(k.command));
    }
    EXPECT_EQ(c.Error(), k.error) << k.command;
  }
}

TEST(SimRemote, ErrorIsReadOnceAndEachCommandSetsIt) {
  SimProcess sim;
  SimClient c(sim.portPath());
  ASSERT_TRUE(RemoteOn(c));
  ASSERT_TRUE(c.Set("MODE NONSENSE"));
  EXPECT_EQ(c.Error(), 402);
  EXPECT_EQ(c.Error(), 0);
  // A later successful command leaves no stale error behind.
  ASSERT_TRUE(c.Set("MODE NONSENSE"));
  ASSERT_TRUE(c.Set("MODE TIME"));
  EXPECT_EQ(c.Error(), 0);
  EXPECT_EQ(c.Query("MODE?"), "TIME");
}

TEST(SimRemote, RemoteOffRefusesAllButRemoteControl) {
  SimProcess sim;
  SimClient c(sim.portPath());
  for (const char* query : {"MODE?", "DEV_INFO?", "DEV_ID?", "DL_NUMBER?", "CT_ANT_DS? 1", "SU_LOAD? 1"}) {
    EXPECT_EQ(c.Query(query), "") << query;
    EXPECT_EQ(c.Error(), 412) << query;
  }
  ASSERT_TRUE(c.Set("MODE TIME"));
  EXPECT_EQ(c.Error(), 412);
  EXPECT_EQ(c.Query("REMOTE?"), "OFF");
  ASSERT_TRUE(RemoteOn(c));
  EXPECT_EQ(c.Query("MODE?"), "SPECTRUM");  // the refused setting changed nothing
}

TEST(SimRemote, OldFirmwareLacksTheNewCommands) {
  SimProcess sim({"--profile", "fw-1.4"});
  SimClient c(sim.portPath());
  ASSERT_TRUE(RemoteOn(c));
  for (const char* query : {"MEAS_RUN?", "DEV_DIAG?", "DL_INFO? 1", "SU_CHECK? 1"}) {
    EXPECT_EQ(c.Query(query), "") << query;
    EXPECT_EQ(c.Error(), 401) << query;
  }
  EXPECT_NE(c.Query("DL_DS_INFO? 1"), "");
}

TEST(SimRemote, NoiseIsDiscarded) {
  SimTempDir dir;
  SimProcess sim({"--log", dir.File("sim.log")});
  SimClient c(sim.portPath());
  ASSERT_TRUE(c.Write(std::string("\x01\xfe\x00zz@@ garbage;\r\n;;", 18)));
  EXPECT_EQ(c.Query("REMOTE?"), "OFF");
  // Line ends in front of a command are not part of it.
  EXPECT_EQ(c.Query("\r\nREMOTE?"), "OFF");
  EXPECT_NE(ReadWholeFile(dir.File("sim.log")).find("! dropped 1 unreadable command(s)"), std::string::npos);
}

TEST(SimRemote, SurvivesManyOpenCloseCycles) {
  SimProcess sim;
  for (int i = 0; i < 25; ++i) {
    SimClient c(sim.portPath());
    ASSERT_TRUE(c.isOpen()) << "cycle " << i;
    ASSERT_EQ(c.Query("REMOTE?"), i == 0 ? "OFF" : "ON") << "cycle " << i;
    if (i == 0) { ASSERT_TRUE(RemoteOn(c)); }
  }
  EXPECT_TRUE(sim.Running());
}

TEST(SimRemote, StopsWhenItsInputCloses) {
  SimProcess sim;
  EXPECT_TRUE(sim.Running());
  sim.Stop();
  EXPECT_FALSE(sim.Running());
}

TEST(SimRemote, LinkPointsAtThePort) {
  SimTempDir dir;
  std::string link = dir.File("zep-port");
  {
    SimProcess sim({"--link", link});
    SimClient c(link);
    ASSERT_TRUE(c.isOpen());
    EXPECT_EQ(c.Query("REMOTE?"), "OFF");
  }
  EXPECT_NE(access(link.c_str(), F_OK), 0);  // removed on exit

  // A stale link is replaced; anything else of that name is left alone and the start fails.
  ASSERT_EQ(symlink("/nonexistent", link.c_str()), 0);
  { SimProcess again({"--link", link}); EXPECT_TRUE(SimClient(link).isOpen()); }
  std::ofstream(link) << "keep me";
  EXPECT_THROW(SimProcess({"--link", link}), std::runtime_error);
  EXPECT_EQ(ReadWholeFile(link), "keep me");
}

TEST(SimRemote, LogShowsCommandsAndReplies) {
  SimTempDir dir;
  std::string log = dir.File("sim.log");
  {
    SimProcess sim({"--log", log});
    SimClient c(sim.portPath());
    ASSERT_TRUE(c.Set(";REMOTE ON"));
    EXPECT_EQ(c.Query("MODE?"), "SPECTRUM");
  }
  std::string text = ReadWholeFile(log);
  EXPECT_NE(text.find("> REMOTE ON\n"), std::string::npos) << text;
  EXPECT_NE(text.find("> MODE?\n< SPECTRUM\n"), std::string::npos) << text;
}

}  // namespace
