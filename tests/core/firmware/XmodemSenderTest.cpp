/*
 * Tests XmodemSender::SendImage against two fake loaders. SimLoaderPort plays the loader,
 * collecting the packets and the image it rebuilds. FakeLoaderPort answers each packet from a
 * scripted list of answers. The fixture opens the port and writes the loader's 'd' request into
 * it. Send then builds a sender sharing the fixture's `crc` and `abort` flags, with a 150 ms block
 * answer timeout, and feeds the image through a reader callback. The tests cover block layout,
 * padding, EOT, block number wrap, retry limits on NAK or silence, cancel, port failures and
 * abort.
 */
#include "firmware/XmodemSender.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <type_traits>

#include "core/firmware/FakeLoaderPort.h"
#include "support/SimLoaderPort.h"
#include "link/CommParameters.h"

namespace zep {
namespace {

using test::FakeLoaderPort;
using test::SimLoaderPort;
using Outcome = XmodemSender::Outcome;

// Against the simulator's loader where it plays the case; against a scripted one for handshakes.
template <class Port>
class XmodemFixture : public ::testing::Test {
 protected:
  void SetUp() override { Start(); }
  void Start() {
    // Blocking reads let the sender wait for each answer the fake produces.
    port.SetBlockingReads(true);
    CommParameters params;
    params.portName = "/dev/fake";
    // The two fakes take the mode the other way round: one a CRC flag, the other a checksum flag.
    if constexpr (std::is_same_v<Port, FakeLoaderPort>) port.crcMode = crc;
    else port.options.checksumMode = !crc;
    ASSERT_EQ(port.Open(params), 0);
    // The loader has already asked for the image.
    const std::uint8_t code = 'd';
    // Written after Open, so the sender finds the request already waiting.
    port.PurgeAndWrite(&code, 1);
  }

  Outcome Send(const std::string& image) {
    std::size_t pos = 0;
    // `abort` is read through the sender, so setting it before Send makes the send end at once
    // (see AbortEndsQuietly).
    XmodemSender sender(port, crc, abort);
    sender.SetBlockAnswerTimeoutMs(150);
    return sender.SendImage(
        [&](std::uint8_t* buffer, std::size_t max) {
          // Copies at most `max` bytes and returns how many it copied. Once the image is used up
          // it returns 0, so an empty image yields no packets at all.
          const std::size_t n = std::min(max, image.size() - pos);
          std::memcpy(buffer, image.data() + pos, n);
          pos += n;
          return static_cast<long>(n);
        },
        nullptr);
  }

  static std::string Image(std::size_t size) {
    std::string image(size, '\0');
    // A varying, repeatable pattern, so a lost, repeated or shifted block changes the compared
    // bytes.
    for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    return image;
  }

  bool crc = true;
  std::atomic<bool> abort{false};
  Port port;
};

using XmodemSenderTest = XmodemFixture<FakeLoaderPort>;
using XmodemSenderSimTest = XmodemFixture<SimLoaderPort>;

struct ImageCase {
  std::size_t bytes;
  std::vector<std::size_t> packetSizes;  // in CRC mode
};

class XmodemImages : public XmodemSenderSimTest, public ::testing::WithParamInterface<ImageCase> {};

TEST_P(XmodemImages, BlocksPaddingAndEot) {
  const auto& c = GetParam();
  const std::string image = Image(c.bytes);
  ASSERT_EQ(Send(image), Outcome::kAcked);
  EXPECT_TRUE(port.eotSeen());
  const auto packets = port.Packets();
  ASSERT_EQ(packets.size(), c.packetSizes.size());
  for (std::size_t i = 0; i < packets.size(); ++i) EXPECT_EQ(packets[i].size(), c.packetSizes[i]) << "packet " << i;
  // The data fields as sent: the image, the last block filled with padding.
  std::string sent;
  // Skips the 3 header bytes and the 2 CRC bytes, which is valid only in CRC mode.
  for (const auto& packet : packets) sent.append(packet.begin() + 3, packet.end() - 2);
  std::string padded = image;
  padded.resize(sent.size(), static_cast<char>(xmodem::kPadByte));
  EXPECT_EQ(sent, padded);
  // The loader drops the padding again.
  EXPECT_EQ(port.Image(), image);
}

// 3072 bytes fill three 1024-byte blocks exactly. 1100 = 1024 + 76, and the 76 go in a 128-byte
// block. 129 bytes still need a 1024-byte block, while 128 fit a small one.
INSTANTIATE_TEST_SUITE_P(Sizes, XmodemImages,
                         ::testing::Values(ImageCase{3072, {1029, 1029, 1029}},  // k whole blocks, then EOT
                                           ImageCase{1100, {1029, 133}},         // 76 bytes in a small block
                                           ImageCase{129, {1029}}, ImageCase{128, {133}}, ImageCase{0, {}}));

TEST_F(XmodemSenderSimTest, ChecksumModePackets) {
  port.Close();
  crc = false;
  Start();
  // In checksum mode the trailer is one byte, so the packets are 1028 and 132 bytes.
  ASSERT_EQ(Send(Image(1100)), Outcome::kAcked);
  const auto packets = port.Packets();
  ASSERT_EQ(packets.size(), 2u);
  EXPECT_EQ(packets[0].size(), 1028u);
  EXPECT_EQ(packets[1].size(), 132u);
  EXPECT_EQ(port.Image(), Image(1100));
}

TEST_F(XmodemSenderSimTest, BlockNumbersWrapAfter255) {
  // 257 blocks numbered from 1: the 256th block carries 256 mod 256 = 0, with complement 0xFF, and
  // the 257th carries 1 again.
  ASSERT_EQ(Send(Image(257 * 1024)), Outcome::kAcked);
  const auto packets = port.Packets();
  ASSERT_EQ(packets.size(), 257u);
  EXPECT_EQ(packets[0][1], 1);
  EXPECT_EQ(packets[254][1], 255);
  EXPECT_EQ(packets[255][1], 0);
  EXPECT_EQ(packets[255][2], 0xFF);
  EXPECT_EQ(packets[256][1], 1);
  EXPECT_EQ(port.Image(), Image(257 * 1024));  // the loader took every block in sequence
}

struct HandshakeCase {
  const char* name;
  std::deque<std::string> answers;
  Outcome outcome;
  // Counts every transmission of the one packet of a 100-byte image, retries included.
  std::size_t sends;  // packets the loader saw
};

class XmodemHandshake : public XmodemSenderTest, public ::testing::WithParamInterface<HandshakeCase> {};

TEST_P(XmodemHandshake, AnswersToOnePacket) {
  const auto& c = GetParam();
  port.answers = c.answers;
  EXPECT_EQ(Send(Image(100)), c.outcome);
  EXPECT_EQ(port.Packets().size(), c.sends);
}

// The standard XMODEM NAK (0x15) and CAN (0x18) bytes. An empty answer stands for silence until
// the block timeout.
const std::string kNak = "\x15";
const std::string kCan = "\x18";

// Each scripted answer is used for one transmission. After 9 NAKs the tenth transmission is
// accepted, but a tenth NAK ends the send as refused, so a packet goes out at most 10 times. A CAN
// refuses at once.
INSTANTIATE_TEST_SUITE_P(
    Answers, XmodemHandshake,
    ::testing::Values(HandshakeCase{"ThreeNaksThenAck", {kNak, kNak, kNak}, Outcome::kAcked, 4},
                      HandshakeCase{"NineNaksThenAck", std::deque<std::string>(9, kNak), Outcome::kAcked, 10},
                      HandshakeCase{"TenNaks", std::deque<std::string>(10, kNak), Outcome::kRefused, 10},
                      HandshakeCase{"Cancel", {kCan}, Outcome::kRefused, 1},
                      // No answer in time: the packet is sent again, up to the same limit.
                      HandshakeCase{"SilenceThenAck", {""}, Outcome::kAcked, 2},
                      HandshakeCase{"NineSilencesThenAck", std::deque<std::string>(9, ""), Outcome::kAcked, 10},
                      HandshakeCase{"TenSilences", std::deque<std::string>(10, ""), Outcome::kNoAnswer, 10},
                      // The byte that ends the answer decides: noise then NAK asks for the packet again.
                      HandshakeCase{"NoiseThenNak", {"xy" + kNak}, Outcome::kAcked, 2},
                      HandshakeCase{"NoiseThenCan", {"?" + kCan}, Outcome::kRefused, 1}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(XmodemSenderTest, PortFailures) {
  port.FailWrites(true);
  // A failed write ends the send without waiting for any answer.
  EXPECT_EQ(Send(Image(10)), Outcome::kWriteFailed);
  port.FailWrites(false);
  port.FailReads(true);
  EXPECT_EQ(Send(Image(10)), Outcome::kNoAnswer);  // after 200 failed reads in a row
}

TEST_F(XmodemSenderTest, AbortEndsQuietly) {
  abort = true;
  EXPECT_EQ(Send(Image(10)), Outcome::kAborted);
  // An abort maps to 0, so no message is shown for it, while no answer and refusal map to distinct
  // message numbers.
  EXPECT_EQ(XmodemFailureMessage(Outcome::kAborted), 0);
  EXPECT_EQ(XmodemFailureMessage(Outcome::kNoAnswer), 184);
  EXPECT_EQ(XmodemFailureMessage(Outcome::kRefused), 199);
}

}  // namespace
}  // namespace zep
