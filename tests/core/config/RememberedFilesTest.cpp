/*
 * Tests how the last-opened configuration and library paths are remembered in the settings and
 * reopened later. The fixture gives each test its own settings and a directory dir_ to save into.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/Settings.h"
#include "config/ConfigFile.h"
#include "config/RememberedFiles.h"
#include "support/SettingsEnv.h"

namespace zep {
namespace {

namespace fs = std::filesystem;

// Every test gets settings of its own.
class RememberedFilesTest : public test::SettingsEnv {};

TEST_F(RememberedFilesTest, ClosedDocumentIsReopenedAndADeletedFileForgotten) {
  CConfigDoc doc;
  doc.AppendItem(TableKind::Cables, CreateConfigItem(TableKind::Cables));
  const std::string path = (dir_ / "a.zep").string();
  SaveConfigFile(doc, path);
  // The saved document's path is written under "General Settings".
  RememberDocumentPath(doc);
  EXPECT_EQ(GetSettingText("General Settings", "Last Opened Configuration File"), path);

  CConfigDoc reopened;
  ASSERT_TRUE(ReopenRememberedFile(reopened));
  EXPECT_EQ(reopened.ItemCount(TableKind::Cables), 1);

  // Once the file is gone, reopening fails and the stored path is cleared to "".
  fs::remove(path);
  CConfigDoc again;
  EXPECT_FALSE(ReopenRememberedFile(again));
  EXPECT_EQ(GetSettingText("General Settings", "Last Opened Configuration File"), "");

  CLibraryDoc untitled;
  // A library that was never saved has no path, so its entry stays empty.
  RememberDocumentPath(untitled);
  EXPECT_EQ(GetSettingText("General Settings", "Last Opened Library File"), "");
  EXPECT_FALSE(ReopenRememberedFile(untitled));  // no default library on this machine
}

}  // namespace
}  // namespace zep
