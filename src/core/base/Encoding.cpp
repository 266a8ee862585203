/*
 * Converts text between UTF-8, Windows-1252 and UTF-16. Every conversion out of UTF-8 reads it
 * with NextCodePoint, which turns each malformed byte into U+FFFD and moves on by one byte, so bad
 * input never stops a conversion. Windows-1252 bytes 0xA0..0xFF have the same values as their code
 * points and bytes below 0x80 are ASCII, so only 0x80..0x9F need the kHigh table, in both
 * directions. UTF-16 output splits code points above U+FFFF into surrogate pairs, and UTF-16 input
 * joins them again.
 */
#include "base/Encoding.h"

#include <array>

namespace zep {
namespace {

// 0x80..0x9F of Windows-1252; 0 marks the five unassigned bytes, which map to U+FFFD.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Picks 1 to 4 bytes by range; for example 0xE9 gives 0xC3 0xA9. The value is not checked, so
// callers pass only code points that are valid for their output.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one code point; malformed input yields U+FFFD and advances by one byte.
char32_t NextCodePoint(std::string_view s, size_t& i) {
  // Precondition: i < s.size().
  auto b = static_cast<unsigned char>(s[i]);
  // The low six bits of the continuation byte k places ahead, or -1 when it is past the end or is
  // not of the form 10xxxxxx.
  auto cont = [&](size_t k) -> int {
    if (i + k >= s.size()) return -1;
    auto c = static_cast<unsigned char>(s[i + k]);
    return (c & 0xC0) == 0x80 ? (c & 0x3F) : -1;
  };
  if (b < 0x80) {
    ++i;
    return b;
  }
  if ((b & 0xE0) == 0xC0) {
    int c1 = cont(1);
    char32_t cp = ((b & 0x1Fu) << 6) | static_cast<char32_t>(c1);
    // Rejects overlong two-byte forms such as C0 80, whose value is below 0x80.
    if (c1 >= 0 && cp >= 0x80) {
      i += 2;
      return cp;
    }
  } else if ((b & 0xF0) == 0xE0) {
    int c1 = cont(1), c2 = cont(2);
    if (c1 >= 0 && c2 >= 0) {
      char32_t cp = ((b & 0x0Fu) << 12) | (static_cast<char32_t>(c1) << 6) | static_cast<char32_t>(c2);
      // Rejects overlong three-byte forms and encoded UTF-16 surrogates.
      if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) {
        i += 3;
        return cp;
      }
    }
  } else if ((b & 0xF8) == 0xF0) {
    int c1 = cont(1), c2 = cont(2), c3 = cont(3);
    if (c1 >= 0 && c2 >= 0 && c3 >= 0) {
      char32_t cp = ((b & 0x07u) << 18) | (static_cast<char32_t>(c1) << 12) |
                    (static_cast<char32_t>(c2) << 6) | static_cast<char32_t>(c3);
      if (cp >= 0x10000 && cp <= 0x10FFFF) {
        i += 4;
        return cp;
      }
    }
  }
  // Stray continuation bytes, bad lead bytes and short or overlong sequences all consume exactly
  // one byte, so decoding picks up again at the next byte.
  ++i;
  return 0xFFFD;
}

}  // namespace

// Never fails: each unassigned byte becomes U+FFFD.
std::string Win1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    auto b = static_cast<unsigned char>(ch);
    if (b < 0x80) {
      out += ch;
    } else if (b < 0xA0) {
      char16_t u = kHigh[b - 0x80];
      AppendUtf8(out, u ? u : 0xFFFD);
    } else {
      AppendUtf8(out, b);
    }
  }
  return out;
}

std::string Utf8ToWin1252(std::string_view text) {
  std::string unmapped;
  return Utf8ToWin1252(text, unmapped);
}

std::string UnmappableInWin1252(std::string_view text) {
  std::string unmapped;
  Utf8ToWin1252(text, unmapped);
  return unmapped;
}

// Each code point outside ASCII and 0xA0..0xFF is looked up in kHigh, where the index found gives
// the byte 0x80 + k. The zero entries are skipped, so C1 controls and U+FFFD both become '?'.
std::string Utf8ToWin1252(std::string_view text, std::string& unmapped) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    char32_t cp = NextCodePoint(text, i);
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
      out += static_cast<char>(cp);
      continue;
    }
    char mapped = '?';
    for (size_t k = 0; k < kHigh.size(); ++k) {
      if (kHigh[k] != 0 && kHigh[k] == cp) {
        mapped = static_cast<char>(0x80 + k);
        break;
      }
    }
    if (mapped == '?') {
      // A malformed byte is named by U+FFFD.
      std::string shown;
      AppendUtf8(shown, cp);
      // A find in a string of whole UTF-8 sequences can only match on character boundaries, so
      // each character is recorded once, in order of first use.
      if (unmapped.find(shown) == std::string::npos) unmapped += shown;
    }
    out += mapped;
  }
  return out;
}

// Example: U+1F600 less 0x10000 is 0xF600, which gives the high surrogate 0xD800 + 0x3D = 0xD83D
// and the low surrogate 0xDC00 + 0x200 = 0xDE00.
std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    char32_t cp = NextCodePoint(text, i);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t u = text[i];
    // A high surrogate is joined only when a low surrogate follows it; the extra ++i skips that
    // low half.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      u = 0x10000 + ((u - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      u = 0xFFFD;
    }
    AppendUtf8(out, u);
  }
  return out;
}

}  // namespace zep
