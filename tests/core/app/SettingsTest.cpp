/*
 * Tests the settings store. Values live in a user file and in a read-only machine file, whose
 * paths follow environment variables and the root set by SetSettingsRoot. Reads return the default
 * when a value is missing or is stored as another kind. Each write keeps values that other
 * threads, processes or outside rewrites stored meanwhile, and replaces the file next to a lock
 * file. SettingsWriteBatch collects several writes and applies them in one Commit.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <thread>
#include <vector>

#include "support/SettingsEnv.h"
#include "app/Settings.h"
#include "app/SettingsFile.h"

namespace zep {
namespace {

using test::SettingsEnv;
using Bytes = std::vector<std::uint8_t>;

class Settings : public SettingsEnv {};

// The SettingsEnv fixture points both paths into its own directory. Once the ZEPTOOLS_ variables
// are removed, the user path follows XDG_CONFIG_HOME and the machine path falls back to /etc/xdg,
// both under the company and product names.
TEST_F(Settings, PathsFollowTheEnvironmentAndTheRoot) {
  EXPECT_EQ(UserSettingsPath(), (std::filesystem::path(settings_->ConfigHome()) / "Velmor" / "ZEPTOOLS 2.0.conf").string());
  EXPECT_EQ(MachineSettingsPath(), (dir_ / "machine.conf").string());
  unsetenv("ZEPTOOLS_CONFIG_HOME");
  unsetenv("ZEPTOOLS_MACHINE_CONFIG");
  setenv("XDG_CONFIG_HOME", "/xdg", 1);
  EXPECT_EQ(UserSettingsPath(), "/xdg/Velmor/ZEPTOOLS 2.0.conf");
  EXPECT_EQ(MachineSettingsPath(), "/etc/xdg/Velmor/ZEPTOOLS 2.0.conf");
  SetSettingsRoot("Acme", "Tool 1");
  EXPECT_EQ(UserSettingsPath(), "/xdg/Acme/Tool 1.conf");
  // Restores the default root so the later tests in this binary see the usual paths.
  SetSettingsRoot("Velmor", "ZEPTOOLS 2.0");
  unsetenv("XDG_CONFIG_HOME");
}

TEST_F(Settings, MissingValuesGiveDefaults) {
  EXPECT_EQ(GetSettingInt("General Settings", "Default Mode", 7), 7);
  EXPECT_EQ(GetSettingText("General Settings", "User Language", "none"), "none");
  EXPECT_FALSE(GetSettingBinary("General Settings", "Window Placement"));
  EXPECT_EQ(GetMachineSettingText("General Settings", "Default Library File"), "");
}

TEST_F(Settings, ValuesRoundTripAndKeepTheirKinds) {
  // Int, text and binary values written under one section must each read back unchanged, including
  // a negative int, text with tabs, newlines and non-ASCII characters, and bytes with zero,
  // newline and tab.
  ASSERT_TRUE(WriteSettingInt("General Settings", "Default Mode", -2));
  ASSERT_TRUE(WriteSettingText("General Settings", "User Language", "Deutsch µ²\ttab\nline"));
  const Bytes blob = {0, 1, 2, 0xFF, '\n', '\t'};
  ASSERT_TRUE(WriteSettingBinary("General Settings", "Window Placement", blob.data(), blob.size()));
  EXPECT_EQ(GetSettingInt("General Settings", "Default Mode", 0), -2);
  EXPECT_EQ(GetSettingText("General Settings", "User Language"), "Deutsch µ²\ttab\nline");
  EXPECT_EQ(GetSettingBinary("General Settings", "Window Placement"), blob);
  // A value read as another kind is missing, as in the registry.
  EXPECT_EQ(GetSettingInt("General Settings", "User Language", 5), 5);
  EXPECT_FALSE(GetSettingBinary("General Settings", "Default Mode"));
  // Text is kept as UTF-16LE with a terminator: "XP" is 6 bytes.
  ASSERT_TRUE(WriteSettingText("General Settings", "User Interface Theme", "XP"));
  EXPECT_EQ(GetSettingBinary("General Settings", "User Interface Theme"), (Bytes{'X', 0, 'P', 0, 0, 0}));
}

// Halves the byte count, dropping an odd byte, then takes one unit away as the terminator: 4 bytes
// give 2 units, so one character. A stored empty or one-byte value still counts as present, so the
// result is an empty text and not the default.
TEST_F(Settings, TextIsReadAsHalfTheByteCountLessOne) {
  struct Case { Bytes stored; std::string text; };
  const Case cases[] = {
      {{}, ""},
      {{'A'}, ""},
      {{'A', 0}, ""},                    // no room for more than the terminator
      {{'A', 0, 'B', 0}, "A"},           // the last unit is taken as the terminator, whatever it is
      {{'A', 0, 'B', 0, 0}, "A"},        // an odd byte is dropped
      {{'O', 0, 'K', 0, 0, 0}, "OK"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(WriteSettingBinary("S", "t", c.stored.data(), c.stored.size()));
    EXPECT_EQ(GetSettingText("S", "t", "default"), c.text) << c.stored.size();
  }
}

// A machine value is read only when its kind is sz, so the binary line gives an empty text.
TEST_F(Settings, MachineTextIsReadOnlyFromSzValues) {
  WriteFile(MachineSettingsPath(),
            "General Settings\tDefault Library File\tsz\t/usr/share/zep/Default Library.zel\n"
            "General Settings\tServicePasswordHash\tbinary\t4142\n");
  EXPECT_EQ(GetMachineSettingText("General Settings", "Default Library File"), "/usr/share/zep/Default Library.zel");
  EXPECT_EQ(GetMachineSettingText("General Settings", "ServicePasswordHash"), "");
  // The user file is a different file.
  EXPECT_EQ(GetSettingText("General Settings", "Default Library File"), "");
}

// The file must have no group or other permission bits. The names are sorted so the comparison
// does not depend on the order the directory listing returns.
TEST_F(Settings, WriteReplacesTheFileAtomicallyAndPrivately) {
  ASSERT_TRUE(WriteSettingInt("General Settings", "Default Mode", 1));
  const auto path = std::filesystem::path(UserSettingsPath());
  const auto perms = std::filesystem::status(path).permissions();
  EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);
  // Only the file and its lock file remain; no temporary file is left behind.
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(path.parent_path())) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"ZEPTOOLS 2.0.conf", "ZEPTOOLS 2.0.conf.lock"}));
}

// The outside rewrite keeps the size the same, so reading 2 shows that a changed file is noticed
// even when its size is not. The later write of y must also keep x at 2 rather than putting back
// the 1 read earlier.
TEST_F(Settings, ChangesByAnotherWriterAreSeenAndKept) {
  ASSERT_TRUE(WriteSettingInt("A", "x", 1));
  EXPECT_EQ(GetSettingInt("A", "x", 0), 1);
  // Another instance rewrites the file behind our back (same size, new inode).
  std::string content = ReadFile(UserSettingsPath());
  std::string other = content;
  other.replace(other.find("dword\t1"), 7, "dword\t2");
  WriteFile(UserSettingsPath() + ".new", other);
  std::filesystem::rename(UserSettingsPath() + ".new", UserSettingsPath());
  EXPECT_EQ(GetSettingInt("A", "x", 0), 2);
  ASSERT_TRUE(WriteSettingInt("A", "y", 3));
  EXPECT_EQ(GetSettingInt("A", "x", 0), 2);
  EXPECT_EQ(GetSettingInt("A", "y", 0), 3);
}

// Of the seven lines after the header, four are dropped: Broken, the line without tabs, the odd
// hex digits and the sz ending in a lone backslash. Port's 4294967295 reads back as -1 through the
// int getter. User Language's six bytes give two characters by the half-less-one rule. After one
// write, the file holds the three kept values plus the new one, with no damaged line.
TEST_F(Settings, DamagedFileIsReadAsFarAsValidAndReplacedCleanly) {
  WriteFile(UserSettingsPath(),
            "ZEPTOOLS-SETTINGS\t1\n"
            "General Settings\tDefault Mode\tdword\t2\n"
            "General Settings\tBroken\tdword\t12x\n"
            "\x01\x02garbage without tabs\n"
            "General Settings\tOdd hex\tbinary\t414\n"
            "General Settings\tUser Language\tbinary\t440045000000\n"
            "Communication Parameters\tPort\tdword\t4294967295\n"
            "General Settings\tTruncated\tsz\tabc\\");
  EXPECT_EQ(GetSettingInt("General Settings", "Default Mode", 0), 2);
  EXPECT_EQ(GetSettingInt("General Settings", "Broken", -1), -1);
  EXPECT_EQ(GetSettingInt("Communication Parameters", "Port", 0), -1);
  EXPECT_EQ(GetSettingText("General Settings", "User Language"), "DE");
  ASSERT_TRUE(WriteSettingInt("General Settings", "Default Mode Selected", 1));
  const SettingsData rewritten = ParseSettingsFile(ReadFile(UserSettingsPath()));
  EXPECT_EQ(rewritten.damagedLines, 0u);
  EXPECT_EQ(rewritten.values.size(), 4u);
  EXPECT_EQ(GetSettingInt("General Settings", "Default Mode", 0), 2);
}

// A plain file named like the company folder stops the folder from being created. The write
// reports false and the read quietly returns the default.
TEST_F(Settings, UnwritablePlaceFailsQuietly) {
  // A file where the folder should be.
  WriteFile(settings_->ConfigHome() + "/Velmor", "not a folder");
  EXPECT_FALSE(WriteSettingInt("General Settings", "Default Mode", 1));
  EXPECT_EQ(GetSettingInt("General Settings", "Default Mode", 9), 9);
}

// Four threads write 25 distinct values each, and all 100 must be present afterwards. So no write
// may replace the file with a copy that lacks another thread's value.
TEST_F(Settings, ThreadsNeverLoseEachOthersValues) {
  constexpr int kThreads = 4, kValues = 25;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < kValues; ++i)
        WriteSettingInt("Thread " + std::to_string(t), "Value " + std::to_string(i), t * 1000 + i);
    });
  for (auto& th : threads) th.join();
  for (int t = 0; t < kThreads; ++t)
    for (int i = 0; i < kValues; ++i)
      ASSERT_EQ(GetSettingInt("Thread " + std::to_string(t), "Value " + std::to_string(i), -1), t * 1000 + i);
}

// A forked child and the parent each write 40 values under their own section. The child leaves
// with _exit, which skips atexit handlers and static destructors, and its exit code reports
// whether every write succeeded.
TEST_F(Settings, ProcessesNeverLoseEachOthersValues) {
  constexpr int kValues = 40;
  auto writeAll = [](const char* who) {
    for (int i = 0; i < kValues; ++i)
      if (!WriteSettingInt(who, "Value " + std::to_string(i), i)) return false;
    return true;
  };
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(writeAll("Child") ? 0 : 1);
  EXPECT_TRUE(writeAll("Parent"));
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  for (const char* who : {"Child", "Parent"})
    for (int i = 0; i < kValues; ++i) EXPECT_EQ(GetSettingInt(who, "Value " + std::to_string(i), -1), i) << who << i;
}

TEST_F(Settings, BatchIsOneWrite) {
  SettingsWriteBatch batch;
  // The calls chain on the batch, and none of the three values is visible until Commit.
  batch.Int("S", "a", 1).Text("S", "b", "two").Binary("T", "c", "\x03", 1);
  EXPECT_EQ(GetSettingInt("S", "a", 0), 0);  // nothing before Commit
  ASSERT_TRUE(batch.Commit());
  EXPECT_EQ(GetSettingInt("S", "a", 0), 1);
  EXPECT_EQ(GetSettingText("S", "b"), "two");
  EXPECT_EQ(GetSettingBinary("T", "c"), Bytes{3});
}

}  // namespace
}  // namespace zep
