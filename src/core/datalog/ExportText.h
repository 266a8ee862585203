#pragma once
// Export texts of values: numbers in the export form (locale-free, with the chosen decimal symbol),
// dates and times by pattern.
#include "base/OleDate.h"

#include <string>
#include <string_view>

namespace zep {

class DatasetSetting;
struct ExportFormatParameters;

// The number style the unit text of a value selects: "%.2f" (dB), "%.0f" (Hz), "%.3f" (s), "%.10e".
enum class NumberStyle { Decibel, Hertz, Seconds, Exponent };
NumberStyle StyleForUnit(std::string_view unit);

// Appends the export text of `value` to `out`; "." becomes `decimal`.
void AppendExportNumber(std::string& out, double value, NumberStyle style, std::string_view decimal);
std::string ExportNumber(double value, std::string_view unit, std::string_view decimal);

// %d %m %y %Y %H %M %S with two (four for %Y) digits; other characters copied.
std::string FormatDatePattern(const DateTimeParts& parts, std::string_view pattern);

// The export text of a setting of a record whose unit keyword is `recordUnit`.
std::string SettingExportText(const DatasetSetting& setting, std::string_view recordUnit,
                              const ExportFormatParameters& params);

// Unit keyword as shown in the "Unit" line: "^2" -> "²", "u" -> "µ".
std::string UnitLineText(std::string_view keyword);

}  // namespace zep
