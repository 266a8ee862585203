// Where the archive lives and whether read-outs are kept in it.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/Settings.h"
#include "archive/MeasurementArchive.h"

namespace zep {

namespace {

constexpr char kSettingsSection[] = "Archive";
constexpr char kKeepSetting[] = "Keep Readouts";
constexpr char kFileSetting[] = "Archive File";
constexpr char kTimeoutSetting[] = "Connect Timeout [s]";
constexpr char kTeamSetting[] = "Team Archive";
constexpr int kDefaultTimeoutS = 10;

// $HOME, else the user's home from the password database; empty when there is none.
std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home == '/') return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir ||
      found->pw_dir[0] != '/')
    return {};
  std::string home = found->pw_dir;
  while (home.size() > 1 && home.back() == '/') home.pop_back();
  // "/" is what the database gives users without a home (nobody's "/nonexistent" is no folder).
  std::error_code ec;
  if (home == "/" || !std::filesystem::is_directory(home, ec)) return {};
  return home;
}

}  // namespace

std::string ResolveArchiveLocation(std::string_view chosen) {
  if (!chosen.empty()) return std::string(chosen);
  if (const char* env = std::getenv("ZEPTOOLS_ARCHIVE"); env && *env) return env;
  std::string setting = GetSettingText(kSettingsSection, kFileSetting);
  if (!setting.empty()) return setting;
  std::string base;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') {
    base = data;
  } else {
    std::string home = HomeFolder();
    // Without a home the archive would land at the root of the file system: keep nothing.
    if (home.empty()) return {};
    base = home + "/.local/share";
  }
  return base + "/zeptools/archive.sqlite3";
}

std::string TeamArchiveLocation() { return GetSettingText(kSettingsSection, kTeamSetting); }

int ArchiveConnectTimeoutSeconds() {
  const int seconds = GetSettingInt(kSettingsSection, kTimeoutSetting, kDefaultTimeoutS);
  return seconds > 0 ? seconds : kDefaultTimeoutS;
}

bool KeepReadoutsInArchive() { return GetSettingInt(kSettingsSection, kKeepSetting, 1) != 0; }
bool SetKeepReadoutsInArchive(bool keep) { return WriteSettingInt(kSettingsSection, kKeepSetting, keep ? 1 : 0); }

}  // namespace zep
