/*
 * Bridges dataset records to the exposure evaluation: EvaluateDataset looks up the record's
 * DatasetType, casts the record to the data class its shape implies, copies values and settings
 * into the matching input struct and calls the evaluator for that shape. Settings are read by
 * title id through NumberOf, TextOf and DayOf, which fall back to 0, an empty string or a not-ok
 * Day when the setting is absent. A result that gets past the type lookup also receives the type
 * code and the calibration check, which compares the measurement date with the cable and antenna
 * calibration dates in calendar months.
 */
#include "exposure/DatasetExposure.h"

#include "app/Strings.h"
#include "app/TextHelpers.h"
#include "datalog/DatasetData.h"
#include "datalog/DatasetType.h"
#include "exposure/ExposureStrings.h"

#include <algorithm>

namespace zep {

namespace {

constexpr int kTitleFmax = 345;
constexpr int kTitleFcent = 312;
constexpr int kTitleRbw = 377;
constexpr int kTitleThreshold = 388;
constexpr int kTitleStandardName = 399;
constexpr int kTitleServiceTableName = 400;
constexpr int kExtrPolOn = 0;  // "ON,OFF"

// A missing setting reads as 0, so a record without the Fmax setting is evaluated with fmax 0.
double NumberOf(const CDatasetData& data, int titleId) {
  const DatasetSetting* s = data.Setting(titleId);
  return s ? s->Number() : 0.0;
}

std::string TextOf(const CDatasetData& data, int titleId) {
  const DatasetSetting* s = data.Setting(titleId);
  return s ? Trim(s->Text()) : std::string();
}

// Months since year 0 and the day, for comparing dates by calendar months.
struct Day {
  int months = 0, day = 0;
  bool ok = false;
};

// Only ranges are checked, so 31 February passes. 15 March 2024 becomes months 2024*12+2 = 24290,
// day 15.
Day DayOf(const CDatasetData& data, int titleId) {
  const DatasetSetting* s = data.Setting(titleId);
  if (!s) return {};
  const int d = s->Part(0), m = s->Part(1), y = CalendarYear(s->Part(2));
  if (d < 1 || d > 31 || m < 1 || m > 12) return {};
  return {y * 12 + (m - 1), d, true};
}

}  // namespace

std::string DatasetStandardName(const CDatasetData& data) { return TextOf(data, kTitleStandardName); }
std::string DatasetServiceTableName(const CDatasetData& data) { return TextOf(data, kTitleServiceTableName); }

// Either calibration date alone can expire the record. With months 12 and a measurement on 20 May
// 2024, a calibration on 10 May 2023 gives elapsed 12 and day 20 > 10, so expired; one on 25 May
// 2023 is not.
bool CalibrationExpired(const CDatasetData& data, int months) {
  const Day measured = DayOf(data, title::kDate);
  if (!measured.ok) return false;
  for (int titleId : {title::kCableCalDate, title::kAntennaCalDate}) {
    const Day cal = DayOf(data, titleId);
    if (!cal.ok) continue;
    const int elapsed = measured.months - cal.months;
    if (elapsed > months || (elapsed == months && measured.day > cal.day)) return true;
  }
  return false;
}

ExposureResult EvaluateDataset(const CDatasetData& data, const ExposureStandard& standard,
                               const ServiceList* services, const ExposureOptions& options) {
  ExposureResult r;
  const DatasetType* type = FindDatasetType(data.GetType());
  // For an unknown type only the reason is set: no type code and no calibration check.
  if (!type) {
    r.reason = LoadString(str::kExposureUnknownType);
    return r;
  }
  const std::string unit = data.UnitKeyword();
  switch (type->shape) {
    case ValueShape::Spectrum: {
      // Each cast relies on the shape entry matching the record's concrete data class.
      const auto& spec = static_cast<const CSpecData&>(data);
      SpectrumInput in;
      in.fmin = NumberOf(data, title::kFmin);
      in.fmax = NumberOf(data, kTitleFmax);
      in.resolution = spec.frequencyResolution;
      in.rbw = NumberOf(data, kTitleRbw);
      in.unit = unit;
      // Assigned only when the setting exists, so a record without one keeps the input's default
      // instead of 0.
      if (data.Setting(kTitleThreshold)) in.thresholdSetting = NumberOf(data, kTitleThreshold);
      in.values = spec.values;
      r = EvaluateSpectrum(in, standard, services, options);
      break;
    }
    case ValueShape::Bands: {
      const auto& tab = static_cast<const CTabData&>(data);
      BandsInput in;
      in.unit = unit;
      in.fmin = NumberOf(data, title::kFmin);
      in.fmax = NumberOf(data, kTitleFmax);
      for (const auto& row : tab.rows) in.bands.push_back({row.serviceName, row.lowerFrequency, row.upperFrequency, row.value});
      in.others = tab.othersValue;
      in.total = tab.totalValue;
      r = EvaluateBands(in, standard, options);
      break;
    }
    case ValueShape::Series: {
      const auto& list = static_cast<const CListData&>(data);
      SeriesInput in;
      in.unit = unit;
      in.fcent = NumberOf(data, kTitleFcent);
      in.interval = list.timeResolution;
      // Sample times are rebuilt from the resolution: 2 s gives 0, 2, 4 and so on.
      double t = 0;
      for (const auto& e : list.entries) {
        in.samples.push_back({t, e.value});
        t += list.timeResolution;
      }
      r = EvaluateSeries(in, standard, options);
      break;
    }
    case ValueShape::Single: {
      const auto& val = static_cast<const CValData&>(data);
      SeriesInput in;
      in.unit = unit;
      in.fcent = NumberOf(data, kTitleFcent);
      for (const auto& h : val.history) in.samples.push_back({h.time, h.value});
      // History may be unordered; the stable sort keeps samples with equal times in recorded
      // order. An empty history falls back to the current value at time 0.
      std::stable_sort(in.samples.begin(), in.samples.end(),
                       [](const TimeSample& a, const TimeSample& b) { return a.time < b.time; });
      if (in.samples.empty()) in.samples.push_back({0, val.value});
      r = EvaluateSeries(in, standard, options);
      break;
    }
    case ValueShape::Cells: {
      const auto& utab = static_cast<const CUtabData&>(data);
      CellsInput in;
      in.unit = unit;
      in.fcent = NumberOf(data, kTitleFcent);
      const DatasetSetting* extr = data.Setting(title::kExtrPol);
      in.extrapolated = extr && extr->Index() == kExtrPolOn;
      for (const auto& row : utab.rows) {
        std::string name = Trim(row.cellName);
        // A cell with a blank name is listed by its scrambling code.
        if (name.empty()) name = std::to_string(row.scramblingCode);
        in.cells.push_back({std::move(name), row.value, row.maxValue});
      }
      r = EvaluateCells(in, standard, options);
      break;
    }
  }
  r.typeCode = type->code;
  r.calibrationExpired = CalibrationExpired(data, options.calibrationIntervalMonths);
  return r;
}

}  // namespace zep
