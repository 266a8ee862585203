// Device actions against the simulator with baud pacing: bytes a sender queues reach the device
// only at the line's rate, as on a real serial line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LinkTestUtil.h"
#include "SimProcess.h"
#include "link/Command.h"
#include "link/Keywords.h"
#include "link/OpenLink.h"
#include "link/PosixSerialPort.h"

namespace {

using namespace zep;

// A cable record with the most points the device takes: about 4.4 KB, 380 ms of line time at
// 115200 baud and 190 ms at 230400.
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

}  // namespace
