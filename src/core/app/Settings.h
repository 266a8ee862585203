#pragma once
// The per-user settings store: sections of named values of three kinds (integer, binary, text held as
// UTF-16LE bytes with a terminator), kept in one file written atomically under a lock. The machine-wide
// file is read only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zep {

// Company and profile of the settings root; "Velmor" and "ZEPTOOLS 2.0" unless set at start.
void SetSettingsRoot(std::string company, std::string profile);
// Paths of the per-user and machine-wide files (the environment may override both; see the README).
std::string UserSettingsPath();
std::string MachineSettingsPath();

int GetSettingInt(std::string_view section, std::string_view name, int defaultValue);
bool WriteSettingInt(std::string_view section, std::string_view name, int value);

std::string GetSettingText(std::string_view section, std::string_view name, std::string_view defaultValue = {});
bool WriteSettingText(std::string_view section, std::string_view name, std::string_view text);

std::optional<std::vector<std::uint8_t>> GetSettingBinary(std::string_view section, std::string_view name);
bool WriteSettingBinary(std::string_view section, std::string_view name, const void* bytes, std::size_t count);

// A text value of the machine-wide file; any failure gives the empty text.
std::string GetMachineSettingText(std::string_view section, std::string_view name);

}  // namespace zep
