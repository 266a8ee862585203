// Device actions against the simulator with baud pacing: bytes a sender queues reach the device
// only at the line's rate, as on a real serial line.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "LinkTestUtil.h"
#include "support/SimProcess.h"
#include "app/Dispatcher.h"
#include "app/Prompts.h"
#include "link/Command.h"
#include "link/Keywords.h"
#include "link/OpenLink.h"
#include "link/PosixSerialPort.h"
#include "link/Session.h"

namespace {

using namespace std::chrono_literals;
using namespace zep;

// A cable record with the most points the device takes: about 4.8 KB, 420 ms of line time at
// 115200 baud and 210 ms at 230400.
std::string LongCableRecord() {
  constexpr int kPoints = 200;
  std::string record = "1,C,Cable,,,,,01.01.20,100 kHz,3 GHz," + std::to_string(kPoints) + "\r";
  for (int i = 0; i < kPoints; ++i) record += std::to_string(1000000 + i * 1000) + ".000000,-12.3456\r";
  return record;
}

TEST(PacedLink, ReplyTimeoutStartsOnceALongCommandHasLeftThePort) {
  for (bool high : {false, true}) {
    SCOPED_TRACE(high ? "230400 baud" : "115200 baud");
    SimTempDir dir;
    const std::string log = dir.File("sim.log");
    SimProcess sim({"--baud-pacing", "--log", log});
    PosixSerialPort port;
    CommParameters params;
    params.automaticSearch = false;
    params.portName = sim.portPath();
    params.highBaudRate = high;
    params.timeout = 150;  // shorter than the command's line time, long enough for any reply
    params.repeatCount = 0;
    ASSERT_EQ(OpenWithBaudSwitch(port, params), kOpenOk);
    CommandRequest remote = CommandRequest::Session(kw::kRemote, kw::kOn);
    ASSERT_EQ(Execute(port, remote), kResultOk);
    const std::string record = LongCableRecord();
    ASSERT_GT(record.size(), 4000u);
    CommandRequest cable = CommandRequest::Session("CT_CBL_DS", record);
    EXPECT_EQ(Execute(port, cable), kResultOk);
    // The record was stored whole: the device reads it back.
    CommandRequest readBack = CommandRequest::Session("CT_CBL_DS?", "1");
    EXPECT_EQ(Execute(port, readBack), kResultOk);
    EXPECT_TRUE(readBack.reply + "\r" == record.substr(2)) << readBack.reply.size();
    port.Close();
  }
}


TEST(PacedLink, AutomaticSearchProbesArriveOneAtATime) {
  // Every probe is a few bytes (under 1 ms of line time) and every port is closed after the line
  // drained, so a probe never waits behind an earlier one and is answered well inside 500 ms.
  // The device refuses 230400: the probes at that rate go unanswered before the one at 115200.
  SimTempDir dir;
  const std::string log = dir.File("device.log");
  SimProcess device({"--serial", "PACED-1", "--baud-pacing", "--refuse-high-baud", "--log", log});
  auto run = linktest::RunZep(dir, {"info"}, device.portPath());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(linktest::Contains(run.out, "PACED-1")) << run.out;
  device.Stop();
  const std::vector<std::string> commands = linktest::LoggedCommands(log);
  const std::vector<std::string> head(commands.begin(), commands.begin() + std::min<std::size_t>(commands.size(), 3));
  EXPECT_EQ(head, (std::vector<std::string>{"BAUD HIGH", "REMOTE?", "REMOTE ON"}));
  // At the wrong rate: ";BAUD LOW;", the probe and its repeat, ";BAUD LOW;" again, each on its own.
  std::istringstream lines(ReadWholeFile(log));
  std::vector<int> noise;
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("! ignored ", 0) == 0) noise.push_back(std::stoi(line.substr(10)));
  EXPECT_EQ(noise, (std::vector<int>{10, 8, 8, 10}));
}

TEST(PacedLink, KeepAliveNeverQueuesASecondQueryBehindAnUnansweredOne) {
  // The 1 s timer ticks while the first "REMOTE?" waits 1.5 s for its reply; a new one is only
  // sent once the last one has its result, so nothing piles up on the line.
  SimTempDir dir;
  const std::string log = dir.File("sim.log");
  SimProcess sim({"--baud-pacing", "--no-answer", "REMOTE?:1", "--log", log});
  QueueDispatcher dispatcher;
  RecordedMessages prompts;
  PosixSerialPort port;
  Session session(port, dispatcher, prompts);
  CommParameters params;
  params.automaticSearch = false;
  params.alwaysShowDialog = false;
  params.portName = sim.portPath();
  params.timeout = 1500;
  params.repeatCount = 0;
  session.hooks().loadParameters = [params](CommParameters& p) { p = params; };
  session.hooks().saveParameters = [](const CommParameters&) {};
  ASSERT_TRUE(session.Start());
  ASSERT_TRUE(session.RequestAction(action::kIdentify));
  ASSERT_TRUE(dispatcher.RunUntil([&] { return session.state() == ConnectionState::Connected; }, 30s));
  ASSERT_TRUE(dispatcher.RunUntil([&] { return session.state() == ConnectionState::Disconnected; }, 30s));
  session.Stop();
  sim.Stop();
  EXPECT_EQ(prompts.texts.size(), 1u);  // the link is lost after the one timeout
  const std::vector<std::string> commands = linktest::LoggedCommands(log);
  const auto stop = std::find(commands.begin(), commands.end(), "MEAS_RUN STOP");
  ASSERT_NE(stop, commands.end());
  EXPECT_EQ(std::vector<std::string>(stop + 1, commands.end()),
            (std::vector<std::string>{"ERROR?", "REMOTE?", "MEAS_RUN START", "REMOTE OFF", "BAUD LOW"}));
}


TEST(PacedLink, CancelBurstReachesTheLoaderAfterThePortIsClosed) {
  // At 2400 baud the first 1 KB block takes 4.3 s, beyond the sender's answer wait, every time it
  // is sent. The unsent rest of the block is dropped and the 1024 CAN bytes take another 4.3 s:
  // zep has closed the port and ended while most of them are still queued. The loader still gets
  // them after the broken packets and drops the transfer.
  SimTempDir dir;
  const std::string log = dir.File("sim.log");
  SimProcess sim({"--bootloader", "--baud-pacing", "--line-baud", "2400", "--log", log});
  const std::string image = dir.File("fw.bin");
  std::ofstream(image, std::ios::binary) << std::string(3000, '\x5a');
  const auto run = linktest::RunZep(dir, {"firmware", image, "--port", sim.portPath(), "--yes"});
  EXPECT_EQ(run.exitCode, 1);
  // Silence, or a NAK for a packet pieced together from broken ones.
  EXPECT_TRUE(linktest::Contains(run.err, "Unable to receive response from device.") ||
              linktest::Contains(run.err, "Unable to send binary data."))
      << run.err;
  EXPECT_TRUE(WaitForLog(log, "transfer cancelled by the sender", 30000)) << ReadWholeFile(log);
}

}  // namespace
