#pragma once
// The texts of an exposure result that both front ends show: the table's rows as cells, the
// verdict and the notes that go with the figures (what was left out, what the figures assume).
#include "exposure/Exposure.h"

#include <string>
#include <vector>

namespace zep {

// "within the limit", "exceeds the limit", "inconclusive".
std::string VerdictText(Verdict verdict);
// "within", "exceeds", "inconclusive": the JSON word.
const char* VerdictWord(Verdict verdict);

// Column headings of the exposure table: name, lower, upper, field, limit, % of field limit,
// exposure %, margin.
std::vector<std::string> ExposureColumns();
constexpr int kExposureColumns = 8;

// Decimals that give a field (or limit) of `largest` four significant digits (at most 6).
int ExposureFieldDecimals(double largest);

// Decimals that show a frequency exactly in MHz (at most 6).
int MegahertzDecimals(double hz);

// The cells of one table line (unit "V/m" or "A/m" from the result's quantity); field and limit
// with the decimals given, or (-1) four significant digits of their own; the band's edges in MHz
// with `mhzDecimals`, or (-1) each in its own unit.
std::vector<std::string> ExposureCells(const ExposureResult& r, const std::string& name, double lower, double upper,
                                       double field, double limit, double quotient, int fieldDecimals = -1,
                                       int limitDecimals = -1, int mhzDecimals = -1);
// Every line of the table: the rows, Others (when there is one) and Total, each column in one unit
// (band edges in MHz) with one number of decimals; `largest` gets the index of the row with the
// highest quotient (none: -1).
std::vector<std::vector<std::string>> ExposureTable(const ExposureResult& r, int* largest = nullptr);

// One line per remark the result carries, in the order a reader needs them.
std::vector<std::string> ExposureNotes(const ExposureResult& r);

}  // namespace zep
