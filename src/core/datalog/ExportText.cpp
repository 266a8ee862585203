/*
 * Turns values into the text an export writes. A unit keyword picks one of four fixed number
 * formats, and the number is printed locale-free with std::to_chars before its point is swapped
 * for the chosen decimal symbol. Settings are rendered by kind: numbers go through that path, and
 * dates and times through the configured patterns. Unit keywords are also mapped to their form for
 * the "Unit" line.
 */
#include "datalog/ExportText.h"

#include "app/DateText.h"

#include "datalog/DatasetSetting.h"
#include "datalog/DatasetSettingTable.h"
#include "datalog/ExportFormat.h"

#include <array>
#include <charconv>
#include <cmath>

namespace zep {

NumberStyle StyleForUnit(std::string_view unit) {
  // The tests run in this order, so a unit holding both "dB" and "s" gets Decibel; "%", "A/m" or
  // an empty unit falls through to Exponent.
  if (unit.find("dB") != std::string_view::npos) return NumberStyle::Decibel;
  if (unit.find("Hz") != std::string_view::npos) return NumberStyle::Hertz;
  if (unit.find('s') != std::string_view::npos) return NumberStyle::Seconds;
  return NumberStyle::Exponent;
}

void AppendExportNumber(std::string& out, double value, NumberStyle style, std::string_view decimal) {
  // 400 characters hold even the fixed form of the largest finite double, over 300 digits plus
  // three decimals and a sign.
  std::array<char, 400> buf;
  char* first = buf.data();
  char* last = buf.data() + buf.size();
  std::to_chars_result r{};
  // Non-finite values are written as words and skip the decimal-symbol step.
  if (!std::isfinite(value)) {
    out += std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
    return;
  }
  switch (style) {
    case NumberStyle::Decibel: r = std::to_chars(first, last, value, std::chars_format::fixed, 2); break;
    case NumberStyle::Hertz: r = std::to_chars(first, last, value, std::chars_format::fixed, 0); break;
    case NumberStyle::Seconds: r = std::to_chars(first, last, value, std::chars_format::fixed, 3); break;
    case NumberStyle::Exponent: r = std::to_chars(first, last, value, std::chars_format::scientific, 10); break;
  }
  std::size_t start = out.size();
  out.append(first, r.ptr);
  if (style == NumberStyle::Exponent) {
    // Exponents with a sign and three digits, as everywhere in the program's files.
    std::size_t e = out.find('e', start);
    if (e != std::string::npos) {
      // to_chars writes the exponent as "e", a sign, then at least two digits; e + 2 is the first
      // digit, so "1.0000000000e+05" becomes "1.0000000000e+005".
      std::size_t digits = out.size() - (e + 2);
      if (digits < 3) out.insert(e + 2, 3 - digits, '0');
    }
  }
  // Only the text appended from `start` is touched, so earlier content of `out` keeps its points.
  // A one-character symbol is swapped in place; any other length, including empty, rebuilds the
  // tail, so "12.50" with "" becomes "1250".
  if (decimal.size() == 1) {
    if (decimal[0] != '.')
      for (std::size_t i = start; i < out.size(); ++i)
        if (out[i] == '.') out[i] = decimal[0];
  } else {
    std::string tail = out.substr(start);
    out.resize(start);
    for (char c : tail) {
      if (c == '.') out += decimal;
      else out += c;
    }
  }
}

std::string ExportNumber(double value, std::string_view unit, std::string_view decimal) {
  std::string out;
  AppendExportNumber(out, value, StyleForUnit(unit), decimal);
  return out;
}

std::string FormatDatePattern(const DateTimeParts& parts, std::string_view pattern) {
  return FormatDateTimePattern(pattern, parts);
}

std::string UnitLineText(std::string_view keyword) {
  std::string out;
  for (std::size_t i = 0; i < keyword.size(); ++i) {
    // Only the pair "^2" is replaced; a lone "^" is copied. Every "u" becomes the micro sign, so
    // "dBuV/m" gives "dBµV/m".
    if (keyword[i] == '^' && i + 1 < keyword.size() && keyword[i + 1] == '2') {
      out += "\xC2\xB2";  // ²
      ++i;
    } else if (keyword[i] == 'u') {
      out += "\xC2\xB5";  // µ
    } else {
      out += keyword[i];
    }
  }
  return out;
}

std::string SettingExportText(const DatasetSetting& s, std::string_view recordUnit,
                              const ExportFormatParameters& params) {
  const SettingInfo& info = s.Info();
  switch (info.kind) {
    case SettingKind::Text:
    case SettingKind::Choice:
    case SettingKind::Integer: return s.ToText();
    case SettingKind::Frequency:
    case SettingKind::Real: {
      // With neither a fixed nor a record unit the unit stays empty, which StyleForUnit maps to
      // the exponent form.
      std::string_view unit;
      if (info.unitSource == UnitSource::Fixed) unit = info.fixedUnit;
      else if (info.unitSource == UnitSource::Record) unit = recordUnit;
      return ExportNumber(s.Number(), unit, params.DecimalSymbol());
    }
    case SettingKind::Date: {
      DateTimeParts p;
      p.day = s.Part(0);
      p.month = s.Part(1);
      p.year = CalendarYear(s.Part(2));
      return FormatDatePattern(p, params.DatePattern());
    }
    case SettingKind::Time: {
      DateTimeParts p;
      p.hour = s.Part(0);
      p.minute = s.Part(1);
      p.second = s.Part(2);
      return FormatDatePattern(p, params.TimePattern());
    }
  }
  return {};
}

}  // namespace zep
