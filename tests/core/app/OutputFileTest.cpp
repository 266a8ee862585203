#include "app/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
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
  EXPECT_EQ(first.rfind(dir_ + "/.out.csv.", 0), 0u) << first;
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

}  // namespace
}  // namespace zep
