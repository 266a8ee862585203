/*
 * Checks the mode rules that read and write the "General Settings" section: which stored default
 * mode is accepted, when a new document adopts it, and what the startup dialog and its checkbox
 * store. It also checks how a spawn argument or a file name picks a mode, and how a user
 * translation file is found. The TEST_F cases run on test::SettingsEnv and go through the settings
 * functions; the plain TEST cases read no stored settings.
 */
#include "app/AppMode.h"

#include "support/SettingsEnv.h"
#include "app/Settings.h"
#include "app/Strings.h"

namespace zep {
namespace {

class AppModeRules : public test::SettingsEnv {};

TEST_F(AppModeRules, StoredDefaultModeIsCorrected) {
  struct Case { int stored; int mode; int dialogChoice; };
  // Only 0, 1 and 2 survive as modes; 7, -1 and 3 read as mode 0. The dialog preselects 2 for mode
  // 2 and 1 in every other case here, so mode 0 is shown as choice 1.
  const Case cases[] = {{0, 0, 1}, {1, 1, 1}, {2, 2, 2}, {7, 0, 1}, {-1, 0, 1}, {3, 0, 1}};
  for (const auto& c : cases) {
    ASSERT_TRUE(WriteSettingInt("General Settings", "Default Mode", c.stored));
    EXPECT_EQ(ReadDefaultMode(), c.mode) << c.stored;
    EXPECT_EQ(ModeDialogInitialChoice(), c.dialogChoice) << c.stored;
  }
  // AppModeFromStored applies the same range rule to a bare integer.
  EXPECT_EQ(AppModeFromStored(2), 2);
  EXPECT_EQ(AppModeFromStored(9), 0);
}

TEST_F(AppModeRules, NewDocumentTakesTheDefaultOnlyWhenSelected) {
  struct Case { int defaultMode; int selected; int current; int result; };
  const Case cases[] = {
      {2, 1, 0, 2}, {1, 1, 0, 1}, {2, 0, 0, 0}, {2, 2, 0, 0},  // only 1 counts as selected
      {7, 1, 0, 0},                                              // an invalid default is no default
      {2, 1, 1, 1},                                              // a chosen mode never changes
  };
  for (const auto& c : cases) {
    SettingsWriteBatch()
        .Int("General Settings", "Default Mode", c.defaultMode)
        .Int("General Settings", "Default Mode Selected", c.selected)
        .Commit();
    EXPECT_EQ(ModeForNewDocument(c.current), c.result) << c.defaultMode << "/" << c.selected << "/" << c.current;
  }
}

TEST_F(AppModeRules, StartupDialogAndShowStartupScreenWriteTheirValues) {
  ASSERT_TRUE(WriteSettingInt("General Settings", "Default Mode Selected", 1));
  // Storing dialog choice 2 writes it as the default mode and clears the selected flag to 0, which
  // the checkbox reports as checked.
  ASSERT_TRUE(StoreModeDialogChoice(2));
  EXPECT_EQ(GetSettingInt("General Settings", "Default Mode", -1), 2);
  EXPECT_EQ(GetSettingInt("General Settings", "Default Mode Selected", -1), 0);
  EXPECT_TRUE(ShowStartupScreenChecked());
  // Toggling with mode 1 stores that mode and, as the next new document shows, marks it selected;
  // a second toggle turns the checkbox back on.
  ASSERT_TRUE(ToggleShowStartupScreen(1));
  EXPECT_EQ(GetSettingInt("General Settings", "Default Mode", -1), 1);
  EXPECT_FALSE(ShowStartupScreenChecked());
  EXPECT_EQ(ModeForNewDocument(0), 1);  // the next start skips the dialog
  ASSERT_TRUE(ToggleShowStartupScreen(1));
  EXPECT_TRUE(ShowStartupScreenChecked());
}

TEST(SpawnArgument, Cases) {
  const std::string token(kSpawnToken);
  struct Case { std::string arg; bool present; int mode; };
  // Any argument containing kSpawnToken is present, even behind a prefix. Mode 1 needs the token
  // as the first field, then exactly upper-case CONFIGURATION, then another underscore; the other
  // arguments give mode 0.
  const Case cases[] = {
      {token + "_CONFIGURATION_", true, 1},
      {token + "_CONFIGURATION_more_text", true, 1},
      {token + "_DATALOG_", true, 0},
      {token + "_CONFIGURATION", true, 0},  // two fields only
      {token, true, 0},
      {token + "_configuration_", true, 0},
      {"x_" + token + "_CONFIGURATION_", true, 0},  // field 2 is the token then
      {"SPAWN_CONFIGURATION_", false, 0},
      {"/home/u/file.zep", false, 0},
  };
  for (const auto& c : cases) {
    SpawnArgument s = EvaluateSpawnArgument(c.arg);
    EXPECT_EQ(s.present, c.present) << c.arg;
    EXPECT_EQ(s.mode, c.mode) << c.arg;
  }
}

TEST(DocumentTemplates, FieldsFollowTheCurrentMode) {
  // A template's strings come back only in the modes checked for it here: configuration in 0 and
  // 1, library in 1, readout in 2, where it still has no filter extension. In another mode the
  // fields are empty.
  const auto& config = kDocTemplates[0];
  const auto& library = kDocTemplates[1];
  const auto& readout = kDocTemplates[2];
  EXPECT_EQ(DocumentStringField(config, 0, DocStringField::WindowTitle), "ZEP-TS");
  EXPECT_EQ(DocumentStringField(config, 0, DocStringField::FilterName), "Configuration Files (*.zep)");
  EXPECT_EQ(DocumentStringField(config, 1, DocStringField::FilterExt), ".zep");
  EXPECT_EQ(DocumentStringField(config, 1, DocStringField::RegFileTypeId), "ZEPTS.Configuration");
  EXPECT_EQ(DocumentStringField(library, 1, DocStringField::RegFileTypeName), "ZEP Library File");
  EXPECT_EQ(DocumentStringField(library, 2, DocStringField::FilterExt), "");  // other mode: all missing
  EXPECT_EQ(DocumentStringField(library, 2, DocStringField::WindowTitle), "");
  EXPECT_EQ(DocumentStringField(readout, 2, DocStringField::WindowTitle), "ZEP-TS");
  EXPECT_EQ(DocumentStringField(readout, 2, DocStringField::FilterExt), "");
  EXPECT_EQ(DocumentStringField(readout, 1, DocStringField::WindowTitle), "");
}

TEST(DocumentTemplates, ModeOfAFile) {
  struct Case { const char* path; int index; int mode; };
  // Extensions match without regard to case and only at the end of the name: .zep is template 0,
  // .zel 1 and .zepdata 2. Anything else is -1 with mode 0, and templates 0 and 1 both give mode
  // 1.
  const Case cases[] = {{"/a/b.zep", 0, 1}, {"/a/b.ZEL", 1, 1}, {"b.zel", 1, 1},
                        {"/a/b.zep.txt", -1, 0}, {"/a/zep", -1, 0}, {"", -1, 0},
                        {"/a/b.zepdata", 2, 2}, {"b.ZepData", 2, 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(TemplateIndexOfFile(c.path), c.index) << c.path;
    EXPECT_EQ(ModeOfFile(c.path), c.mode) << c.path;
  }
}

TEST(DocumentTemplates, TitlesAndAccelerators) {
  EXPECT_EQ(FrameTitle(0), "ZEP-Tools");
  EXPECT_EQ(FrameTitle(1), "ZEP-Tools Device Configuration");
  EXPECT_EQ(FrameTitle(2), "ZEP-Tools Read Out Data");
  EXPECT_EQ(ModeAcceleratorTable(1), 280);
  EXPECT_EQ(ModeAcceleratorTable(2), 135);
  // Mode 0 has no accelerator table and reports 0.
  EXPECT_EQ(ModeAcceleratorTable(0), 0);
}

class UserLanguage : public test::SettingsEnv {};

TEST_F(UserLanguage, TranslationIsFoundByNameAndReplacesTextsByNumber) {
  // The translation file is named after the language and holds number-tab-text lines. Blank or
  // unknown names fail, the stored name is trimmed of spaces and tabs, and a nonexistent directory
  // in the list is passed over.
  const std::string dir = (dir_ / "lang").string();
  WriteFile(dir + "/Deutsch.tsv", "# test\n999001\tÜbersetzt\n");
  EXPECT_FALSE(LoadUserLanguage("   ", {dir}));
  EXPECT_FALSE(LoadUserLanguage("Missing", {dir}));
  EXPECT_EQ(LoadString(999001), "");
  ASSERT_TRUE(WriteSettingText("General Settings", "User Language", "  Deutsch \t"));
  EXPECT_TRUE(LoadUserLanguage(GetSettingText("General Settings", "User Language"), {"/nonexistent", dir}));
  EXPECT_EQ(LoadString(999001), "Übersetzt");
}

}  // namespace
}  // namespace zep
