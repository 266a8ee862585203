/*
 * Maps date-format names to strftime patterns, keeps the CSV separator and the decimal symbol from
 * clashing, and reads the decimal symbol from the environment's locale.
 */
#include "datalog/ExportFormat.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <string_view>

#include "app/AppStrings.h"
#include "app/Strings.h"

namespace zep {

namespace {
// Parallel to kDatePatterns: the same index gives a name and its pattern.
constexpr const char* kDateNames[] = {"MM/DD/YYYY", "MM/DD/YY", "DD.MM.YYYY", "DD.MM.YY", "YYYY-MM-DD", "YY-MM-DD"};
constexpr const char* kDatePatterns[] = {"%m/%d/%Y", "%m/%d/%y", "%d.%m.%Y", "%d.%m.%y", "%Y-%m-%d", "%y-%m-%d"};
}  // namespace

const char* const* DatePatternNames(int& count) {
  count = 6;
  return kDateNames;
}

std::string ExportFormatParameters::DatePattern() const {
  if (!useDefaultDateTime) {
    // A custom name that matches none of the six falls through to the default pattern.
    for (int i = 0; i < 6; ++i)
      if (dateFormat == kDateNames[i]) return kDatePatterns[i];
  }
  return LoadString(str::kDatePattern);
}

std::string ExportFormatParameters::TimePattern() const {
  // With a custom date/time setting, times are always written as %H:%M:%S; timeFormat is not
  // consulted.
  return useDefaultDateTime ? LoadString(str::kTimePattern) : std::string("%H:%M:%S");
}

void KeepDecimalApartFromSeparator(ExportFormatParameters& p) {
  // Example: system separator "," and system decimal "," turns off the system decimal and sets it
  // to ".".
  if (p.Separator() != p.DecimalSymbol()) return;
  for (std::string_view d : {",", "."}) {
    if (p.Separator() != d) {
      p.useSystemDecimalPoint = false;
      p.decimalPoint = std::string(d);
      return;
    }
  }
}

void KeepSeparatorApartFromDecimal(ExportFormatParameters& p) {
  // Example: decimal "," and separator "," gives the separator ";", the first candidate that
  // differs.
  if (p.Separator() != p.DecimalSymbol()) return;
  for (std::string_view s : {",", ";", "\t"}) {
    if (p.DecimalSymbol() != s) {
      p.useSystemSeparator = false;
      p.columnSeparator = std::string(s);
      return;
    }
  }
}

std::string LocaleDecimalSymbol() {
  // The environment's numeric locale, without touching the process-wide C locale.
  try {
    // LC_ALL overrides LC_NUMERIC, which overrides LANG, and an unset or empty variable passes on
    // to the next.
    const char* name = std::getenv("LC_ALL");
    if (!name || !*name) name = std::getenv("LC_NUMERIC");
    if (!name || !*name) name = std::getenv("LANG");
    if (!name || !*name) return ".";
    // std::locale throws for a name the system doesn't know; the catch then falls back to ".".
    std::locale loc(name);
    char point = std::use_facet<std::numpunct<char>>(loc).decimal_point();
    // Any decimal point other than ',' is reported as '.'.
    return std::string(1, point == ',' ? ',' : '.');
  } catch (...) {
    return ".";
  }
}

std::string LocaleListSeparator() { return LocaleDecimalSymbol() == "," ? ";" : ","; }

}  // namespace zep
