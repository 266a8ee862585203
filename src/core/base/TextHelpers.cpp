/*
 * Splits, trims and escapes text, and parses number lists such as "1,3-5". EscapeControlChars
 * walks the text once, copies well-formed UTF-8 sequences whole and turns controls, stray C1 bytes
 * and the backslash into visible escapes. ParseNumberRanges uses WholeNumber for each end of an
 * item and hands back views into the caller's list, so that list must outlive the items.
 */
#include "base/TextHelpers.h"

#include <charconv>

namespace zep {

std::vector<std::string> SplitFields(std::string_view text, std::string_view separators) {
  std::vector<std::string> fields;
  if (text.empty()) return fields;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Each separator ends a field, so "a,,b" gives "a", "", "b" and "a," gives "a", "".
    if (separators.find(text[i]) != std::string_view::npos) {
      fields.emplace_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  fields.emplace_back(text.substr(start));
  return fields;
}

std::string_view TrimView(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n\v\f";
  size_t first = text.find_first_not_of(kSpace);
  // A text of only blanks gives an empty view, not one into the text.
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(kSpace);
  return text.substr(first, last - first + 1);
}

std::string Trim(std::string_view text) { return std::string(TrimView(text)); }

namespace {
constexpr bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }
}  // namespace

bool HasControlChars(std::string_view text) {
  for (char c : text)
    if (IsControl(c)) return true;
  return false;
}

std::string EscapeControlChars(std::string_view text, bool keepLayout) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  auto hexByte = [&out](const char* prefix, unsigned char b) {
    out += prefix;
    out += kHex[b >> 4];
    out += kHex[b & 15];
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const auto b = static_cast<unsigned char>(c);
    // A whole UTF-8 sequence is copied as it is.
    const std::size_t length = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 1;
    // The length comes from the lead byte alone. The sequence is taken whole only if it fits and
    // every following byte is 10xxxxxx; otherwise the lead byte is handled on its own below.
    bool sequence = length > 1 && i + length <= text.size();
    for (std::size_t k = 1; sequence && k < length; ++k)
      sequence = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    if (sequence) {
      // U+0080..U+009F in UTF-8: some terminals act on these as controls too.
      if (b == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
        hexByte("\\u00", static_cast<unsigned char>(text[++i]));
        continue;
      }
      out.append(text.substr(i, length));
      i += length - 1;
    } else if ((c == '\n' || c == '\t') && keepLayout) {
      out += c;
    } else if (c == '\\') {
      // Doubling the backslash keeps a typed "\x1B" apart from an escaped ESC byte.
      out += "\\\\";
    } else if (IsControl(c) || (b >= 0x80 && b <= 0x9F)) {
      // A stray byte 0x80..0x9F is a C1 control to a terminal that reads 8-bit codes.
      hexByte("\\x", b);
    } else {
      // Other bytes, such as a lone lead byte or a stray continuation byte 0xA0..0xBF, pass as
      // they are.
      out += c;
    }
  }
  return out;
}

namespace {
bool WholeNumber(std::string_view text, std::uint64_t& value) {
  if (text.empty()) return false;
  // from_chars for an unsigned type takes no sign, space or '+', and an out-of-range value fails,
  // so "-1" and "99999999999999999999" are refused.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

bool ParseNumberRanges(std::string_view list, std::vector<NumberRange>& items, std::string_view& bad) {
  items.clear();
  std::size_t start = 0;
  // `<=` lets the item after the last comma be read; that item ends at list.size() and moves start
  // past it. An empty list or a trailing comma thus yields an empty item, which is refused.
  while (start <= list.size()) {
    std::size_t end = list.find(',', start);
    if (end == std::string_view::npos) end = list.size();
    const std::string_view item = list.substr(start, end - start);
    const std::size_t dash = item.find('-');
    NumberRange r{.text = item};
    // With no dash, substr(0, npos) is the whole item and last equals first. "3-5" gives 3 and 5;
    // "3-" and "-5" fail on their empty side; "3-5-7" fails because "5-7" is no number.
    bool ok = WholeNumber(item.substr(0, dash), r.first);
    r.last = r.first;
    if (ok && dash != std::string_view::npos) ok = WholeNumber(item.substr(dash + 1), r.last);
    if (!ok) {
      bad = item;
      // Items parsed before the bad one stay in `items`.
      return false;
    }
    items.push_back(r);
    start = end + 1;
  }
  return true;
}

}  // namespace zep
