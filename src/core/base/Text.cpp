/*
 * Counts, cuts and checks UTF-8 by its lead and continuation bytes, and folds ASCII case byte by
 * byte, so UTF-8 sequences pass through unchanged. Utf8Length, Utf8Prefix and Utf8CharStarts share
 * IsContinuation and treat every byte that is not 10xxxxxx as a character start. They therefore
 * agree with each other even on text that is not valid UTF-8. IsValidUtf8 is the only strict
 * check.
 */
#include "base/Text.h"

namespace zep {
namespace {

// A continuation byte has the bit pattern 10xxxxxx, that is 0x80..0xBF.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::size_t Utf8Length(std::string_view text) {
  std::size_t n = 0;
  for (char c : text)
    if (!IsContinuation(c)) ++n;
  return n;
}

std::string Utf8Prefix(std::string_view text, std::size_t chars) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsContinuation(text[i])) continue;
    // The cut falls at the start of character number `chars`, so the continuation bytes of the
    // last kept character stay: "Büro" with 2 gives "Bü" (bytes 0..2). A text with fewer
    // characters than asked is returned whole.
    if (seen == chars) return std::string(text.substr(0, i));
    ++seen;
  }
  return std::string(text);
}

std::vector<std::size_t> Utf8CharStarts(std::string_view text) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!IsContinuation(text[i])) starts.push_back(i);
  return starts;
}

bool IsValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t extra = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (c < 0x80) {
      extra = 0;
    } else if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      if (c == 0xE0) low = 0xA0;   // overlong
      if (c == 0xED) high = 0x9F;  // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      if (c == 0xF0) low = 0x90;   // overlong
      if (c == 0xF4) high = 0x8F;  // beyond U+10FFFF
    } else {
      return false;
    }
    // A sequence cut off by the end of the text fails; since i < s.size(), the subtraction cannot
    // wrap.
    if (extra > s.size() - i - 1) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto b = static_cast<unsigned char>(s[i + k]);
      if (k == 1 ? (b < low || b > high) : !IsContinuation(s[i + k])) return false;
    }
    i += extra + 1;
  }
  return true;
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string AsciiLowerCopy(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiLower(c);
  return out;
}

std::string AsciiUpperCopy(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiUpper(c);
  return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

std::string StripMnemonic(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A marker stands before the letter it marks; "&&" is a literal ampersand.
    if (text[i] == '&' && ++i == text.size()) break;
    out += text[i];
  }
  return out;
}

}  // namespace zep
