/*
 * Drives FirmwareTransfer against simulated loaders (SimLoaderPort) or scripted ones
 * (FakeLoaderPort). The fixture opens ports, hands them all to Start, and runs the queue
 * dispatcher until a final notification arrives, recording each notification in order. Tests then
 * check the notification sequence and its values, the image the loader received, the one message
 * shown through RecordingPrompts, the burst of CAN bytes sent at the end, and how often each port
 * was closed.
 */
#include "firmware/FirmwareTransfer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/Dispatcher.h"
#include "app/Prompts.h"
#include "core/firmware/FakeLoaderPort.h"
#include "support/SimLoaderPort.h"
#include "link/CommParameters.h"
#include "support/RecordingPrompts.h"

namespace zep {
namespace {

using namespace std::chrono_literals;
using test::FakeLoaderPort;
using test::SimLoaderPort;
using N = FirmwareNotification;
using test::RecordingPrompts;

// What the loader prints after EOT is acknowledged; the transfer reads program progress from these
// lines.
const std::string kProgrammingText =
    "Verify checksums\r\nChecksums verified correct\r\n\r\n  \r\ndwStartBlock=1\r\ndwEndBlock=2\r\n"
    "BLOCK_ERASED:1\r\nBLOCK_ERASED:2\r\nFlashWrite: Block 1\r\nFlashWrite: Block 2\r\n"
    "Checksums verified correct\r\n";

class FirmwareTransferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zep_fwt_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    // Short waits and timeouts make the no-answer and silent-block cases end in seconds.
    transfer.SetLoaderWaitSeconds(2);
    transfer.SetLineTimeout(300ms);
    transfer.SetBlockAnswerTimeout(150ms);
  }
  void TearDown() override {
    transfer.Stop();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  std::string File(const std::string& name, std::size_t bytes) {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << std::string(bytes, 'z');
    return path;
  }

  // The simulator's loader where it plays the case, a scripted one (FakeLoaderPort) otherwise.
  template <class Port = SimLoaderPort>
  Port* AddPort(const std::string& path) {
    auto port = std::make_unique<Port>();
    port->SetBlockingReads(true);
    // Only the scripted port needs its text set here; a test may replace it afterwards.
    if constexpr (std::is_same_v<Port, FakeLoaderPort>) port->programmingText = kProgrammingText;
    CommParameters params;
    params.portName = path;
    EXPECT_EQ(port->Open(params), 0);
    Port* raw = port.get();
    // operator[] creates the counter. A std::map node never moves, so the reference captured below
    // stays valid.
    std::atomic<int>& count = closed[path];
    port->onClose = [&count] { ++count; };
    ports.push_back(std::move(port));
    return raw;
  }

  // Starts the transfer and runs the dispatcher until the final notification.
  void Run(const std::string& file) {
    // The ports are moved into the transfer, so every AddPort must come before Run. The raw
    // pointers stay usable until Stop frees the ports.
    ASSERT_TRUE(transfer.Start(file, std::move(ports)));
    ASSERT_TRUE(dispatcher.RunUntil([&] { return finished; }, 60s)) << "no final notification";
  }

  std::vector<std::int32_t> Values(N code) const {
    std::vector<std::int32_t> values;
    for (const auto& [c, v] : seen)
      if (c == code) values.push_back(v);
    return values;
  }
  // Consecutive repeats collapse, so a code listed twice was interrupted by another.
  std::vector<N> Codes() const {
    std::vector<N> codes;
    for (const auto& [c, v] : seen)
      if (codes.empty() || codes.back() != c) codes.push_back(c);
    return codes;
  }

  QueueDispatcher dispatcher;
  RecordingPrompts prompts;
  std::vector<std::pair<N, std::int32_t>> seen;
  bool finished = false;
  // Runs on the dispatcher; a final notification ends Run's loop.
  FirmwareTransfer transfer{dispatcher, prompts, [this](N code, std::int32_t value) {
                              seen.emplace_back(code, value);
                              if (IsFinalNotification(code)) finished = true;
                            }};
  std::vector<std::unique_ptr<SerialPort>> ports;
  std::map<std::string, std::atomic<int>> closed;  // by path; the ports are freed by Stop()
  std::string dir_;
};

TEST_F(FirmwareTransferTest, WholeUpdate) {
  SimLoaderPort* loader = AddPort("/dev/fake0");
  Run(File("fw.bin", 3000));
  EXPECT_TRUE(prompts.messages.empty());
  EXPECT_EQ(loader->lastCode(), 'd');
  EXPECT_EQ(Codes(), (std::vector<N>{N::kCountdown, N::kDeviceFound, N::kTransferProgress, N::kEstimate,
                                     N::kTransferProgress, N::kTransferDone, N::kProgramProgress, N::kSuccess}));
  // 3000 bytes go as three 1024-byte blocks: 1024 / 3000 is 34 % and 2048 / 3000 is 68 %.
  EXPECT_EQ(Values(N::kTransferProgress), (std::vector<std::int32_t>{0, 34, 68, 100}));
  // The loader programs one flash block: erased, then written, each the whole of its step.
  EXPECT_EQ(Values(N::kProgramProgress), (std::vector<std::int32_t>{0, 10, 10, 90, 100}));
  EXPECT_EQ(loader->Image(), std::string(3000, 'z'));
  // A successful update sends no CAN bytes.
  EXPECT_EQ(loader->cancelRun(), 0u);
}

TEST_F(FirmwareTransferTest, BootLoaderFileInChecksumMode) {
  SimLoaderPort* loader = AddPort("/dev/fake0");
  loader->options.checksumMode = true;
  Run(File("loader.bld", 1100));
  EXPECT_EQ(loader->lastCode(), 'b');
  ASSERT_EQ(loader->Packets().size(), 2u);
  // 1100 bytes become a 1024-byte block plus a 128-byte block for the last 76 bytes. Each packet
  // carries 3 header bytes and a 1-byte checksum: 1028 and 132.
  EXPECT_EQ(loader->Packets()[0].size(), 1028u);
  EXPECT_EQ(loader->Packets()[1].size(), 132u);
  EXPECT_EQ(seen.back().first, N::kSuccess);
}

TEST_F(FirmwareTransferTest, TheAnsweringPortIsKeptTheOthersClosed) {
  SimLoaderPort* silent = AddPort("/dev/fake0");
  // This port never answers the code bytes, so only the second port gets packets; Stop closes each
  // port once.
  silent->faults.bootNoAnswer = true;
  SimLoaderPort* loader = AddPort("/dev/fake1");
  Run(File("fw.bin", 100));
  EXPECT_EQ(seen.back().first, N::kSuccess);
  EXPECT_EQ(loader->Packets().size(), 1u);
  EXPECT_GT(silent->codeBytes(), 0);
  EXPECT_TRUE(silent->Packets().empty());
  transfer.Stop();
  EXPECT_EQ(closed["/dev/fake0"], 1);
  EXPECT_EQ(closed["/dev/fake1"], 1);
}

TEST_F(FirmwareTransferTest, NoLoaderAnswerAfterTheCountdown) {
  SimLoaderPort* port = AddPort("/dev/fake0");
  port->faults.bootNoAnswer = true;
  Run(File("fw.bin", 100));
  // With the 2-second loader wait from SetUp, the countdown reports 1 and then 0.
  EXPECT_EQ(Values(N::kCountdown), (std::vector<std::int32_t>{1, 0}));
  EXPECT_EQ(seen.back().first, N::kNoDevice);
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0], "No response from the device. Please try again.");
  EXPECT_EQ(prompts.types[0], mb::kOk | mb::kIconStop);
  // The failure still ends with a full CAN burst to the port.
  EXPECT_EQ(port->cancelRun(), FirmwareTransfer::kCancelBurstBytes);
  // A loader that is not reading never has more than one code byte queued for it.
  EXPECT_GT(port->codeBytes(), 10);
  EXPECT_EQ(port->stackedWrites(), 0);
  transfer.Stop();
  EXPECT_EQ(closed["/dev/fake0"], 1);
}

struct FailureCase {
  const char* name;
  std::deque<std::string> answers;
  std::string programmingText;
  std::string message;
};

class FirmwareTransferFailure : public FirmwareTransferTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FirmwareTransferFailure, MessageNotificationAndCancelBurst) {
  const auto& c = GetParam();
  FakeLoaderPort* loader = AddPort<FakeLoaderPort>("/dev/fake0");
  loader->answers = c.answers;
  loader->programmingText = c.programmingText;
  Run(File("fw.bin", 2000));
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0], c.message);
  EXPECT_EQ(seen.back().first, N::kFailure);
  EXPECT_EQ(loader->cancelRun(), FirmwareTransfer::kCancelBurstBytes);
}

// Ten NAK answers fail the sending, and ten silent blocks fail the receiving. Programming text cut
// off mid-line also ends in the receive message.
INSTANTIATE_TEST_SUITE_P(
    Faults, FirmwareTransferFailure,
    ::testing::Values(FailureCase{"TenNaks", std::deque<std::string>(10, "\x15"), kProgrammingText,
                                  "Unable to send binary data."},
                      FailureCase{"SilentBlock", std::deque<std::string>(10, ""), kProgrammingText, "Unable to receive response from device."},
                      FailureCase{"LoaderStopsTalking", {}, "Verify checksums\r\nChecksums ver",
                                  "Unable to receive response from device."}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(FirmwareTransferTest, LoaderCancelsTheSecondBlock) {
  SimLoaderPort* loader = AddPort("/dev/fake0");
  // The simulated loader cancels at the second block, so exactly two packets arrive.
  loader->faults.bootCancelAtBlock = 2;
  Run(File("fw.bin", 2000));
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0], "Unable to send binary data.");
  EXPECT_EQ(seen.back().first, N::kFailure);
  EXPECT_EQ(loader->Packets().size(), 2u);
  EXPECT_EQ(loader->cancelRun(), FirmwareTransfer::kCancelBurstBytes);
}

TEST_F(FirmwareTransferTest, UnreadableFile) {
  SimLoaderPort* loader = AddPort("/dev/fake0");
  // The file fault is found before any code byte is sent, yet the CAN burst still goes out.
  Run(dir_ + "/missing.bin");
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0], "Unable to read binary file \"missing.bin\".");
  EXPECT_EQ(seen.back().first, N::kFailure);
  EXPECT_EQ(loader->codeBytes(), 0);  // the loader was never asked
  EXPECT_EQ(loader->cancelRun(), FirmwareTransfer::kCancelBurstBytes);
}

TEST_F(FirmwareTransferTest, StopWhileWaitingEndsQuietlyWithTheCancelBurst) {
  SimLoaderPort* port = AddPort("/dev/fake0");
  port->faults.bootNoAnswer = true;
  // The full wait keeps the transfer waiting for the loader while Stop is called.
  transfer.SetLoaderWaitSeconds(FirmwareTransfer::kLoaderWaitSeconds);
  ASSERT_TRUE(transfer.Start(File("fw.bin", 100), std::move(ports)));
  // Waits until at least one code byte has gone out.
  ASSERT_TRUE(dispatcher.RunUntil([&] { return port->codeBytes() > 0; }, 60s));
  std::size_t burst = 0;
  // This replaces the close counter, capturing the burst length at close time.
  port->onClose = [&] { burst = port->cancelRun(); };  // the last look before the port is freed
  transfer.Stop();
  // Runs whatever was queued, so a late message or final notification would show up.
  dispatcher.RunPending();
  EXPECT_TRUE(prompts.messages.empty());
  EXPECT_FALSE(finished);
  EXPECT_EQ(burst, FirmwareTransfer::kCancelBurstBytes);
  EXPECT_FALSE(transfer.Running());
}

}  // namespace
}  // namespace zep
