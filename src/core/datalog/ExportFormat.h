#pragma once
// The export settings: file type, column separator, decimal symbol, date/time format, one or many
// files. Stored in the "Export Format Parameters" settings section.
#include <string>

namespace zep {

struct ExportFormatParameters {
  bool exportToExcel = false;
  std::string columnSeparator = ",";
  std::string systemListSeparator = ",";
  std::string decimalPoint = ".";
  std::string systemDecimalPoint = ".";
  std::string dateFormat = "MM/DD/YYYY";
  std::string defaultDateFormat = "MM/DD/YYYY";
  std::string timeFormat = "HH:MM:SS";
  std::string defaultTimeFormat = "HH:MM:SS";
  bool useSystemSeparator = true;
  bool useSystemDecimalPoint = true;
  bool useDefaultDateTime = true;
  bool multipleFiles = false;

  const std::string& Separator() const { return useSystemSeparator ? systemListSeparator : columnSeparator; }
  const std::string& DecimalSymbol() const { return useSystemDecimalPoint ? systemDecimalPoint : decimalPoint; }

  // strftime-like patterns of the dates and times written (Part of the record layout).
  std::string DatePattern() const;
  std::string TimePattern() const;
};

// The CSV format page keeps the separator and the decimal symbol apart (compared by their effective
// texts, so a system setting counts with its locale value). After the separator changed: if the two
// are equal, the decimal symbol becomes the first of "," and "." that differs. After the decimal
// symbol changed: the separator becomes the first of ",", ";" and a tab that differs.
void KeepDecimalApartFromSeparator(ExportFormatParameters& params);
void KeepSeparatorApartFromDecimal(ExportFormatParameters& params);

// The locale's decimal symbol (LC_NUMERIC of the environment) and the list separator derived from it
// (";" when the decimal symbol is ",", else ",").
std::string LocaleDecimalSymbol();
std::string LocaleListSeparator();

// Settings with the locale's separators filled in; the stored values where present.
ExportFormatParameters LoadExportFormat();
// Only the date and time format of the settings into `params` (the rest stays as it is).
void LoadDateTimeFormat(ExportFormatParameters& params);
void SaveExportFormat(const ExportFormatParameters& params);

// The date pattern names offered ("MM/DD/YYYY" ... "YY-MM-DD").
const char* const* DatePatternNames(int& count);

}  // namespace zep
