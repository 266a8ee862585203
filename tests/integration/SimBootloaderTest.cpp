// The simulator's boot loader: XMODEM receive in CRC and checksum mode, faults, programming lines.
#include <gtest/gtest.h>

#include <cstdint>

#include "support/SimClient.h"
#include "support/SimProcess.h"
#include "support/SimTestUtil.h"

namespace {

// XMODEM control bytes. Packet picks SOH for a 128-byte block and STX for a 1024-byte one; ACK,
// NAK and CAN are the loader's one-byte answers, and EOT ends a transfer.
constexpr char kSoh = 0x01, kStx = 0x02, kEot = 0x04, kAck = 0x06, kNak = 0x15, kCan = 0x18;

// Bitwise CRC-16 with polynomial 0x1021, initial value 0 and the most significant bit first, as
// XMODEM-CRC blocks carry it; an empty string gives 0.
std::uint16_t Crc16(const std::string& data) {
  std::uint16_t crc = 0;
  for (unsigned char b : data) {
    crc = static_cast<std::uint16_t>(crc ^ (b << 8));
    for (int i = 0; i < 8; ++i) crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
  }
  return crc;
}

// Builds one block: the header byte chosen by size, the block number and its one's complement, the
// data padded to size, then either a big-endian CRC-16 or an 8-bit additive checksum. Block 256
// goes out as 0 with complement 0xFF, so numbers wrap through the masking alone.
std::string Packet(const std::string& chunk, std::size_t size, int number, bool crc) {
  std::string data = chunk;
  // Short chunks are filled with 0x1A up to the block size; a chunk longer than size would be cut
  // here.
  data.resize(size, 0x1A);
  std::string p;
  p += size == 128 ? kSoh : kStx;
  p += static_cast<char>(number & 0xFF);
  p += static_cast<char>(~number & 0xFF);
  p += data;
  if (crc) {
    std::uint16_t v = Crc16(data);
    p += static_cast<char>(v >> 8);
    p += static_cast<char>(v & 0xFF);
  } else {
    // The sum may grow past a byte; only its low 8 bits are sent.
    unsigned sum = 0;
    for (unsigned char b : data) sum += b;
    p += static_cast<char>(sum & 0xFF);
  }
  return p;
}

// Makes a repeatable image of size bytes whose pattern also shifts every 256 positions through i /
// 256; size 0 gives an empty image, and then no block is sent.
std::string Image(std::size_t size) {
  std::string image;
  for (std::size_t i = 0; i < size; ++i) image += static_cast<char>((i * 31 + i / 256) & 0xFF);
  if (!image.empty()) image.back() = 'E';  // not padding
  return image;
}

// Waits for the loader's answer to the file-type code, sending the code again as the program does.
std::optional<char> StartLoader(SimClient& c, char code) {
  // Up to 300 rounds of 100 ms, about 30 s in all. The code is written, and if the line does not
  // stay silent for 100 ms the first byte read is taken as the answer; otherwise the code is sent
  // again. A failed write or running out of rounds gives nullopt.
  for (int tries = 0; tries < 300; ++tries) {
    if (!c.Write(std::string(1, code))) return std::nullopt;
    // A failed read yields a space rather than nullopt, so the caller sees a wrong answer instead
    // of no answer.
    if (!c.SilentFor(100)) return c.ReadBytes(1).value_or(" ")[0];
  }
  return std::nullopt;
}

// Sends the image block by block, 1024-byte blocks while more than 128 bytes are left.
void SendImage(SimClient& c, const std::string& image, bool crc, std::size_t maxBlock = 1024) {
  // Block numbers start at 1 and are masked to a byte in Packet.
  int number = 1;
  for (std::size_t at = 0; at < image.size(); ++number) {
    // Example with 1100 bytes and maxBlock 1024: the first chunk has 1024 bytes and goes in a 1024
    // block; 76 bytes remain, so the second is a 128 block padded with 52 bytes. With maxBlock 128
    // only 128 blocks are ever sent.
    std::string chunk = image.substr(at, maxBlock);
    std::size_t size = chunk.size() > 128 ? 1024 : 128;
    chunk = chunk.substr(0, size);
    ASSERT_TRUE(c.Write(Packet(chunk, size, number, crc)));
    auto answer = c.ReadBytes(1);
    ASSERT_TRUE(answer) << "block " << number;
    ASSERT_EQ((*answer)[0], kAck) << "block " << number;
    // Advancing by the unpadded chunk length makes the last, padded block end the loop.
    at += chunk.size();
  }
  ASSERT_TRUE(c.Write(std::string(1, kEot)));
  ASSERT_EQ(c.ReadBytes(1), std::string(1, kAck));
}

// Reads lines until "Checksums verified correct" has come twice or a read fails, strips a trailing
// CR, and returns every line read, those two included.
std::vector<std::string> ProgrammingLines(SimClient& c) {
  std::vector<std::string> lines;
  int verified = 0;
  while (verified < 2) {
    auto line = c.ReadUntil('\n');
    if (!line) break;
    if (!line->empty() && line->back() == '\r') line->pop_back();
    lines.push_back(*line);
    if (*line == "Checksums verified correct") ++verified;
  }
  return lines;
}

// crc chooses CRC or checksum blocks, code is the file-type code that starts the loader, size is
// the image length and maxBlock caps each chunk.
struct Mode {
  bool crc;
  char code;
  std::size_t size;
  std::size_t maxBlock;
};

class SimBootloaderTransfer : public ::testing::TestWithParam<Mode> {};

TEST_P(SimBootloaderTransfer, ImageArrivesIntact) {
  const Mode& m = GetParam();
  SimTempDir dir;
  std::string saved = dir.File("image.bin");
  std::vector<std::string> args{"--bootloader", "--save-image", saved, "--program-line-ms", "1"};
  // In checksum mode the loader must answer the file-type code with NAK instead of 'C', as checked
  // below.
  if (!m.crc) args.push_back("--checksum");
  SimProcess sim(args);
  SimClient c(sim.portPath());
  auto answer = StartLoader(c, m.code);
  ASSERT_TRUE(answer);
  EXPECT_EQ(*answer, m.crc ? 'C' : kNak);
  // Codes sent again while the loader already answered are harmless: their answers are read away.
  std::string image = Image(m.size);
  while (!c.SilentFor(250)) c.ReadBytes(1);
  SendImage(c, image, m.crc, m.maxBlock);
  auto lines = ProgrammingLines(c);
  ASSERT_GE(lines.size(), 6u);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Verify checksums"), lines.end());
  bool start = false, end = false, erased = false, written = false;
  for (const auto& l : lines) {
    // rfind with position 0 tests for a prefix; the erase message is looked for anywhere in the
    // line.
    start |= l.rfind("dwStartBlock=", 0) == 0;
    end |= l.rfind("dwEndBlock=", 0) == 0;
    erased |= l.find("BLOCK_ERASED: ") != std::string::npos;
    written |= l.rfind("FlashWrite: Block ", 0) == 0;
  }
  EXPECT_TRUE(start && end && erased && written);
  // The saved file must equal the image byte for byte, with no 0x1A padding left on.
  EXPECT_EQ(ReadWholeFile(saved), image);
}

// Test names are built from mode and size, giving crc1100, checksum3072 and crc38405; the last
// sends 301 blocks of 128 bytes.
INSTANTIATE_TEST_SUITE_P(
    Modes, SimBootloaderTransfer,
    ::testing::Values(Mode{true, 'd', 1100, 1024},          // one 1024 block, one 128 block
                      Mode{false, 'b', 3 * 1024, 1024},     // whole 1024 blocks, checksums
                      Mode{true, 'd', 300 * 128 + 5, 128}),  // block numbers wrap after 255
    [](const auto& test) {
      return std::string(test.param.crc ? "crc" : "checksum") + std::to_string(test.param.size);
    });

TEST(SimBootloader, DamagedBlockIsAnsweredNakAndResent) {
  SimProcess sim({"--bootloader"});
  SimClient c(sim.portPath());
  ASSERT_EQ(StartLoader(c, 'd'), 'C');
  while (!c.SilentFor(250)) c.ReadBytes(1);
  std::string packet = Packet("hello", 128, 1, true);
  std::string damaged = packet;
  // Byte 10 lies in the data, which starts after the three header bytes, so flipping one bit makes
  // the CRC fail.
  damaged[10] ^= 0x40;
  ASSERT_TRUE(c.Write(damaged));
  EXPECT_EQ(c.ReadBytes(1), std::string(1, kNak));
  std::string badNumber = packet;
  // Block 1 needs the complement 0xFE at index 2.
  badNumber[2] = 0;  // complement wrong
  ASSERT_TRUE(c.Write(badNumber));
  EXPECT_EQ(c.ReadBytes(1), std::string(1, kNak));
  ASSERT_TRUE(c.Write(packet));
  EXPECT_EQ(c.ReadBytes(1), std::string(1, kAck));
  // A repeated block is acknowledged again instead of being refused.
  ASSERT_TRUE(c.Write(packet));  // our ACK got lost: the same block again
  EXPECT_EQ(c.ReadBytes(1), std::string(1, kAck));
}

// Three fault options, each in its own simulator process.
TEST(SimBootloader, NakCanAndNoAnswerFaults) {
  {
    // With --boot-nak 3 the first three copies of a good block are answered NAK and the fourth is
    // accepted.
    SimProcess sim({"--bootloader", "--boot-nak", "3"});
    SimClient c(sim.portPath());
    ASSERT_EQ(StartLoader(c, 'd'), 'C');
    while (!c.SilentFor(250)) c.ReadBytes(1);
    std::string packet = Packet("x", 128, 1, true);
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(c.Write(packet));
      EXPECT_EQ(c.ReadBytes(1), std::string(1, kNak)) << i;
    }
    ASSERT_TRUE(c.Write(packet));
    EXPECT_EQ(c.ReadBytes(1), std::string(1, kAck));
  }
  {
    // Cancelling at block 2 lets block 1 through and answers block 2 with CAN.
    SimProcess sim({"--bootloader", "--boot-cancel-at", "2"});
    SimClient c(sim.portPath());
    ASSERT_EQ(StartLoader(c, 'd'), 'C');
    while (!c.SilentFor(250)) c.ReadBytes(1);
    ASSERT_TRUE(c.Write(Packet("a", 128, 1, true)));
    EXPECT_EQ(c.ReadBytes(1), std::string(1, kAck));
    ASSERT_TRUE(c.Write(Packet("b", 128, 2, true)));
    EXPECT_EQ(c.ReadBytes(1), std::string(1, kCan));
  }
  SimTempDir dir;
  std::string log = dir.File("sim.log");
  SimProcess sim({"--bootloader", "--boot-no-answer", "--log", log});
  SimClient c(sim.portPath());
  ASSERT_TRUE(c.Write("d"));
  ASSERT_TRUE(WaitForLog(log, "file-type code d not answered"));
  // Besides the log entry, the loader sends nothing back.
  EXPECT_TRUE(c.SilentFor(100));
}

TEST(SimBootloader, SwitchedOnLater) {
  SimTempDir dir;
  std::string log = dir.File("sim.log");
  // The loader ignores the codes until it powers on after about a second; StartLoader's repeats
  // keep it trying, so at least 900 ms pass and the ignored codes show in the log.
  SimProcess sim({"--bootloader", "--power-on-after", "1", "--log", log});
  SimClient c(sim.portPath());
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(StartLoader(c, 'd'), 'C');
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
  EXPECT_NE(ReadWholeFile(log).find("switched off: ignored"), std::string::npos);
}

TEST(SimBootloader, SenderCancelStartsOver) {
  SimProcess sim({"--bootloader"});
  SimClient c(sim.portPath());
  ASSERT_EQ(StartLoader(c, 'd'), 'C');
  while (!c.SilentFor(250)) c.ReadBytes(1);
  ASSERT_TRUE(c.Write(Packet("a", 128, 1, true)));
  EXPECT_EQ(c.ReadBytes(1), std::string(1, kAck));
  // After the burst of CAN bytes the loader starts over and answers the file-type code with 'C'
  // again.
  ASSERT_TRUE(c.Write(std::string(1024, kCan)));  // the program's cancel burst
  EXPECT_EQ(StartLoader(c, 'd'), 'C');
}

}  // namespace
