// zep info and zep ports against the simulator over a real pseudo-terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LinkTestUtil.h"
#include "support/SimProcess.h"
#include "app/Settings.h"
#include "support/IsolatedSettings.h"

namespace {

using linktest::Contains;
using linktest::LoggedCommands;
using linktest::RunZep;
using Log = std::vector<std::string>;

// LoggedCommands returns the "> " lines of the simulator log in order. The full list fixes the
// connect sequence, the measurement stop and restart around identification, and the disconnect.
TEST(LinkCli, InfoConnectsIdentifiesAndDisconnectsWithTheExactSequence) {
  SimTempDir dir;
  std::string log = dir.File("sim.log");
  SimProcess sim({"--profile", "fw-2.0", "--log", log, "--serial", "B-4711"});
  auto run = RunZep(dir, {"info", "--port", sim.portPath()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Contains(run.out, "Serial Number:    B-4711")) << run.out;
  EXPECT_TRUE(Contains(run.out, "Firmware Version: ZEP-FW V2.0.0")) << run.out;
  sim.Stop();
  // The simulator logs ";REMOTE" and ";BAUD" without their leading ";".
  EXPECT_EQ(LoggedCommands(log), (Log{"BAUD LOW", "REMOTE ON", "ERROR?", "MODE?", "DEV_INFO?", "DEV_ID?", "MEAS_RUN?",
                                      "MEAS_RUN STOP", "ERROR?", "MEAS_RUN START", "REMOTE OFF", "BAUD LOW"}));
}

// Each trace line starts with the port path between spaces, then "*" for open and close, ">" for
// what was sent, "<" for what came back.
TEST(LinkCli, TraceHoldsTheConnectSequenceInBothDirections) {
  SimTempDir dir;
  SimProcess sim({"--serial", "T-1"});
  const std::string trace = dir.File("t.log");
  auto run = RunZep(dir, {"--trace", trace, "info", "--port", sim.portPath()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string text = ReadWholeFile(trace);
  const std::string port = " " + sim.portPath() + " ";
  // Each piece is searched on its own, so other lines and their order do not matter.
  for (const std::string& piece : {port + "* open 115200 baud\n", port + "> ;REMOTE ON;", port + "> DEV_ID?;",
                                   port + "< ", std::string("T-1"), port + "> ;REMOTE OFF;", port + "* close\n"})
    EXPECT_TRUE(Contains(text, piece)) << piece << "\n" << text;
  // A trace that cannot be written is a usage error, before anything is sent.
  auto refused = RunZep(dir, {"--trace", dir.File("no/such/dir/t.log"), "info", "--port", sim.portPath()});
  // A trace path in a missing folder gives the usage exit code 2, not 1.
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_TRUE(Contains(refused.err, "Unable to write file")) << refused.err;
}

// The session is asked for 230400 baud. The JSON output reports that rate, and the log shows the
// switch up and back.
TEST(LinkCli, InfoAsJsonAtTheHighRate) {
  SimTempDir dir;
  std::string log = dir.File("sim.log");
  SimProcess sim({"--log", log, "--strict-baud"});
  auto run = RunZep(dir, {"info", "--port", sim.portPath(), "--baud", "230400", "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Contains(run.out, "\"baud\": 230400")) << run.out;
  EXPECT_TRUE(Contains(run.out, "\"firmwareVersion\": \"V1.5.9\"")) << run.out;
  sim.Stop();
  Log commands = LoggedCommands(log);
  // At least three commands are needed so that commands[1] and back() are separate entries.
  ASSERT_GE(commands.size(), 3u);
  // The first ";BAUD LOW" goes out at 230400 to a device at 115200: noise, not a command.
  EXPECT_EQ(commands[0], "BAUD HIGH");
  EXPECT_EQ(commands[1], "REMOTE ON");
  EXPECT_EQ(commands.back(), "BAUD LOW");  // the device is left at 115200
}

TEST(LinkCli, SafetyModeWithoutServiceTableIsSwitchedToTime) {
  SimTempDir dir;
  std::string log = dir.File("sim.log");
  SimProcess sim({"--profile", "safety-no-service-table", "--log", log});
  auto run = RunZep(dir, {"info", "--port", sim.portPath()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  sim.Stop();
  Log commands = LoggedCommands(log);
  // At most 8 commands are taken, so a shorter log gives a shorter head and a failed comparison
  // instead of reading past the end. After MODE? the session asks CT_SRV_SEL?, sets MODE TIME, and
  // checks ERROR? and MODE? again.
  Log head(commands.begin(), commands.begin() + std::min<std::size_t>(commands.size(), 8));
  EXPECT_EQ(head, (Log{"BAUD LOW", "REMOTE ON", "ERROR?", "MODE?", "CT_SRV_SEL?", "MODE TIME", "ERROR?", "MODE?"}));
}

TEST(LinkCli, TooOldFirmwareIsRefused) {
  SimTempDir dir;
  SimProcess sim({"--profile", "fw-1.3"});
  auto run = RunZep(dir, {"info", "--port", sim.portPath()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(Contains(run.err, "This software can only connect to a device with\nfirmware version 1.4.0 or higher."))
      << run.err;
}

// Exit 1 stands for a port that cannot be opened. Exit 2 stands for a command line zep rejects as
// usage.
TEST(LinkCli, MissingPortAndBadUsage) {
  SimTempDir dir;
  auto missing = RunZep(dir, {"info", "--port", dir.File("no-such-port")});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_TRUE(Contains(missing.err, "Unable to open COM port.")) << missing.err;
  auto usage = RunZep(dir, {"info", "--baud", "9600"});
  EXPECT_EQ(usage.exitCode, 2);
}

TEST(LinkCli, PortsListsTheExtraPorts) {
  SimTempDir dir;
  // The third argument becomes ZEPTOOLS_EXTRA_PORTS in zep's environment. Given b before a, the
  // check needs a first in the output. A missing "/tmp/zep-a" gives npos and fails too.
  auto run = RunZep(dir, {"ports", "--json"}, "/tmp/zep-b:/tmp/zep-a");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_LT(run.out.find("/tmp/zep-a"), run.out.find("/tmp/zep-b")) << run.out;
}

TEST(LinkCli, AutomaticSearchFindsTheDeviceAmongDecoys) {
  SimTempDir dir;
  SimProcess silent({"--silent"});
  SimProcess garbage({"--garbage"});
  SimProcess device({"--serial", "FOUND-1"});
  // The port list is silent, then device, then garbage, so the search has to pass a port that
  // never answers and still stop at the device.
  std::string ports = silent.portPath() + ":" + device.portPath() + ":" + garbage.portPath();
  auto run = RunZep(dir, {"info"}, ports);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Contains(run.out, "FOUND-1")) << run.out;
  EXPECT_TRUE(Contains(run.out, device.portPath())) << run.out;
  // The found port is stored, and the settings dialog flag of the desktop program is left alone.
  {
    // StartZep points the child's settings at the test folder. This scope does the same for this
    // process, so GetSettingText reads what zep stored.
    const zep::test::IsolatedSettings settings(dir.path());
    EXPECT_EQ(zep::GetSettingText("Communication Parameters", "Port Name"), device.portPath());
    EXPECT_EQ(zep::GetSettingText("Communication Parameters", "Always Show Dialog"), "true");
  }
  // The next run tries the stored port first and finds it at once.
  auto again = RunZep(dir, {"info"}, "");
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_TRUE(Contains(again.out, "FOUND-1")) << again.out;
}

TEST(LinkCli, AutomaticSearchWithoutADeviceFails) {
  SimTempDir dir;
  SimProcess silent({"--silent"});
  // The only port offered never answers, so the search ends with exit 1 and its message.
  auto run = RunZep(dir, {"info"}, silent.portPath());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(Contains(run.err, "Unable to find any valid COM port.")) << run.err;
}

}  // namespace
