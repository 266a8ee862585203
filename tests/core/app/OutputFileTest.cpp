/*
 * Exercises replacing an output file through a temporary file in the same directory. It checks
 * which targets may be replaced, how the temporary file is named and takes the target's
 * permissions, and how it is renamed over the target or removed. It also checks how AtomicOutput
 * behaves when committed or abandoned. Each test runs in its own directory made by mkdtemp and
 * removed afterwards.
 */
#include "app/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace zep {
namespace {

class OutputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zep_out_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }
  std::string dir_;
};

TEST_F(OutputFileTest, OnlyNothingOrARegularFileMayBeReplaced) {
  const std::string file = dir_ + "/file", fifo = dir_ + "/fifo", link = dir_ + "/link";
  std::ofstream(file) << "x";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(::symlink("/dev/null", link.c_str()), 0);
  struct Case {
    std::string path;
    bool replaceable;
  };
  // A new name and a regular file may be replaced; a FIFO, a symlink even to /dev/null, a device
  // and a directory may not.
  for (const Case& c : {Case{dir_ + "/new", true}, Case{file, true}, Case{fifo, false}, Case{link, false},
                        Case{"/dev/null", false}, Case{dir_, false}})
    EXPECT_EQ(IsReplaceableOutput(c.path), c.replaceable) << c.path;
}

TEST_F(OutputFileTest, TemporaryFilesAreNewAndUniqueAndTakeTheOldPermissions) {
  const std::string target = dir_ + "/out.csv";
  std::ofstream(target) << "old";
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  std::string first, second;
  const int a = CreateTempBeside(target, first);
  const int b = CreateTempBeside(target, second);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  EXPECT_NE(first, second);
  // The temporary name is a dot, the target's name and a further dot, in the target's directory,
  // and two calls give different names.
  EXPECT_EQ(first.rfind(dir_ + "/.out.csv.", 0), 0u) << first;
  // Copies the target's 0640 mode onto the temporary file, which the stat after the replacement
  // confirms.
  ASSERT_TRUE(SetOutputMode(a, target));
  ASSERT_EQ(::write(a, "new", 3), 3);
  ::close(a);
  ::close(b);
  ASSERT_TRUE(ReplaceWithTemp(first, target));
  std::ifstream in(target);
  std::string text;
  in >> text;
  EXPECT_EQ(text, "new");
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);

  // The target turned into something else meanwhile: left alone, the temporary file removed.
  ASSERT_EQ(::unlink(target.c_str()), 0);
  ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
  EXPECT_FALSE(ReplaceWithTemp(second, target));
  EXPECT_NE(::access(second.c_str(), F_OK), 0);
  ASSERT_EQ(::lstat(target.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A name near the file system's limit still gets its temporary file (its own part is shortened)
// and is saved under the full name.
TEST_F(OutputFileTest, LongestNamesAreSaved) {
  for (std::size_t length : {250u, 255u}) {
    const std::string target = dir_ + "/" + std::string(length - 4, 'n') + ".pdf";
    AtomicOutput out;
    ASSERT_TRUE(out.Open(target)) << length << ": " << std::strerror(errno);
    ASSERT_EQ(::write(out.Fd(), "pdf", 3), 3);
    ASSERT_TRUE(out.Commit()) << std::strerror(errno);
    EXPECT_EQ(::access(target.c_str(), F_OK), 0) << length;
  }
  // No dot-named entry remains, so the commits left no temporary file behind.
  EXPECT_EQ(std::system(("test $(ls -A '" + dir_ + "' | grep -c '^\\.') -eq 0").c_str()), 0);
}

TEST_F(OutputFileTest, TargetsAreCheckedBeforeTheWork) {
  const std::string fifo = dir_ + "/fifo", file = dir_ + "/file";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::ofstream(file) << "x";
  struct Case {
    std::string path;
    int error;
  };
  // Results are errno values: 0 where saving may go ahead, and ENAMETOOLONG for a 256-character
  // name. ENOENT, ENOTDIR and EINVAL mark a missing directory, a file used as a directory and a
  // FIFO, while non-ASCII bytes in a name are accepted.
  for (const Case& c : {Case{dir_ + "/new.pdf", 0}, Case{file, 0}, Case{dir_ + "/" + std::string(255, 'n'), 0},
                        Case{dir_ + "/" + std::string(256, 'n'), ENAMETOOLONG}, Case{dir_ + "/missing/x.pdf", ENOENT},
                        Case{file + "/x.pdf", ENOTDIR}, Case{fifo, EINVAL}, Case{dir_ + "/bad\xff\xfe.pdf", 0}})
    EXPECT_EQ(CheckOutputTarget(c.path), c.error) << c.path;
}

// A save that is not committed leaves the old file and no temporary one.
TEST_F(OutputFileTest, UncommittedSaveLeavesTheOldFile) {
  const std::string target = dir_ + "/keep";
  std::ofstream(target) << "old";
  {
    AtomicOutput out;
    ASSERT_TRUE(out.Open(target));
    ASSERT_EQ(::write(out.Fd(), "new", 3), 3);
  }
  std::ifstream in(target);
  std::string text;
  in >> text;
  EXPECT_EQ(text, "old");
  // Exactly one entry remains in the directory, the original file.
  EXPECT_EQ(std::system(("test $(ls -A '" + dir_ + "' | wc -l) -eq 1").c_str()), 0);
}

}  // namespace
}  // namespace zep
