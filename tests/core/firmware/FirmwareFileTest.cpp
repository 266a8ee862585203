/*
 * Tests the firmware file helpers. FirmwareFileTypeCode maps a file name to 'd' or 'b', and
 * FirmwareFile reads in blocks and holds its file exclusively. CheckFirmwareFile names what is
 * wrong with a candidate file, and the message helpers shorten long names and pad time labels. The
 * on-disk tests each work in a fresh temporary folder that is removed afterwards.
 */
#include "firmware/FirmwareFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Strings.h"
#include "firmware/FirmwareMessages.h"
#include "firmware/FirmwareStrings.h"

namespace zep {
namespace {

TEST(FirmwareFileTypeCode, FromTheFileName) {
  struct Case {
    const char* path;
    char code;
  };
  // The file name's own extension decides first. Failing that, what the name contains decides, and
  // folder names never count.
  const Case cases[] = {
      {"/tmp/zep_1_6.bin", 'd'},
      {"/tmp/LOADER.BLD", 'b'},
      {"  fw.bin  ", 'd'},
      {"loader.bin.bld", 'b'},   // the extension decides
      {"fw.bin.old", 'd'},       // no extension of its own: what the name contains
      {"/data/x.bld.d/fw.txt", 0},  // folders do not count
      {".bin", 0},
      {"firmware", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(FirmwareFileTypeCode(c.path), c.code) << c.path;
  EXPECT_TRUE(HasFirmwareExtension("a.Bin"));
  // An extension after .bin hides it, although the type code still comes out 'd'.
  EXPECT_FALSE(HasFirmwareExtension("fw.bin.old"));
}

class FirmwareFileOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp rewrites the X's in place with a unique folder name.
    char pattern[] = "/tmp/zep_fw_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::string dir_;
};

TEST_F(FirmwareFileOnDisk, ReadsInBlocksToTheEnd) {
  const std::string bytes(1100, 'x');
  FirmwareFile file;
  ASSERT_TRUE(file.Open(Write("fw.bin", bytes)));
  EXPECT_EQ(file.Size(), 1100u);
  std::vector<std::uint8_t> buffer(1024);
  EXPECT_EQ(file.Read(buffer.data(), 1024), 1024);
  // 1100 bytes read as 1024 then 76; the third read at the end returns 0.
  EXPECT_EQ(file.Read(buffer.data(), 1024), 76);
  EXPECT_EQ(file.Read(buffer.data(), 1024), 0);
}

TEST_F(FirmwareFileOnDisk, IsHeldExclusively) {
  const std::string path = Write("fw.bin", "abc");
  FirmwareFile first;
  ASSERT_TRUE(first.Open(path));
  FirmwareFile second;
  // The second open fails while the first still holds the file, and it succeeds once the first is
  // closed.
  EXPECT_FALSE(second.Open(path));
  first.Close();
  EXPECT_TRUE(second.Open(path));
}

TEST_F(FirmwareFileOnDisk, CheckNamesTheFault) {
  EXPECT_EQ(CheckFirmwareFile(Write("fw.bin", "abc")), "");
  EXPECT_EQ(CheckFirmwareFile(Write("fw.txt", "abc")), LoadString(str::kOnlyBinaryFiles));
  EXPECT_EQ(CheckFirmwareFile(dir_ + "/missing.bld"), "Unable to read binary file \"missing.bld\".");
  EXPECT_EQ(CheckFirmwareFile(Write("empty.bin", "")), "The binary file \"empty.bin\" is empty.");
  const std::string fifo = dir_ + "/pipe.bin";
  // A FIFO with no writer would block a plain open for reading; the check must report it as
  // unreadable instead of waiting.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(CheckFirmwareFile(fifo), "Unable to read binary file \"pipe.bin\".");  // and does not hang
}

TEST(FirmwareMessages, LongNamesAreShortenedAndLabelsPadded) {
  // Only the file name is shown: its 43 characters become the first 15 and the last 15 around
  // "...".
  EXPECT_EQ(UnreadableFileMessage("/x/" + std::string(15, 'a') + "0123456789abc" + std::string(15, 'b')),
            "Unable to read binary file \"" + std::string(15, 'a') + "..." + std::string(15, 'b') + "\".");
  EXPECT_EQ(CountdownLabel(7), "00:07 min");
  EXPECT_EQ(EstimateLabel(3, 45), "03:45 min");
  // Minutes are not capped at two digits.
  EXPECT_EQ(EstimateLabel(120, 0), "120:00 min");
}

}  // namespace
}  // namespace zep
