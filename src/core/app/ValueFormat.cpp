/*
 * Turns measured values, frequencies and file names into text for display and export.
 * FormatMeasuredValue chooses the form by the unit: dB units, frequencies and seconds get a fixed
 * number of decimals. Other units go through FormatValueWithUnit, which scales the value with
 * EngineeringPrefix. In the display form, StripTrailingZeros then trims the number. DisplayUnit
 * and the final ReplaceAll calls spell "u" as µ and "^2" as ², and ReplaceAll serves every other
 * function here as well.
 */
#include "app/ValueFormat.h"

#include <vector>

#include "app/NumberText.h"
#include "app/Units.h"
#include "base/Text.h"

namespace zep {
namespace {

constexpr std::string_view kMicro = "\u00b5";
constexpr std::string_view kSquared = "\u00b2";

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// "^2" -> "²" and "u" -> "µ", the display spelling of a unit keyword.
std::string DisplayUnit(std::string_view unit) {
  return ReplaceAll(ReplaceAll(std::string(unit), "^2", kSquared), "u", kMicro);
}

}  // namespace

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  // An empty `from` would be found at every position, and with an empty `to` the loop would never
  // advance, so the text is returned unchanged.
  if (from.empty()) return text;
  std::size_t pos = 0;
  while ((pos = text.find(from, pos)) != std::string::npos) {
    text.replace(pos, from.size(), to);
    // The search resumes after the inserted text, so `to` itself is never searched again:
    // ReplaceAll("aa", "a", "aa") gives "aaaa" and does not loop.
    pos += to.size();
  }
  return text;
}

std::string FormatValueWithUnit(double value, std::string_view keyword, bool withUnit) {
  std::string number, unit;
  // dB values are already logarithmic, so they get no prefix and exactly two decimals, as in
  // "-3.46 dBµV".
  if (Contains(keyword, "dB")) {
    number = FormatFixed(value, 2);
    unit = keyword;
  } else if (keyword == "%") {
    // Seven decimals would print values below 1e-7, and negative ones, as zero or less, so all of
    // these show as "< 0.0000001 %".
    number = value < 1e-7 ? "< 0.0000001" : FormatFixed(value, 7);
    unit.assign(1, '%');
  } else {
    // EngineeringPrefix scales `value` in place, so the decimals chosen next depend on the scaled
    // number: 0.0005 W/m^2 becomes 500 with "µ", which gives "500.0 µW/m²".
    unit = EngineeringPrefix(value) + std::string(keyword);
    // Roughly four significant digits: 1.5 gives "1.500", 12.3 gives "12.30" and 500 gives
    // "500.0".
    number = FormatFixed(value, value >= 100 ? 1 : value >= 10 ? 2 : 3);
    unit = ReplaceAll(unit, "^2", kSquared);
  }
  // This applies to every branch, so "dBuV/m" becomes "dBµV/m", while "%" and prefixed units
  // without a "u" stay as they are.
  unit = ReplaceAll(unit, "u", kMicro);
  return withUnit ? number + " " + unit : number;
}

void StripTrailingZeros(std::string& text, bool onlyIfIntegral) {
  // The number ends at the first blank; the rest, such as " V/m", is attached again unchanged.
  std::size_t end = text.find(' ');
  if (end == std::string::npos) end = text.size();
  std::string number = text.substr(0, end);
  // Without a decimal point, zeros are significant digits, as in "100", and must stay.
  if (number.find('.') == std::string::npos) return;
  while (!number.empty() && number.back() == '0') number.pop_back();
  bool integral = !number.empty() && number.back() == '.';
  if (integral) number.pop_back();
  // With `onlyIfIntegral`, "1.50" is left as it is, while "2.000" becomes "2".
  if (onlyIfIntegral && !integral) return;
  // For example, "1.500 V/m" becomes "1.5 V/m".
  text = number + text.substr(end);
}

std::string FormatFrequency(double hertz) {
  const char* prefix = "";
  // The value 999 stays "999.000000 Hz"; 1500 becomes "1.500000 kHz".
  if (hertz >= 1e9) {
    hertz *= 1e-9;
    prefix = "G";
  } else if (hertz >= 1e6) {
    hertz *= 1e-6;
    prefix = "M";
  } else if (hertz >= 1000) {
    hertz *= 0.001;
    prefix = "k";
  }
  return FormatFixed(hertz, 6) + " " + prefix + "Hz";
}

std::string FormatFrequencyCompact(double hertz, bool withUnit) {
  const char* prefix;
  int decimals;
  // Each prefix's number of decimals gives a resolution of 1 kHz: six decimals of GHz, three of
  // MHz and none of kHz.
  if (hertz >= 1e9) {
    hertz *= 1e-9;
    prefix = "G";
    decimals = 6;
  } else if (hertz >= 1e6) {
    hertz *= 1e-6;
    prefix = "M";
    decimals = 3;
  } else if (hertz >= 1000) {
    hertz *= 0.001;
    prefix = "k";
    decimals = 0;
  } else {
    // Anything below 1000 Hz, zero and negative values included, gives the empty text, even when
    // `withUnit` is true.
    return {};
  }
  std::string text = FormatFixed(hertz, decimals);
  // "935.200" becomes "935.2"; "100" at kHz has no decimal point and stays as it is.
  StripTrailingZeros(text, false);
  if (withUnit) text += std::string(" ") + prefix + "Hz";
  return text;
}

std::string FormatMeasuredValue(double value, std::string_view unit, bool display, std::string_view decimalPoint) {
  if (display) {
    // dB and seconds values return before the stripping, so they keep all their decimals: "12.30
    // dBµV" keeps its zero.
    if (Contains(unit, "dB")) return FormatFixed(value, 2) + " " + DisplayUnit(unit);
    std::string text;
    if (Contains(unit, "Hz")) {
      text = FormatFrequency(value);
    } else if (Contains(unit, "s")) {
      return FormatFixed(value, 3) + " " + DisplayUnit(unit);
    } else {
      text = FormatValueWithUnit(value, unit, true);
    }
    // Only frequency texts and FormatValueWithUnit texts are trimmed here: "100.500000 MHz"
    // becomes "100.5 MHz".
    StripTrailingZeros(text, false);
    return text;
  }
  // The export form has no prefix and no unit; any unit without "dB", "Hz" or "s" is written by
  // FormatScientific with 10 as its precision argument.
  std::string text;
  if (Contains(unit, "dB"))
    text = FormatFixed(value, 2);
  else if (Contains(unit, "Hz"))
    text = FormatFixed(value, 0);
  else if (Contains(unit, "s"))
    text = FormatFixed(value, 3);
  else
    text = FormatScientific(value, 10);
  // The separator is swapped after formatting, so a `decimalPoint` of "," turns "12.35" into
  // "12,35".
  return ReplaceAll(text, ".", decimalPoint);
}

std::string FormatMeasuredValue(float value, std::string_view unit, bool display, std::string_view decimalPoint) {
  return FormatMeasuredValue(static_cast<double>(value), unit, display, decimalPoint);
}

std::string ShortFileName(std::string_view path, int limit) {
  // Both "/" and "\" count as separators, so paths from either platform give the bare name.
  std::size_t slash = path.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // A limit of zero or less means the name is never shortened.
  if (limit <= 0) return std::string(name);
  // Positions are counted in UTF-8 characters rather than bytes, so a cut never splits a multibyte
  // character.
  std::vector<std::size_t> starts = Utf8CharStarts(name);
  const std::size_t count = starts.size();
  const auto lim = static_cast<std::size_t>(limit);
  if (count < lim + 3) return std::string(name);
  // With limit 30, a 40-character name keeps its first 15 and last 15 characters around "...",
  // which makes 33. With limit 5, it keeps 3 at the front and 2 at the end.
  const std::size_t head = (lim + 1) / 2, tail = lim / 2;
  return std::string(name.substr(0, starts[head])) + "..." + std::string(name.substr(starts[count - tail]));
}

}  // namespace zep
