#pragma once
// Reading numbers typed by the user, imported from text files or sent by the device.
#include <cstdint>
#include <string_view>

namespace zep {

// Trims white space, takes "," as ".", reads the longest leading decimal number (sign, digits with
// an optional ".", exponent after "e", "E", "d" or "D"); characters after it are ignored ("12 dB" is 12).
// A result of 0 counts only when the text is a sign and "0"/"." characters up to its end or up to the
// first "d", "D", "e", "E", "+" or "-" ("0,0", "-0", "0.00"); so letters and the empty text fail.
// Values out of the double range fail. On failure `value` is 0.
bool ParseNumber(std::string_view text, double& value);

// Trims white space and reads the leading decimal integer (optional sign; the rest is ignored) as a
// 32-bit integer. A result of 0 counts only when the text is not empty and all "0". Values out of the
// 32-bit range fail. On failure `value` is 0.
bool ParseInteger(std::string_view text, int& value);
// As ParseInteger, keeping the low 16 bits as a signed 16-bit value (integer properties).
bool ParseInteger16(std::string_view text, std::int16_t& value);

}  // namespace zep
