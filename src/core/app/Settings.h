#pragma once
// The per-user settings store: sections of named values of three kinds (integer, binary, text held as
// UTF-16LE bytes with a terminator), kept in one file written atomically under a lock. The machine-wide
// file is read only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/SettingsFile.h"

namespace zep {

// Company and profile of the settings root; "Velmor" and "ZEPTOOLS 2.0" unless set at start.
void SetSettingsRoot(std::string company, std::string profile);
// Paths of the per-user and machine-wide files, looked up on every call:
//   per user:     $ZEPTOOLS_CONFIG_HOME, else $XDG_CONFIG_HOME, else ~/.config; then "/<company>/<profile>.conf"
//   machine-wide: $ZEPTOOLS_MACHINE_CONFIG (the file itself), else "/etc/xdg/<company>/<profile>.conf"
std::string UserSettingsPath();
std::string MachineSettingsPath();

int GetSettingInt(std::string_view section, std::string_view name, int defaultValue);
bool WriteSettingInt(std::string_view section, std::string_view name, int value);

std::string GetSettingText(std::string_view section, std::string_view name, std::string_view defaultValue = {});
bool WriteSettingText(std::string_view section, std::string_view name, std::string_view text);

// A text value as its stored UTF-16 units, unconverted (passwords keep units that are no valid text).
std::u16string GetSettingTextUnits(std::string_view section, std::string_view name);
bool WriteSettingTextUnits(std::string_view section, std::string_view name, std::u16string_view units);

std::optional<std::vector<std::uint8_t>> GetSettingBinary(std::string_view section, std::string_view name);
bool WriteSettingBinary(std::string_view section, std::string_view name, const void* bytes, std::size_t count);

// A text value of the machine-wide file; any failure gives the empty text.
std::string GetMachineSettingText(std::string_view section, std::string_view name);

// Several values written in one atomic step (one lock, one re-read, one rename), for records whose
// values belong together. Nothing is written before Commit.
class SettingsWriteBatch {
 public:
  SettingsWriteBatch& Int(std::string_view section, std::string_view name, int value);
  SettingsWriteBatch& Text(std::string_view section, std::string_view name, std::string_view text);
  SettingsWriteBatch& Binary(std::string_view section, std::string_view name, const void* bytes, std::size_t count);
  bool Commit();

 private:
  struct Item {
    std::string section, name;
    SettingValue value;
  };
  std::vector<Item> items_;
};

// The storage form of a text value: UTF-16LE units and one 16-bit zero.
std::vector<std::uint8_t> EncodeSettingText(std::string_view text);
std::vector<std::uint8_t> EncodeSettingUnits(std::u16string_view units);
// The reading rule of a text value: (byte count / 2 - 1) units, whatever they are.
std::string DecodeSettingText(const std::vector<std::uint8_t>& bytes);
std::u16string DecodeSettingUnits(const std::vector<std::uint8_t>& bytes);

}  // namespace zep
