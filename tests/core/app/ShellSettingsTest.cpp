/*
 * Tests the typed shell settings helpers: the window placement blob, the theme, and the default
 * and last opened library paths. Each helper reads and writes through the general settings
 * functions under "General Settings".
 */
#include "app/ShellSettings.h"

#include "support/SettingsEnv.h"
#include "app/Settings.h"

namespace zep {
namespace {

class ShellSettings : public test::SettingsEnv {};

// The written placement is 44 bytes and reads back equal. Stored blobs of 0, 40, 43, 45 or 48
// bytes all read as no placement.
TEST_F(ShellSettings, WindowPlacementCountsOnlyWithExactly44Bytes) {
  EXPECT_FALSE(ReadWindowPlacement());
  const WindowPlacement p = {44, 0, 2, -1, -1, -8, -8, 100, 120, 900, 700};
  ASSERT_TRUE(WriteWindowPlacement(p));
  EXPECT_EQ(GetSettingBinary("General Settings", "Window Placement")->size(), 44u);
  EXPECT_EQ(ReadWindowPlacement(), p);
  for (std::size_t size : {0u, 40u, 43u, 45u, 48u}) {
    std::vector<std::uint8_t> bytes(size, 1);
    ASSERT_TRUE(WriteSettingBinary("General Settings", "Window Placement", bytes.data(), bytes.size()));
    EXPECT_FALSE(ReadWindowPlacement()) << size;
  }
}

// Only 'XP', after trimming spaces, counts. Lower case, other text, an empty value and a missing
// value all give Studio2005. Writing XP stores six bytes: the UTF-16 text and its terminator.
TEST_F(ShellSettings, ThemeIsXpOnlyForTrimmedXp) {
  struct Case { const char* stored; Theme theme; };
  const Case cases[] = {{"XP", Theme::XP}, {" XP ", Theme::XP}, {"xp", Theme::Studio2005},
                        {"Studio2005", Theme::Studio2005}, {"", Theme::Studio2005}, {"XP2", Theme::Studio2005}};
  EXPECT_EQ(ReadTheme(), Theme::Studio2005);
  for (const auto& c : cases) {
    ASSERT_TRUE(WriteSettingText("General Settings", "User Interface Theme", c.stored));
    EXPECT_EQ(ReadTheme(), c.theme) << '"' << c.stored << '"';
  }
  ASSERT_TRUE(WriteTheme(Theme::XP));
  EXPECT_EQ(GetSettingBinary("General Settings", "User Interface Theme")->size(), 6u);
}

// The default library path comes only from the machine file, and the last opened library is not
// read from it.
TEST_F(ShellSettings, DefaultLibraryIsMachineWide) {
  EXPECT_EQ(ReadDefaultLibraryFile(), "");
  WriteFile(MachineSettingsPath(), "General Settings\tDefault Library File\tsz\t/srv/lib.zel\n");
  EXPECT_EQ(ReadDefaultLibraryFile(), "/srv/lib.zel");
  EXPECT_EQ(ReadLastOpenedLibraryFile(), "");
}

}  // namespace
}  // namespace zep
