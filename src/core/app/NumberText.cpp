/*
 * Formats doubles with std::to_chars, which ignores the locale. The g and e forms then pass
 * through WidenExponent so that every exponent carries a sign and at least three digits.
 * Non-finite values never reach to_chars and become "nan", "inf" or "-inf".
 */
#include "app/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>

namespace zep {
namespace {

// Widens a to_chars exponent ("e+08", "e-5") to a sign and at least three digits.
std::string WidenExponent(const char* first, const char* last) {
  std::string text(first, last);
  size_t e = text.find('e');
  if (e == std::string::npos) return text;
  size_t digits = e + 1;
  if (digits < text.size() && (text[digits] == '+' || text[digits] == '-')) {
    ++digits;
  } else {
    text.insert(digits, 1, '+');
    ++digits;
  }
  size_t count = text.size() - digits;
  // Example: "1e+08" has two exponent digits, so one zero is inserted after the sign to give
  // "1e+008"; "2.5e-123" is left as it is.
  if (count < 3) text.insert(digits, 3 - count, '0');
  return text;
}

std::string NonFinite(double value) {
  if (std::isnan(value)) return "nan";
  return value < 0 ? "-inf" : "inf";
}

}  // namespace

std::string FormatG(double value, int precision) {
  if (!std::isfinite(value)) return NonFinite(value);
  std::array<char, 64> buf;
  // A precision below 1 is raised to 1, matching how printf treats "%.0g".
  auto r = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::general,
                         precision < 1 ? 1 : precision);
  return WidenExponent(buf.data(), r.ptr);
}

std::string FormatFixed(double value, int decimals) {
  if (!std::isfinite(value)) return NonFinite(value);
  // The fixed form of the largest double has over 300 integer digits before any decimals, hence
  // this larger buffer.
  std::array<char, 400> buf;
  auto r = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed,
                         decimals < 0 ? 0 : decimals);
  return std::string(buf.data(), r.ptr);
}

std::string FormatScientific(double value, int decimals) {
  if (!std::isfinite(value)) return NonFinite(value);
  std::array<char, 64> buf;
  auto r = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::scientific,
                         decimals < 0 ? 0 : decimals);
  return WidenExponent(buf.data(), r.ptr);
}

}  // namespace zep
