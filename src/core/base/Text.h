#pragma once
// Text helpers for the program's internal UTF-8 text and for ASCII keywords.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zep {

// Characters (code points) of a UTF-8 text; limits and column widths count these, not bytes.
std::size_t Utf8Length(std::string_view text);
// The first `chars` characters of a UTF-8 text.
std::string Utf8Prefix(std::string_view text, std::size_t chars);
// Byte offsets at which the characters of a UTF-8 text start.
std::vector<std::size_t> Utf8CharStarts(std::string_view text);
// Well-formed UTF-8 (no overlong forms, no surrogates beyond U+10FFFF).
bool IsValidUtf8(std::string_view text);

// ASCII case folding; other bytes (UTF-8 sequences included) stay as they are.
char AsciiLower(char c);
char AsciiUpper(char c);
std::string AsciiLowerCopy(std::string_view text);
std::string AsciiUpperCopy(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
bool EndsWithNoCase(std::string_view text, std::string_view suffix);

// A dialog text without its mnemonic markers: "&Antenna" -> "Antenna", "R&&D" -> "R&D".
std::string StripMnemonic(std::string_view text);

}  // namespace zep
