#pragma once
// The texts of the row dialogs: what an edit shows for a stored row, and the checks of typed input in
// the dialogs' order, all on the items' own rules so that a dialog, an import and a JSON file agree.
#include <string>
#include <string_view>

#include "config/CableItem.h"
#include "config/CellNameTableItem.h"
#include "config/ServiceTableItem.h"
#include "config/StandardItem.h"

namespace zep {

// Frequency units of the dialogs' unit lists: 0 "kHz", 1 "MHz", 2 "GHz".
constexpr int kFrequencyUnitCount = 3;
std::string_view FrequencyUnitName(int unit);
double FrequencyUnitFactor(int unit);
// The unit a stored frequency is shown in: by magnitude.
int FrequencyUnitFor(double hz);
// The number shown for a stored frequency in its unit ("935.2", "100"). More decimals than the
// compact form when that form would change the value, so Edit never moves an untouched frequency.
std::string FrequencyEditText(double hz);

// Field-strength units of the standard dialog: 0 "nV/m" ... 6 "GV/m".
constexpr int kFieldUnitCount = 7;
std::string_view FieldUnitName(int unit);
double FieldUnitFactor(int unit);
// The unit a stored limit value is shown in: by magnitude.
int FieldUnitFor(double voltsPerMetre);
// The number and unit shown for a stored limit value (0.000005 V/m: "5" in "µV/m").
struct FieldEdit {
  std::string text;
  int unit = 0;
};
FieldEdit FieldEditText(double voltsPerMetre);
// "%f" without trailing zeros.
std::string SteepnessEditText(double steepness);
// "%.2f".
std::string FactorEditText(double factor);

// A frequency typed with its unit; the range message when it is not a number or out of range.
RowCheck ReadFrequencyInput(std::string_view text, int unit, double& hz);

// The checks of each dialog, in its order; the first broken rule's message, or empty with the
// values to store. `excludeRow` is the row being edited (-1 for a new row).
struct FrequencyInput {
  std::string text;
  int unit = 0;
};
RowCheck CheckCablePointInput(const CCableItem& cable, const FrequencyInput& frequency, std::string_view factor,
                              int excludeRow, double& hz, double& storedFactor);
RowCheck CheckAntennaPointInput(const CAntennaItem& antenna, const FrequencyInput& frequency, std::string_view value,
                                bool gainForm, int excludeRow, double& hz, double& storedFactor);
struct LimitRowValues {
  double hz = 0, value = 0, steepness = 0;
};
RowCheck CheckLimitRowInput(const CStandardItem& standard, int table, const FrequencyInput& frequency,
                            std::string_view value, int valueUnit, std::string_view steepness, int excludeRow,
                            LimitRowValues& out);
// Both frequencies; the band comes back ordered.
RowCheck CheckServiceRowInput(const CServiceTableItem& table, const FrequencyInput& lower, const FrequencyInput& upper,
                              int excludeRow, double& lowerHz, double& upperHz);
RowCheck CheckGsmChannelInput(std::string_view channel, GsmBand& band);
RowCheck CheckCellRowInput(const CCellNameTableItem& table, std::string_view code, int excludeRow, int& storedCode);

// The value shown after switching the antenna input form: `text` read as a number in the old form
// and converted at the frequency ("%.2f"); nothing when the text is not a number.
std::string ConvertAntennaValueText(const CAntennaItem& antenna, double hz, std::string_view text);

}  // namespace zep
