/*
 * Reads and writes the two stored exposure settings, checking ranges on both the read and the
 * write side. A stored value that is unreadable or out of range falls back to its default.
 * Per-service extrapolation factors live only in a process-wide map. ExposureOptionsFromSettings
 * gathers all three into one ExposureOptions.
 */
#include "exposure/ExposureSettings.h"

#include <charconv>
#include <cmath>

#include "app/NumberText.h"
#include "app/Settings.h"

namespace zep {

namespace {

constexpr char kSection[] = "Exposure";
constexpr char kUncertainty[] = "Measurement Uncertainty [dB]";
constexpr char kCalibration[] = "Calibration Interval [months]";
constexpr int kDefaultCalibrationMonths = 24;

// Function-local static: the map is created on first use and lasts for the process, never written
// to the settings.
std::map<std::string, double>& Extrapolations() {
  static std::map<std::string, double> factors;
  return factors;
}

}  // namespace

double MeasurementUncertaintyDb() {
  // Kept as text with a point, the same on every locale; anything else reads as the default.
  const std::string text = GetSettingText(kSection, kUncertainty);
  double db = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), db);
  // The end check rejects trailing text such as "1.5 dB"; !(db >= 0) also rejects NaN. Each
  // failure reads as 0.
  if (ec != std::errc() || end != text.data() + text.size() || !(db >= 0) || db > kMaxUncertaintyDb) return 0;
  return db;
}

bool SetMeasurementUncertaintyDb(double db) {
  if (!(db >= 0) || db > kMaxUncertaintyDb) return false;
  // Stored with two decimals, so 1.234 reads back as 1.23.
  return WriteSettingText(kSection, kUncertainty, FormatFixed(db, 2));
}

int CalibrationIntervalMonths() {
  const int months = GetSettingInt(kSection, kCalibration, kDefaultCalibrationMonths);
  // A stored 0 or 1201 reads as 24.
  return months >= 1 && months <= kMaxCalibrationMonths ? months : kDefaultCalibrationMonths;
}

bool SetCalibrationIntervalMonths(int months) {
  if (months < 1 || months > kMaxCalibrationMonths) return false;
  return WriteSettingInt(kSection, kCalibration, months);
}

const std::map<std::string, double>& SessionExtrapolationDb() { return Extrapolations(); }

void SetSessionExtrapolationDb(const std::string& service, double db) {
  // NaN or infinity clears the factor rather than storing it.
  if (db == 0 || !std::isfinite(db)) Extrapolations().erase(service);
  else Extrapolations()[service] = db;
}

ExposureOptions ExposureOptionsFromSettings() {
  ExposureOptions o;
  o.uncertaintyDb = MeasurementUncertaintyDb();
  o.calibrationIntervalMonths = CalibrationIntervalMonths();
  // A copy: later SetSessionExtrapolationDb calls do not change options already built.
  o.extrapolationDb = Extrapolations();
  return o;
}

}  // namespace zep
