#pragma once
// XMODEM-1K packets as the device's boot loader expects them: 128- or 1024-byte blocks, each
// closed by a CRC-16 (high byte first) or an 8-bit sum of the data field.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zep::xmodem {

constexpr std::uint8_t kSoh = 0x01;  // starts a 128-byte block
constexpr std::uint8_t kStx = 0x02;  // starts a 1024-byte block
constexpr std::uint8_t kEot = 0x04;
constexpr std::uint8_t kAck = 0x06;
constexpr std::uint8_t kNak = 0x15;  // also the receiver's request for checksum mode
constexpr std::uint8_t kCan = 0x18;
constexpr std::uint8_t kCrcRequest = 'C';
constexpr std::uint8_t kPadByte = 0x1A;

constexpr std::size_t kSmallBlockBytes = 128;
constexpr std::size_t kLargeBlockBytes = 1024;
constexpr std::size_t kHeaderBytes = 3;  // start byte, block number, its complement

// CRC-16/XMODEM: polynomial 0x1021, initial value 0, no reflection, no final XOR.
std::uint16_t Crc16(const std::uint8_t* data, std::size_t count);
// Sum of all bytes modulo 256.
std::uint8_t Checksum8(const std::uint8_t* data, std::size_t count);

// Data bytes of the block that carries `count` file bytes: up to 128 fit a small block, more a
// large one.
constexpr std::size_t BlockSizeFor(std::size_t count) {
  return count <= kSmallBlockBytes ? kSmallBlockBytes : kLargeBlockBytes;
}

// Builds the packet for `count` (1..1024) file bytes into `packet`: start byte, block number,
// complement, data padded with 0x1A, then the CRC (two bytes) or the checksum (one byte).
void BuildPacket(std::uint8_t blockNumber, const std::uint8_t* data, std::size_t count, bool crcMode,
                 std::vector<std::uint8_t>& packet);

}  // namespace zep::xmodem
