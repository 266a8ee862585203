/*
 * Reads and writes the shell's own values in the General Settings section through the generic
 * settings calls, packing the window placement as raw bytes and the theme as text.
 */
#include "app/ShellSettings.h"

#include "app/Settings.h"
#include "base/TextHelpers.h"

namespace zep {

std::optional<WindowPlacement> ReadWindowPlacement() {
  auto bytes = GetSettingBinary(kGeneralSettingsSection, kWindowPlacementValue);
  if (!bytes || bytes->size() != sizeof(WindowPlacement)) return std::nullopt;
  WindowPlacement p{};
  for (std::size_t i = 0; i < p.size(); ++i) {
    std::uint32_t v = 0;
    // Bytes are assembled least significant first, so the record reads the same on any host; FF FF
    // FF FF becomes -1 through the signed cast.
    for (std::size_t b = 0; b < 4; ++b) v |= static_cast<std::uint32_t>((*bytes)[4 * i + b]) << (8 * b);
    p[i] = static_cast<std::int32_t>(v);
  }
  return p;
}

bool WriteWindowPlacement(const WindowPlacement& placement) {
  std::array<std::uint8_t, sizeof(WindowPlacement)> bytes{};
  for (std::size_t i = 0; i < placement.size(); ++i) {
    auto v = static_cast<std::uint32_t>(placement[i]);
    // Uses the same little-endian order as ReadWindowPlacement, so a written record reads back
    // unchanged.
    for (std::size_t b = 0; b < 4; ++b) bytes[4 * i + b] = static_cast<std::uint8_t>(v >> (8 * b));
  }
  return WriteSettingBinary(kGeneralSettingsSection, kWindowPlacementValue, bytes.data(), bytes.size());
}

Theme ReadTheme() {
  // The comparison is case-sensitive, so "xp" gives Studio2005.
  return Trim(GetSettingText(kGeneralSettingsSection, kUserInterfaceThemeValue)) == "XP" ? Theme::XP
                                                                                         : Theme::Studio2005;
}

bool WriteTheme(Theme theme) {
  return WriteSettingText(kGeneralSettingsSection, kUserInterfaceThemeValue, theme == Theme::XP ? "XP" : "Studio2005");
}

std::string ReadLastOpenedConfigurationFile() {
  return GetSettingText(kGeneralSettingsSection, kLastOpenedConfigurationFileValue);
}

std::string ReadLastOpenedLibraryFile() { return GetSettingText(kGeneralSettingsSection, kLastOpenedLibraryFileValue); }

// Read from the machine-wide file, never from the per-user one.
std::string ReadDefaultLibraryFile() { return GetMachineSettingText(kGeneralSettingsSection, kDefaultLibraryFileValue); }

}  // namespace zep
