#pragma once
// Numbers as the measurement report prints them: one unit per quantity within a section (the
// frequencies of a spectrum in the unit of its axis, else in MHz), the same decimals down a
// column, and each dataset setting as its kind says.
#include <string>
#include <vector>

#include "dataset_view/PlotData.h"
#include "report/ReportWriter.h"

namespace zep {

class CDatasetData;
class DatasetSetting;

// "-" for a value that is not finite.
std::string ReportFixed(double value, int decimals);
// Decimals that show `hertz` in the unit `scale` (MHz: divisor 1e6), as many as the value needs
// (6 at most); in MHz and GHz 3 at least.
int FrequencyDecimals(double hertz, const AxisScale& scale);
inline const AxisScale kMegahertz{1e6, "MHz"};
// Decimals for a column of measured values in `unit`: 2 for levels in dB, else four significant
// digits of the largest value (a field of 0.05 V/m must not read 0.00), at most 6.
int ValueDecimals(const std::vector<double>& values, const std::string& unit);

// The settings of a record for a section's header, as label and value: reals with their decimals
// and unit, frequencies (and bandwidths) in `frequencyUnit`, choices by their shown text, dates
// and times in the user's form. The settings the section names itself (type, store mode, date,
// time, comment) are left out.
std::vector<ReportField> DatasetSettingFields(const CDatasetData& data, const AxisScale& frequencyUnit);

}  // namespace zep
