/*
 * Tests the XMODEM helpers: Crc16, Checksum8 and BuildPacket. BuildPacket frames data as a start
 * byte, the block number, its complement, a data field padded with kPadByte, and then a trailer.
 * The field is 128 bytes under kSoh for up to 128 data bytes and 1024 bytes under kStx above that.
 * The trailer is a CRC-16 sent high byte first, or a one-byte sum in checksum mode.
 */
#include "firmware/XmodemPacket.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

namespace zep::xmodem {
namespace {

TEST(XmodemCrc, MatchesTheStandardCheckValue) {
  const std::string text = "123456789";
  EXPECT_EQ(Crc16(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), 0x31C3);
  // Empty input yields zero.
  EXPECT_EQ(Crc16(nullptr, 0), 0);
}

TEST(XmodemChecksum, IsTheByteSumModulo256) {
  const std::uint8_t bytes[] = {0xFF, 0x02, 0x10};
  // 0xFF + 0x02 + 0x10 = 0x111, and only the low byte 0x11 is kept.
  EXPECT_EQ(Checksum8(bytes, 3), 0x11);
}

struct PacketCase {
  std::size_t dataBytes;
  bool crc;
  std::size_t packetBytes;
  std::uint8_t start;
};

class XmodemPacketLayout : public ::testing::TestWithParam<PacketCase> {};

TEST_P(XmodemPacketLayout, HeaderPaddingAndTrailer) {
  const auto& c = GetParam();
  std::vector<std::uint8_t> data(c.dataBytes);
  // Data counts up from 1, so each byte's position shows if it is shifted.
  std::iota(data.begin(), data.end(), std::uint8_t{1});
  std::vector<std::uint8_t> packet;
  // Block 0xFE makes the complement byte 0x01, checked below.
  BuildPacket(0xFE, data.data(), data.size(), c.crc, packet);

  ASSERT_EQ(packet.size(), c.packetBytes);
  EXPECT_EQ(packet[0], c.start);
  EXPECT_EQ(packet[1], 0xFE);
  EXPECT_EQ(packet[2], 0x01);
  // The field length follows from the start byte alone.
  const std::size_t block = c.start == kSoh ? 128 : 1024;
  const std::uint8_t* field = packet.data() + 3;
  EXPECT_TRUE(std::equal(data.begin(), data.end(), field));
  // Every byte after the data, up to the end of the field, must be padding.
  for (std::size_t i = c.dataBytes; i < block; ++i) ASSERT_EQ(field[i], kPadByte) << "at " << i;
  if (c.crc) {
    const std::uint16_t crc = Crc16(field, block);
    EXPECT_EQ(packet[3 + block], crc >> 8);  // high byte first
    EXPECT_EQ(packet[4 + block], crc & 0xFF);
  } else {
    EXPECT_EQ(packet[3 + block], Checksum8(field, block));
  }
}

// Sizes are 3 header bytes plus the field plus the trailer: 3+128+2 = 133, 3+128+1 = 132, 3+1024+2
// = 1029 and 3+1024+1 = 1028. Already 129 data bytes need the 1024-byte field.
INSTANTIATE_TEST_SUITE_P(Sizes, XmodemPacketLayout,
                         ::testing::Values(PacketCase{1, true, 133, kSoh}, PacketCase{128, true, 133, kSoh},
                                           PacketCase{129, true, 1029, kStx}, PacketCase{76, false, 132, kSoh},
                                           PacketCase{1024, false, 1028, kStx}, PacketCase{1000, true, 1029, kStx}));

TEST(XmodemPacket, ComplementOfEveryBlockNumber) {
  std::vector<std::uint8_t> packet;
  const std::uint8_t byte = 0x55;
  // All 256 block numbers, including 0 and 255, are checked.
  for (int n = 0; n < 256; ++n) {
    BuildPacket(static_cast<std::uint8_t>(n), &byte, 1, true, packet);
    ASSERT_EQ(packet[1] ^ packet[2], 0xFF);
  }
}

}  // namespace
}  // namespace zep::xmodem
