/*
 * Folds UTF-8 text for case- and accent-blind matching. ASCII letters are lowered, and Latin
 * letters with diacritics in U+00C0..U+017F become their base letters from kFolds. Combining
 * accents are dropped, so a precomposed letter and its decomposed form fold alike. All other
 * characters, and bytes that are not valid UTF-8, are copied unchanged, so the output is never
 * shorter than the valid ASCII base of the input.
 */
#include "base/SearchFold.h"

#include <cstdint>

namespace zep {

namespace {

// An inclusive code point range and the ASCII text that replaces every character in it.
struct Fold {
  char32_t first, last;
  const char* to;
};

// Latin-1 Supplement and Latin Extended-A, upper and lower case alike.
constexpr Fold kFolds[] = {
    {0xC0, 0xC5, "a"},   {0xC6, 0xC6, "ae"},  {0xC7, 0xC7, "c"},   {0xC8, 0xCB, "e"},   {0xCC, 0xCF, "i"},
    {0xD0, 0xD0, "d"},   {0xD1, 0xD1, "n"},   {0xD2, 0xD6, "o"},   {0xD8, 0xD8, "o"},   {0xD9, 0xDC, "u"},
    {0xDD, 0xDD, "y"},   {0xDE, 0xDE, "th"},  {0xDF, 0xDF, "ss"},  {0xE0, 0xE5, "a"},   {0xE6, 0xE6, "ae"},
    {0xE7, 0xE7, "c"},   {0xE8, 0xEB, "e"},   {0xEC, 0xEF, "i"},   {0xF0, 0xF0, "d"},   {0xF1, 0xF1, "n"},
    {0xF2, 0xF6, "o"},   {0xF8, 0xF8, "o"},   {0xF9, 0xFC, "u"},   {0xFD, 0xFD, "y"},   {0xFE, 0xFE, "th"},
    {0xFF, 0xFF, "y"},   {0x100, 0x105, "a"}, {0x106, 0x10D, "c"}, {0x10E, 0x111, "d"}, {0x112, 0x11B, "e"},
    {0x11C, 0x123, "g"}, {0x124, 0x127, "h"}, {0x128, 0x131, "i"}, {0x132, 0x133, "ij"}, {0x134, 0x135, "j"},
    {0x136, 0x138, "k"}, {0x139, 0x142, "l"}, {0x143, 0x14B, "n"}, {0x14C, 0x151, "o"}, {0x152, 0x153, "oe"},
    {0x154, 0x159, "r"}, {0x15A, 0x161, "s"}, {0x162, 0x167, "t"}, {0x168, 0x173, "u"}, {0x174, 0x175, "w"},
    {0x176, 0x178, "y"}, {0x179, 0x17E, "z"}, {0x17F, 0x17F, "s"},
};

// The code point of the UTF-8 sequence at `text[i]` and its length; length 0 when it is none.
std::size_t Decode(std::string_view text, std::size_t i, char32_t& cp) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  // C0 and C1 would start only overlong forms, and continuation bytes start nothing, so each gets
  // length 0.
  std::size_t n = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
  // Needed because the chain above gives 3 for leads 0xF5..0xFF.
  if (lead >= 0xF5) n = 0;
  if (n == 0 || i + n > text.size()) return 0;
  // Keeps the payload bits of the lead byte: 0x1F for n=2, 0x0F for n=3, 0x07 for n=4.
  cp = lead & (0x7F >> n);
  for (std::size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  // Overlong forms and surrogates are no characters.
  if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
    return 0;
  return n;
}

}  // namespace

std::string FoldForSearch(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
      ++i;
      continue;
    }
    char32_t cp = 0;
    const std::size_t n = Decode(utf8, i, cp);
    // An invalid byte is copied as is, and scanning moves on by one byte.
    if (n == 0) {
      out += utf8[i++];
      continue;
    }
    const char* to = nullptr;
    // Every entry is scanned, so a later overlapping range would win; the ranges above do not
    // overlap.
    for (const Fold& f : kFolds)
      if (cp >= f.first && cp <= f.last) to = f.to;
    // Combining accents (a letter typed as "u" + U+0308) go with their letter's fold.
    if (cp >= 0x300 && cp <= 0x36F) to = "";
    if (to)
      out += to;
    else
      out.append(utf8.substr(i, n));
    i += n;
  }
  return out;
}

}  // namespace zep
