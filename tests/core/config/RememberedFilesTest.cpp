#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/Settings.h"
#include "config/ConfigFile.h"
#include "config/RememberedFiles.h"

namespace zep {
namespace {

namespace fs = std::filesystem;

class RememberedFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("zep_remember_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    ::setenv("ZEPTOOLS_CONFIG_HOME", dir_.c_str(), 1);
    ::setenv("ZEPTOOLS_MACHINE_CONFIG", (dir_ / "machine.conf").c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("ZEPTOOLS_CONFIG_HOME");
    ::unsetenv("ZEPTOOLS_MACHINE_CONFIG");
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

TEST_F(RememberedFilesTest, ClosedDocumentIsReopenedAndADeletedFileForgotten) {
  CConfigDoc doc;
  doc.AppendItem(TableKind::Cables, CreateConfigItem(TableKind::Cables));
  const std::string path = (dir_ / "a.zep").string();
  SaveConfigFile(doc, path);
  RememberDocumentPath(doc);
  EXPECT_EQ(GetSettingText("General Settings", "Last Opened Configuration File"), path);

  CConfigDoc reopened;
  ASSERT_TRUE(ReopenRememberedFile(reopened));
  EXPECT_EQ(reopened.ItemCount(TableKind::Cables), 1);

  fs::remove(path);
  CConfigDoc again;
  EXPECT_FALSE(ReopenRememberedFile(again));
  EXPECT_EQ(GetSettingText("General Settings", "Last Opened Configuration File"), "");

  CLibraryDoc untitled;
  RememberDocumentPath(untitled);
  EXPECT_EQ(GetSettingText("General Settings", "Last Opened Library File"), "");
  EXPECT_FALSE(ReopenRememberedFile(untitled));  // no default library on this machine
}

}  // namespace
}  // namespace zep
