/*
 * Formats numbers and dataset settings the way the measurement report prints them. ReportFixed
 * turns every non-finite value into "-". FrequencyDecimals and ValueDecimals choose how many
 * decimals a quantity gets. DatasetSettingFields walks a record's settings, captions each one
 * through Caption and formats its value through ValueOf, which dispatches on the setting's kind.
 */
#include "report/ReportNumbers.h"

#include <algorithm>
#include <cmath>

#include "app/DateText.h"
#include "app/NumberText.h"
#include "app/Strings.h"
#include "base/OleDate.h"
#include "datalog/DatasetData.h"
#include "datalog/DatasetSetting.h"
#include "datalog/DatasetSettingTable.h"
#include "datalog/ExportText.h"

namespace zep {

namespace {

constexpr int kMaxDecimals = 6;

// True only when the setting with this title exists, is text and holds the literal "noData".
bool IsNoData(const CDatasetData& data, int titleId) {
  const DatasetSetting* s = data.Setting(titleId);
  return s && s->Kind() == SettingKind::Text && s->Text() == "noData";
}

// Hertz shown in the section's frequency unit: the caption's "[Hz]" unit and the number both.
bool IsFrequency(const SettingInfo& info) {
  // A setting counts as a frequency by its kind or by a fixed "Hz" unit, so a real value in Hz is
  // scaled into the section's frequency unit as well.
  return info.kind == SettingKind::Frequency || (info.unitSource == UnitSource::Fixed && info.fixedUnit == "Hz");
}

std::string Caption(const SettingInfo& info, const std::string& recordUnit, const AxisScale& frequencyUnit) {
  // The section's unit name, for example MHz, is substituted into the title, and the record's unit
  // is not used.
  if (IsFrequency(info)) return Substitute(LoadString(info.titleId), {frequencyUnit.unit});
  return info.Caption(UnitDisplayName(recordUnit));
}

std::string ValueOf(const CDatasetData& data, const DatasetSetting& s, const AxisScale& frequencyUnit) {
  const SettingInfo& info = s.Info();
  const int id = s.TitleId();
  // A calibration date prints as "-" when its antenna or cable name is "noData".
  if ((id == title::kAntennaCalDate && IsNoData(data, title::kAntennaName)) ||
      (id == title::kCableCalDate && IsNoData(data, title::kCableName)))
    return "-";
  switch (info.kind) {
    case SettingKind::Text: return s.Text() == "noData" ? std::string("-") : s.Text();
    case SettingKind::Integer: return s.ToText();
    case SettingKind::Choice: {
      if (id == title::kUnit) return UnitLineText(s.Keyword());
      std::string text = s.DisplayText();
      if (!info.fixedUnit.empty()) text += " " + info.fixedUnit;
      return text;
    }
    case SettingKind::Frequency:
    case SettingKind::Real:
      if (IsFrequency(info))
        return ReportFixed(s.Number() / frequencyUnit.divisor, FrequencyDecimals(s.Number(), frequencyUnit));
      return ReportFixed(s.Number(), info.decimals);
    case SettingKind::Date: {
      DateTimeParts p;
      // The parts are day, month and year, in that order, and the year goes through CalendarYear.
      p.year = CalendarYear(s.Part(2));
      p.month = s.Part(1);
      p.day = s.Part(0);
      return FormatDate(OleDate::FromParts(p));
    }
    case SettingKind::Time: {
      DateTimeParts p;
      // A fixed valid date is filled in so that OleDate can build the value; only the hour, minute
      // and second are shown.
      p.year = 2000;
      p.month = p.day = 1;
      p.hour = s.Part(0);
      p.minute = s.Part(1);
      p.second = s.Part(2);
      return FormatTime(OleDate::FromParts(p));
    }
  }
  // Reached only for a kind that the switch does not list, which gives an empty value.
  return {};
}

}  // namespace

std::string ReportFixed(double value, int decimals) {
  return std::isfinite(value) ? FormatFixed(value, decimals) : std::string("-");
}

int FrequencyDecimals(double hertz, const AxisScale& scale) {
  // MHz and GHz to the kHz at least; kHz and Hz whole.
  for (int d = scale.divisor >= 1e6 ? 3 : 0; d < kMaxDecimals; ++d) {
    const double scaled = std::fabs(hertz) / scale.divisor * std::pow(10.0, d);
    // The tolerance grows with the scaled value, so floating-point noise in a large number does
    // not add digits.
    if (std::fabs(scaled - std::round(scaled)) < 1e-6 * std::max(1.0, scaled)) return d;
  }
  return kMaxDecimals;
}

int ValueDecimals(const std::vector<double>& values, const std::string& unit) {
  // Any unit that contains "dB" anywhere in its text gives 2.
  if (unit.find("dB") != std::string::npos) return 2;
  double largest = 0;
  for (double v : values)
    if (std::isfinite(v)) largest = std::max(largest, std::fabs(v));
  // With no finite non-zero value (an empty list, all zeros or all non-finite values), the result
  // falls back to 2.
  if (!(largest > 0)) return 2;
  const int digits = static_cast<int>(std::floor(std::log10(largest)));
  // Example: a largest value of 0.05 gives digits = -2 and 5 decimals; 250 gives 2 and 1 decimal;
  // 12000 gives 4, which clamps to 0.
  return std::clamp(3 - digits, 0, kMaxDecimals);
}

std::vector<ReportField> DatasetSettingFields(const CDatasetData& data, const AxisScale& frequencyUnit) {
  std::vector<ReportField> fields;
  const std::string unit = data.UnitKeyword();
  for (const DatasetSetting& s : data.Settings()) {
    const int id = s.TitleId();
    // These five settings are skipped even when present, whatever their values.
    if (id == title::kDatasetType || id == title::kStoreMode || id == title::kDate || id == title::kTime ||
        id == title::kComment)
      continue;
    std::string label = Caption(s.Info(), unit, frequencyUnit);
    if (!label.empty() && label.back() == ':') label.pop_back();
    fields.push_back({std::move(label), ValueOf(data, s, frequencyUnit)});
  }
  return fields;
}

}  // namespace zep
