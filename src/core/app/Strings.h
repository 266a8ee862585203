#pragma once
// The program's string table: every user-visible text, by number or by name.
#include <initializer_list>
#include <string>
#include <string_view>

namespace zep {

// Text of string number `id`; the empty text when there is none.
const std::string& LoadString(int id);
// Text of a named entry (texts that have no number of their own).
const std::string& LoadString(std::string_view name);

// Replaces texts by number (and by name) from a language file of the same form as the built-in
// table; returns false when the file cannot be read. Call once at start, before any text is used.
bool LoadLanguageFile(const std::string& path);

// Fills the printf-style placeholders (%s, %d, %u, %i, %ld, %lu) of a message text in order; "%%" is "%".
std::string Substitute(std::string_view format, std::initializer_list<std::string_view> args);

}  // namespace zep
