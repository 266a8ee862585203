#pragma once
// The exposure evaluation: a dataset's field values against the limits of a standard, per service,
// for the rest ("Others") and in total, as fractions of the limit (exposure quotients Q = (E/L)^2),
// with the engineer's corrections and a verdict. Pure functions on plain data.
#include "exposure/FieldUnit.h"
#include "exposure/Standard.h"

#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zep {

enum class ThresholdRule { None, Dataset, Value };
enum class Verdict { Within, Exceeds, Inconclusive };

struct ExposureOptions {
  ThresholdRule threshold = ThresholdRule::None;
  double thresholdValue = 0;                     // ThresholdRule::Value, in the dataset's unit
  std::map<std::string, double> extrapolationDb;  // by service name: to full traffic
  double uncertaintyDb = 0;                       // expanded (k = 2)
  int calibrationIntervalMonths = 24;
};

// A field and its exposure quotient (a fraction: 1 is the limit).
struct ExposureFigure {
  double field = 0;     // V/m or A/m
  double quotient = 0;
  std::size_t points = 0;  // spectrum points summed (SPEC)
};

struct ExposureRow {
  std::string name;
  double lower = 0, upper = 0;  // Hz
  double field = 0;             // with its extrapolation
  double limit = 0;             // the lowest within the band
  double quotient = 0;          // with its extrapolation
  double extrapolationDb = 0;
  double share = 0;             // UTAB: of the Value sum
  std::size_t points = 0;       // SPEC
};

struct ExposureResult {
  int typeCode = 0;
  bool evaluated = false;
  std::string reason;  // why not evaluated, the user's text
  FieldQuantity quantity = FieldQuantity::None;
  std::string standard;  // long name
  HReading hReading = HReading::AmperePerMetre;  // of the H table, when an H-field dataset used it

  std::vector<ExposureRow> rows;  // services (SPEC, TAB), cells (UTAB), the value at Fcent (LIST, VAL)
  std::optional<ExposureFigure> others;  // SPEC, TAB
  ExposureFigure total;                  // the figure the verdict is for
  std::optional<double> meterTotal;      // TAB: the meter's own Total as a field

  // SPEC
  double binCorrection = 1;
  bool underSampled = false;
  ThresholdRule threshold = ThresholdRule::None;
  double thresholdValue = 0;             // in the dataset's unit
  ExposureFigure leftOut;                // points the threshold rule left out
  ExposureFigure belowRange;             // points below the first row (quotient unused)

  // LIST, VAL, UTAB
  std::optional<ExposureFigure> highest;  // LIST/VAL: the highest Q; UTAB: the Max. Value sum
  std::optional<double> highestTime;      // s from the start (LIST, VAL)
  double duration = 0;                    // s (LIST, VAL)
  bool shortRecord = false;               // shorter than the 6 minutes standards average over
  bool pilotOnly = false;                 // UTAB with Extr. Pol OFF

  bool belowTenMhz = false;  // counted points below 10 MHz: thermal summation only
  std::vector<std::string> extrapolationUnused;  // names of --extrapolate without a service
  double uncertaintyDb = 0;
  Verdict verdict = Verdict::Inconclusive;
  bool calibrationExpired = false;
};

// -10 log10(Q) dB; huge for Q = 0.
double MarginDb(double quotient);
// "within the limit" when Q * 10^(U/10) <= 1, "exceeds" when Q * 10^(-U/10) > 1.
Verdict VerdictFor(double quotient, double uncertaintyDb);

// ---- the dataset types as plain data ----------------------------------------------------------

struct SpectrumInput {
  double fmin = 0, fmax = 0;  // Hz
  double resolution = 0;      // Hz between points, as the values page adds them up
  double rbw = 0;             // Hz
  std::string unit;
  std::optional<double> thresholdSetting;  // the dataset's "Threshold"
  std::span<const float> values;
};

struct BandInput {
  std::string name;
  double lower = 0, upper = 0;
  double value = 0;  // in the unit
};
struct BandsInput {  // TAB
  std::string unit;
  double fmin = 0, fmax = 0;
  std::vector<BandInput> bands;
  double others = 0, total = 0;
};

struct TimeSample {
  double time = 0;  // s
  double value = 0;
};
struct SeriesInput {  // LIST, VAL
  std::string unit;
  double fcent = 0;
  std::vector<TimeSample> samples;  // ascending time
  double interval = 0;              // s each sample holds for (LIST); 0: until the next sample
};

struct CellInput {
  std::string name;
  double value = 0, maxValue = 0;
};
struct CellsInput {  // UTAB
  std::string unit;
  double fcent = 0;
  std::vector<CellInput> cells;
  bool extrapolated = true;
};

ExposureResult EvaluateSpectrum(const SpectrumInput& in, const ExposureStandard& standard,
                                const ServiceList* services, const ExposureOptions& options);
ExposureResult EvaluateBands(const BandsInput& in, const ExposureStandard& standard, const ExposureOptions& options);
ExposureResult EvaluateSeries(const SeriesInput& in, const ExposureStandard& standard, const ExposureOptions& options);
ExposureResult EvaluateCells(const CellsInput& in, const ExposureStandard& standard, const ExposureOptions& options);

}  // namespace zep
