#pragma once
// The two looks of the program, "Studio2005" and "XP": two palettes on Qt's Fusion style.
#include "app/ShellSettings.h"

namespace zep::gui {

// Installs a look on the whole application.
void InstallTheme(Theme theme);
Theme CurrentTheme();

// Start and exit: read and write "User Interface Theme".
void LoadThemeSetting();
void StoreThemeSetting();

}  // namespace zep::gui
