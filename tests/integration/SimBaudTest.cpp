// The baud-rate switch: the device changes its rate on ";BAUD" and, in strict mode, does not
// understand a client at the other rate.
#include <gtest/gtest.h>

#include "support/SimClient.h"
#include "support/SimProcess.h"
#include "support/SimTestUtil.h"

namespace {

TEST(SimBaud, SwitchOfTheProgram) {
  SimTempDir dir;
  std::string log = dir.File("sim.log");
  SimProcess sim({"--strict-baud", "--log", log});
  {
    // A stale high-rate device is reset first; this one is at the low rate, so that is noise.
    SimClient c(sim.portPath(), 230400);
    ASSERT_TRUE(c.Set(";BAUD LOW"));
    EXPECT_EQ(c.Query("REMOTE?", 300), std::nullopt);
  }
  {
    SimClient c(sim.portPath(), 115200);
    EXPECT_EQ(c.Query("REMOTE?"), "OFF");
    ASSERT_TRUE(c.Set(";BAUD HIGH"));
    ASSERT_TRUE(WaitForLog(log, "! baud 230400"));
    EXPECT_EQ(c.Query("REMOTE?", 300), std::nullopt);  // the device went on to 230400
  }
  {
    SimClient c(sim.portPath(), 230400);
    EXPECT_EQ(c.Query("REMOTE?"), "OFF");
    ASSERT_TRUE(c.Set(";BAUD LOW"));
    ASSERT_TRUE(WaitForLog(log, "! baud 115200"));
  }
  SimClient c(sim.portPath(), 115200);
  EXPECT_EQ(c.Query("REMOTE?"), "OFF");
}

TEST(SimBaud, RefusedHighRate) {
  SimProcess sim({"--refuse-high-baud"});
  SimClient c(sim.portPath(), 115200);
  ASSERT_TRUE(c.Set(";BAUD HIGH"));
  EXPECT_EQ(c.Error(), 404);
  EXPECT_EQ(c.Query("REMOTE?"), "OFF");
  ASSERT_TRUE(c.SetBaud(230400));
  EXPECT_EQ(c.Query("REMOTE?", 300), std::nullopt);
}

}  // namespace
