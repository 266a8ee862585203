/*
 * Builds XMODEM packets: the file bytes are padded into a 128- or 1024-byte field behind a
 * three-byte header, then closed by a CRC-16 taken from a table computed at compile time, or by an
 * 8-bit sum.
 */
#include "firmware/XmodemPacket.h"

#include <array>
#include <cstring>

namespace zep::xmodem {
namespace {

// Entry i is the CRC of byte i fed into a zero register, so Crc16 can process one byte per table
// lookup instead of eight shift steps.
constexpr std::array<std::uint16_t, 256> MakeCrcTable() {
  std::array<std::uint16_t, 256> table{};
  for (unsigned i = 0; i < 256; ++i) {
    auto crc = static_cast<std::uint16_t>(i << 8);
    for (int bit = 0; bit < 8; ++bit)
      crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
    table[i] = crc;
  }
  return table;
}

constexpr auto kCrcTable = MakeCrcTable();

}  // namespace

std::uint16_t Crc16(const std::uint8_t* data, std::size_t count) {
  std::uint16_t crc = 0;
  for (std::size_t i = 0; i < count; ++i)
    crc = static_cast<std::uint16_t>((crc << 8) ^ kCrcTable[((crc >> 8) ^ data[i]) & 0xFF]);
  return crc;
}

std::uint8_t Checksum8(const std::uint8_t* data, std::size_t count) {
  unsigned sum = 0;
  for (std::size_t i = 0; i < count; ++i) sum += data[i];
  return static_cast<std::uint8_t>(sum & 0xFF);
}

void BuildPacket(std::uint8_t blockNumber, const std::uint8_t* data, std::size_t count, bool crcMode,
                 std::vector<std::uint8_t>& packet) {
  // More than 1024 bytes are cut to one large block, so the packet never exceeds header + 1024 + 2
  // bytes.
  if (count > kLargeBlockBytes) count = kLargeBlockBytes;
  const std::size_t blockSize = BlockSizeFor(count);
  packet.resize(kHeaderBytes + blockSize + (crcMode ? 2 : 1));
  packet[0] = blockSize == kSmallBlockBytes ? kSoh : kStx;
  packet[1] = blockNumber;
  // The receiver checks that block number and complement add up to 0xFF.
  packet[2] = static_cast<std::uint8_t>(~blockNumber);
  std::uint8_t* field = packet.data() + kHeaderBytes;
  if (count > 0) std::memcpy(field, data, count);
  // Example: 100 bytes fill a 128-byte field followed by 28 pad bytes.
  std::memset(field + count, kPadByte, blockSize - count);
  if (crcMode) {
    const std::uint16_t crc = Crc16(field, blockSize);
    field[blockSize] = static_cast<std::uint8_t>(crc >> 8);
    field[blockSize + 1] = static_cast<std::uint8_t>(crc & 0xFF);
  } else {
    field[blockSize] = Checksum8(field, blockSize);
  }
}

}  // namespace zep::xmodem
