/*
 * Reads numbers leniently. ParseNumber normalizes the text and copies only its leading numeric
 * part into a form std::from_chars accepts. It then calls SpellsZero to tell a real zero from text
 * that yielded no number. ParseInteger builds the magnitude in a 64-bit value checked against the
 * int bounds, and ParseInteger16 narrows that result.
 */
#include "app/NumberParse.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "base/TextHelpers.h"

namespace zep {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The zero rule: a sign, then only "0" and "." up to the end or up to an exponent letter or sign.
bool SpellsZero(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  bool sawZero = false;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c == '0') {
      sawZero = true;
    } else if (c == '.') {
      continue;
    } else if (c == 'd' || c == 'D' || c == 'e' || c == 'E' || c == '+' || c == '-') {
      break;
    } else {
      return false;
    }
  }
  return sawZero;  // "." or a lone sign is no number
}

}  // namespace

bool ParseNumber(std::string_view text, double& value) {
  value = 0;
  std::string s(TrimView(text));
  for (char& c : s)
    if (c == ',') c = '.';

  // The longest leading number, copied in the form from_chars reads (no "+", exponent "e").
  std::string number;
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') number += '-';
    ++i;
  }
  std::size_t digits = 0;
  auto takeDigits = [&] {
    for (; i < s.size() && IsDigit(s[i]); ++i, ++digits) number += s[i];
  };
  takeDigits();
  if (i < s.size() && s[i] == '.') {
    number += s[i++];
    takeDigits();
  }
  double read = 0;
  if (digits > 0) {
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
      std::size_t j = i + 1;
      std::string exponent = "e";
      if (j < s.size() && (s[j] == '+' || s[j] == '-')) exponent += s[j++];
      // An exponent letter with no digits after it, as in "5e" or "5e+", is not copied, so the
      // number ends before the letter.
      if (j < s.size() && IsDigit(s[j])) {
        while (j < s.size() && IsDigit(s[j])) exponent += s[j++];
        number += exponent;
      }
    }
    auto [p, ec] = std::from_chars(number.data(), number.data() + number.size(), read);
    if (ec != std::errc() || !std::isfinite(read)) return false;  // out of range either way
  }
  // A nonzero result is accepted at once. Zero is ambiguous, because text without digits also
  // leaves read at 0, so it is judged by SpellsZero on the whole trimmed text.
  if (read != 0) {
    value = read;
    return true;
  }
  return SpellsZero(s);
}

bool ParseInteger(std::string_view text, int& value) {
  value = 0;
  std::string_view s = TrimView(text);
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  long long magnitude = 0;
  // For negatives the limit is 2147483648, one above INT_MAX, so "-2147483648" is accepted. The
  // check after every digit stops long before the long long could overflow.
  const long long limit = negative ? -static_cast<long long>(std::numeric_limits<int>::min())
                                   : std::numeric_limits<int>::max();
  for (; i < s.size() && IsDigit(s[i]); ++i) {
    magnitude = magnitude * 10 + (s[i] - '0');
    if (magnitude > limit) return false;
  }
  long long result = negative ? -magnitude : magnitude;
  // A zero result is accepted only when the whole trimmed text is zeros, so "00" passes while
  // "-0", "0 dB" and text without digits fail.
  if (result == 0) return !s.empty() && s.find_first_not_of('0') == std::string_view::npos;
  value = static_cast<int>(result);
  return true;
}

bool ParseInteger16(std::string_view text, std::int16_t& value) {
  int wide = 0;
  bool ok = ParseInteger(text, wide);
  // Going through unsigned keeps the low 16 bits by modular arithmetic, so 40000 becomes -25536.
  // On failure wide is 0, so value is 0 too.
  value = static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<unsigned>(wide) & 0xFFFFu));
  return ok;
}

}  // namespace zep
