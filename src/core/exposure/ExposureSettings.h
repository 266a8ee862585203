#pragma once
// The evaluation's settings: "Measurement Uncertainty [dB]" (expanded, k = 2; default 0) and
// "Calibration Interval [months]" (default 24), which the window edits and zep exposure and the
// report read; and the extrapolation factors per service the window keeps for its session.
#include <map>
#include <string>

#include "exposure/Exposure.h"

namespace zep {

inline constexpr double kMaxUncertaintyDb = 60;
inline constexpr int kMaxCalibrationMonths = 1200;
inline constexpr double kMaxExtrapolationDb = 60;

double MeasurementUncertaintyDb();
bool SetMeasurementUncertaintyDb(double db);
int CalibrationIntervalMonths();
bool SetCalibrationIntervalMonths(int months);

// By service name, in dB; not stored: a factor holds for the measurements at hand.
const std::map<std::string, double>& SessionExtrapolationDb();
// 0 removes the service's factor.
void SetSessionExtrapolationDb(const std::string& service, double db);

// The stored uncertainty and calibration interval with the session's extrapolation factors.
ExposureOptions ExposureOptionsFromSettings();

}  // namespace zep
