/*
 * Reads and writes the export settings section. An empty or unrecognised stored separator or
 * decimal symbol means "use the system value", and an empty date format means "use the default
 * date and time". SaveExportFormat writes those cases as empty text, so a save followed by a load
 * gives back the same choices.
 */
#include "app/AppStrings.h"
#include "app/Settings.h"
#include "app/Strings.h"
#include "datalog/ExportFormat.h"

namespace zep {

namespace {
constexpr const char* kSection = "Export Format Parameters";
}

ExportFormatParameters LoadExportFormat() {
  ExportFormatParameters p;
  // The locale and default values must be filled in before the stored values are read, since the
  // fallbacks below copy them.
  p.systemDecimalPoint = LocaleDecimalSymbol();
  p.systemListSeparator = LocaleListSeparator();
  p.defaultDateFormat = LoadString(str::kDefaultDateFormat);
  p.defaultTimeFormat = LoadString(str::kDefaultTimeFormat);
  // Only a stored 1 counts as true; any other number is false.
  p.exportToExcel = GetSettingInt(kSection, "Export To Excel", 0) == 1;
  p.multipleFiles = GetSettingInt(kSection, "Multiple Files", 0) == 1;

  std::string sep = GetSettingText(kSection, "Column Separator");
  // Any text other than ",", ";" or a tab, including empty, selects the system separator, and
  // columnSeparator then holds the locale's separator.
  p.useSystemSeparator = !(sep == "," || sep == ";" || sep == "\t");
  p.columnSeparator = p.useSystemSeparator ? p.systemListSeparator : sep;

  std::string dec = GetSettingText(kSection, "Decimal Point");
  // Likewise, only "," or "." count as a custom decimal symbol.
  p.useSystemDecimalPoint = !(dec == "," || dec == ".");
  p.decimalPoint = p.useSystemDecimalPoint ? p.systemDecimalPoint : dec;

  LoadDateTimeFormat(p);
  return p;
}

void LoadDateTimeFormat(ExportFormatParameters& p) {
  std::string date = GetSettingText(kSection, "Date Format");
  std::string time = GetSettingText(kSection, "Time Format");
  // Only the date text decides the mode. An empty time with a stored date keeps custom mode, with
  // the default time text shown.
  p.useDefaultDateTime = date.empty();
  p.dateFormat = date.empty() ? p.defaultDateFormat : date;
  p.timeFormat = time.empty() ? p.defaultTimeFormat : time;
}

void SaveExportFormat(const ExportFormatParameters& p) {
  WriteSettingInt(kSection, "Export To Excel", p.exportToExcel ? 1 : 0);
  // A system choice is stored as empty text, which the load above reads back as system.
  WriteSettingText(kSection, "Column Separator", p.useSystemSeparator ? std::string() : p.columnSeparator);
  WriteSettingText(kSection, "Decimal Point", p.useSystemDecimalPoint ? std::string() : p.decimalPoint);
  WriteSettingText(kSection, "Date Format", p.useDefaultDateTime ? std::string() : p.dateFormat);
  WriteSettingText(kSection, "Time Format", p.useDefaultDateTime ? std::string() : p.timeFormat);
  WriteSettingInt(kSection, "Multiple Files", p.multipleFiles ? 1 : 0);
}

}  // namespace zep
