#pragma once
// Conversions between the program's internal UTF-8 text and the byte forms it exchanges:
// Windows-1252 (files, clipboard, device, CSV) and UTF-16LE (settings, passwords).
#include <string>
#include <string_view>

namespace zep {

std::string Win1252ToUtf8(std::string_view bytes);
// Characters that Windows-1252 cannot hold become '?'.
std::string Utf8ToWin1252(std::string_view text);
// The same; each character that became '?' is added once to `unmapped` (UTF-8, in order of first use).
std::string Utf8ToWin1252(std::string_view text, std::string& unmapped);
// The characters of `text` that Windows-1252 cannot hold, each once; empty when all can be held.
std::string UnmappableInWin1252(std::string_view text);
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace zep
