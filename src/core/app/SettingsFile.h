#pragma once
// The typed settings file: the in-memory form of one file and its text form.
//
// File format, version 1 (UTF-8 text, one value per line, lines end in LF; CR before LF is ignored):
//
//   ZEPTOOLS-SETTINGS<TAB>1
//   # comment lines start with '#'; empty lines are ignored
//   <section><TAB><name><TAB>dword<TAB><decimal 0..4294967295, or -2147483648..-1>
//   <section><TAB><name><TAB>binary<TAB><hex digits, two per byte, possibly none>
//   <section><TAB><name><TAB>sz<TAB><text>
//
// Section, name and sz text escape '\' as "\\", TAB as "\t", LF as "\n", CR as "\r" and any other
// control byte as "\xHH". A line that does not follow these rules is skipped on its own, so a damaged
// file still yields every intact value; the next write replaces the file with a clean one. A later line
// for the same section and name wins. The header is optional when reading (the machine-wide file is
// written by hand); a file of another version is read line by line all the same.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zep {

enum class SettingValueKind : std::uint8_t { Dword, Binary, Sz };

struct SettingValue {
  SettingValueKind kind = SettingValueKind::Dword;
  std::uint32_t dword = 0;
  std::vector<std::uint8_t> bytes;  // Binary
  std::string text;                 // Sz, UTF-8

  static SettingValue FromDword(std::uint32_t v);
  static SettingValue FromBytes(std::vector<std::uint8_t> b);
  static SettingValue FromSz(std::string t);
  friend bool operator==(const SettingValue&, const SettingValue&) = default;
};

constexpr int kSettingsFileVersion = 1;
// Files larger than this are read only up to it; no honest settings file comes near.
constexpr std::size_t kSettingsFileMaxBytes = 16u * 1024u * 1024u;

struct SettingsData {
  // (section, name) -> value. Names are compared exactly.
  std::map<std::pair<std::string, std::string>, SettingValue> values;
  // Lines that were skipped as malformed while parsing (0 for a clean file).
  std::size_t damagedLines = 0;

  const SettingValue* Find(std::string_view section, std::string_view name) const;
  void Set(std::string_view section, std::string_view name, SettingValue value);
};

// Never throws on any input.
SettingsData ParseSettingsFile(std::string_view content);
std::string SerializeSettingsFile(const SettingsData& data);
// One value line in the file form (used by tools that print a line for a hand-kept file).
std::string SettingsFileLine(std::string_view section, std::string_view name, const SettingValue& value);

}  // namespace zep
