#pragma once
// The two looks of the program, "Studio2005" and "XP": two palettes on Qt's Fusion style.
#include <QString>
#include <string>

class QApplication;

namespace zep::gui {

enum class Theme { Studio2005, XP };

// The look that a stored "User Interface Theme" text selects: exactly "XP" after trimming, else Studio2005.
Theme ThemeFromSetting(const std::string& stored);
const char* ThemeSettingText(Theme theme);

// Installs a look on the whole application.
void InstallTheme(Theme theme);
Theme CurrentTheme();

// Start and exit: read and write "User Interface Theme".
void LoadThemeSetting();
void StoreThemeSetting();

}  // namespace zep::gui
