#pragma once
// Text forms of measured values, frequencies and file names for windows, exports and messages.
#include <string>
#include <string_view>

namespace zep {

// "-3.46 dBµV", "1.000 MV/m", "500.0 µW/m²", "< 0.0000001 %"; without the unit when `withUnit` is false.
std::string FormatValueWithUnit(double value, std::string_view keyword, bool withUnit = true);

// Removes trailing zeros (and then a trailing ".") from the number at the start of `text`, which may
// be followed by a blank and a unit. With `onlyIfIntegral`, the text changes only when the "." goes too.
void StripTrailingZeros(std::string& text, bool onlyIfIntegral = false);

// "%.6f <prefix>Hz" with G, M, k or no prefix: "100.500000 MHz".
std::string FormatFrequency(double hertz);
// "935.2 MHz", "100 kHz" (or only the number); the empty text below 1000 Hz.
std::string FormatFrequencyCompact(double hertz, bool withUnit = true);

// A measured value in the dataset's unit. Display form: with the unit ("12.35 dBµV", "1.5 V/m",
// "100.5 MHz"); export form: the number alone, "." replaced by `decimalPoint`.
std::string FormatMeasuredValue(double value, std::string_view unit, bool display, std::string_view decimalPoint = ".");
std::string FormatMeasuredValue(float value, std::string_view unit, bool display, std::string_view decimalPoint = ".");

// The file name of `path` (after the last "/" or "\"), shortened to its first ceil(limit/2) and last
// floor(limit/2) characters around "..." when it has limit + 3 characters or more. Messages use 30.
std::string ShortFileName(std::string_view path, int limit = 30);

// Replaces every occurrence of `from` in `text` by `to`.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);

}  // namespace zep
