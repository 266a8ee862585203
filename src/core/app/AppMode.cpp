/*
 * Holds the start-up mode rules that need no window. Two values under "General Settings" record
 * the default mode and whether it is selected, and each read of the mode passes through
 * AppModeFromStored, so an unknown stored number counts as no mode. File names and templates are
 * also mapped to modes here, along with frame titles and finding the user's translation file.
 */
#include "app/AppMode.h"

#include <unistd.h>

#include <cstdlib>

#include "app/AppStrings.h"
#include "app/Settings.h"
#include "app/Strings.h"
#include "base/Text.h"
#include "base/TextHelpers.h"

namespace zep {
namespace {

constexpr const char* kGeneral = "General Settings";
constexpr const char* kDefaultMode = "Default Mode";
constexpr const char* kDefaultModeSelected = "Default Mode Selected";

bool IsReadableFile(const std::string& path) { return ::access(path.c_str(), R_OK) == 0; }

}  // namespace

int AppModeFromStored(int stored) {
  return stored == kModeDeviceConfiguration || stored == kModeReadOutData ? stored : kModeNone;
}

int ReadDefaultMode() { return AppModeFromStored(GetSettingInt(kGeneral, kDefaultMode, kModeNone)); }

bool ReadDefaultModeSelected() { return GetSettingInt(kGeneral, kDefaultModeSelected, 0) == 1; }

int ModeDialogInitialChoice() {
  return ReadDefaultMode() == kModeReadOutData ? kModeReadOutData : kModeDeviceConfiguration;
}

bool StoreModeDialogChoice(int mode) {
  // Both keys go into one batch and are committed together; the answer is Commit's result.
  return SettingsWriteBatch().Int(kGeneral, kDefaultMode, mode).Int(kGeneral, kDefaultModeSelected, 0).Commit();
}

bool ShowStartupScreenChecked() { return !ReadDefaultModeSelected(); }

bool ToggleShowStartupScreen(int currentMode) {
  // Only a stored 1 flips to 0. Any other stored value, including one never written (read as 0),
  // becomes 1.
  const int selected = ReadDefaultModeSelected() ? 0 : 1;
  return SettingsWriteBatch()
      .Int(kGeneral, kDefaultMode, currentMode)
      .Int(kGeneral, kDefaultModeSelected, selected)
      .Commit();
}

int ModeForNewDocument(int currentMode) {
  // A mode already set is kept. With none, the stored default is used only while it is selected,
  // and that default may itself be none.
  if (currentMode == kModeNone && ReadDefaultModeSelected()) return ReadDefaultMode();
  return currentMode;
}

SpawnArgument EvaluateSpawnArgument(std::string_view argument) {
  SpawnArgument result;
  if (argument.find(kSpawnToken) == std::string_view::npos) return result;
  result.present = true;
  auto fields = SplitFields(argument, "_");
  // fields[1] is the second field, so "A_CONFIGURATION_B" splits into three and gives mode 1. With
  // fewer than three fields the mode stays none while present is still true.
  if (fields.size() >= 3 && fields[1] == "CONFIGURATION") result.mode = kModeDeviceConfiguration;
  return result;
}

std::string DocumentStringField(const DocTemplateInfo& info, int appMode, DocStringField field) {
  // With no mode set, every template answers its fields, so all file types are offered.
  if (appMode != kModeNone && appMode != info.mode) return {};
  auto fields = SplitFields(LoadString(info.documentStringId), "\n");
  auto index = static_cast<std::size_t>(field);
  // A field past the end of the loaded string answers the empty text.
  return index < fields.size() ? fields[index] : std::string();
}

int TemplateIndexOfFile(std::string_view path) {
  for (std::size_t i = 0; i < kDocTemplates.size(); ++i) {
    std::string ext = DocumentStringField(kDocTemplates[i], kModeNone, DocStringField::FilterExt);
    if (!ext.empty() && EndsWithNoCase(path, ext)) return static_cast<int>(i);
  }
  // This is checked only after no template's extension matched; the answer 2 is the read-out data
  // template's index.
  if (EndsWithNoCase(path, kDatasetsFileExt)) return 2;
  return -1;
}

int ModeOfFile(std::string_view path) {
  int index = TemplateIndexOfFile(path);
  return index < 0 ? kModeNone : kDocTemplates[static_cast<std::size_t>(index)].mode;
}

int ModeTitleStringId(int mode) {
  return mode == kModeDeviceConfiguration ? str::kConfigurationTitle : mode == kModeReadOutData ? str::kReadOutTitle : 0;
}

int ModeAcceleratorTable(int mode) {
  return mode == kModeDeviceConfiguration ? 280 : mode == kModeReadOutData ? 135 : 0;
}

std::string FrameTitle(int mode) {
  std::string title = LoadString(str::kAppName);
  if (int id = ModeTitleStringId(mode)) title += " " + LoadString(id);
  return title;
}

std::vector<std::string> DefaultLanguageDirs() {
  std::vector<std::string> dirs;
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  // XDG_DATA_HOME is used only when it is an absolute path; HOME only when it is non-empty.
  if (dataHome && *dataHome == '/') dirs.push_back(std::string(dataHome) + "/zeptools/lang");
  const char* home = std::getenv("HOME");
  if (home && *home) dirs.push_back(std::string(home) + "/.local/share/zeptools/lang");
  dirs.push_back("/usr/local/share/zeptools/lang");
  dirs.push_back("/usr/share/zeptools/lang");
  return dirs;
}

bool LoadUserLanguage(const std::string& name, const std::vector<std::string>& searchDirs) {
  std::string trimmed = Trim(name);
  if (trimmed.empty()) return false;
  // A translation is a table of texts, never code; a path is taken as given.
  if (trimmed.find('/') != std::string::npos) return LoadLanguageFile(trimmed);
  // The first readable file wins and its load result is returned; later directories are not tried
  // even if that load fails.
  for (const std::string& dir : searchDirs) {
    std::string path = dir + "/" + trimmed + ".tsv";
    if (IsReadableFile(path)) return LoadLanguageFile(path);
  }
  return false;
}

bool LoadUserLanguage() {
  return LoadUserLanguage(GetSettingText(kGeneral, "User Language"), DefaultLanguageDirs());
}

}  // namespace zep
