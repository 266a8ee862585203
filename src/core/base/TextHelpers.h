#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zep {

// Every separator character ends a field; a trailing separator adds an empty field; "" gives none.
std::vector<std::string> SplitFields(std::string_view text, std::string_view separators);

std::string_view TrimView(std::string_view text);
std::string Trim(std::string_view text);

// A control character (below 0x20, or DEL) anywhere in the text.
bool HasControlChars(std::string_view text);
// The text with control characters shown as \xNN (C1 ones as \u00NN, a stray byte 0x80..0x9F as
// \xNN, "\" as "\\"), safe to print on a terminal. Every printer of text from outside (device,
// files, file names) goes through this.
// `keepLayout` keeps line feeds and tabs: for a whole message, whose own lines they make.
std::string EscapeControlChars(std::string_view text, bool keepLayout = false);

// One item of a number list such as "1,3-5": a number or a range, as written.
struct NumberRange {
  std::uint64_t first = 0;
  std::uint64_t last = 0;
  std::string_view text;
};
// The items of a comma-separated list of whole decimal numbers and "a-b" ranges, in order. On an
// item that is not one, answers false with that item in `bad`. Bounds are left to the caller.
bool ParseNumberRanges(std::string_view list, std::vector<NumberRange>& items, std::string_view& bad);

}  // namespace zep
