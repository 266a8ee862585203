#include "config/ConfigNumbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/NumberText.h"
#include "app/TextHelpers.h"

// TEMPORARY: stands in for the shared helpers until they are on main.
namespace zep {
namespace {

std::string Strip(std::string text) {
  size_t space = text.find(' ');
  std::string number = space == std::string::npos ? text : text.substr(0, space);
  std::string rest = space == std::string::npos ? "" : text.substr(space);
  if (number.find('.') == std::string::npos) return text;
  while (!number.empty() && number.back() == '0') number.pop_back();
  if (!number.empty() && number.back() == '.') number.pop_back();
  return number + rest;
}

}  // namespace

std::optional<double> ReadNumber(std::string_view text) {
  std::string t = Trim(text);
  for (char& c : t)
    if (c == ',') c = '.';
  std::string norm = t;
  for (char& c : norm)
    if (c == 'd' || c == 'D') c = 'e';
  char* end = nullptr;
  double v = std::strtod(norm.c_str(), &end);
  if (end == norm.c_str()) v = 0;
  if (v != 0) return v;
  if (t.empty()) return std::nullopt;
  size_t i = 0;
  if (t[0] == '+' || t[0] == '-') i = 1;
  for (; i < t.size(); ++i) {
    char c = t[i];
    if (c == 'd' || c == 'D' || c == 'e' || c == 'E' || c == '+' || c == '-') break;
    if (c != '0' && c != '.') return std::nullopt;
  }
  return 0.0;
}

std::optional<int> ReadInteger(std::string_view text) {
  std::string t = Trim(text);
  long v = std::strtol(t.c_str(), nullptr, 10);
  if (v == 0) {
    if (t.empty()) return std::nullopt;
    for (char c : t)
      if (c != '0') return std::nullopt;
  }
  return static_cast<int>(v);
}

std::string CompactFrequency(double hertz, bool withUnit) {
  if (hertz < 1000) return {};
  std::string prefix;
  std::string number;
  if (hertz >= 1e9) {
    number = FormatFixed(hertz * 1e-9, 6);
    prefix = "G";
  } else if (hertz >= 1e6) {
    number = FormatFixed(hertz * 1e-6, 3);
    prefix = "M";
  } else {
    number = FormatFixed(hertz * 1e-3, 0);
    prefix = "k";
  }
  number = Strip(number);
  return withUnit ? number + " " + prefix + "Hz" : number;
}

std::string LegacyFrequencyText(double hertz) {
  std::string prefix;
  double scaled = hertz;
  if (hertz >= 1e9) {
    scaled = hertz * 1e-9;
    prefix = "G";
  } else if (hertz >= 1e6) {
    scaled = hertz * 1e-6;
    prefix = "M";
  } else if (hertz >= 1000) {
    scaled = hertz * 0.001;
    prefix = "k";
  }
  return Strip(FormatFixed(scaled, 6) + " " + prefix + "Hz");
}

int AntennaViewingType() { return 0; }

}  // namespace zep
