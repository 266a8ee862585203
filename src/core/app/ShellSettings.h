#pragma once
// Names and reading rules of the application shell's own settings in "General Settings".
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace zep {

inline constexpr const char* kGeneralSettingsSection = "General Settings";
inline constexpr const char* kWindowPlacementValue = "Window Placement";
inline constexpr const char* kUserInterfaceThemeValue = "User Interface Theme";
inline constexpr const char* kUserLanguageValue = "User Language";
inline constexpr const char* kLastOpenedConfigurationFileValue = "Last Opened Configuration File";
inline constexpr const char* kLastOpenedLibraryFileValue = "Last Opened Library File";
inline constexpr const char* kAntennaViewingTypeValue = "Antenna Viewing Type";
inline constexpr const char* kDefaultLibraryFileValue = "Default Library File";  // machine-wide

// The window-placement record: length, flags, show command, minimised x/y, maximised x/y, normal
// rectangle left/top/right/bottom; eleven 32-bit little-endian integers, 44 bytes.
using WindowPlacement = std::array<std::int32_t, 11>;
// Only a value of exactly 44 bytes counts.
std::optional<WindowPlacement> ReadWindowPlacement();
bool WriteWindowPlacement(const WindowPlacement& placement);

enum class Theme { Studio2005, XP };
// Trimmed "XP" is the XP look; anything else (also absent) Studio2005.
Theme ReadTheme();
bool WriteTheme(Theme theme);

// The last configuration or library file; empty when none.
std::string ReadLastOpenedConfigurationFile();
std::string ReadLastOpenedLibraryFile();
// The library opened at start when the user has none: the machine-wide "Default Library File".
std::string ReadDefaultLibraryFile();

}  // namespace zep
