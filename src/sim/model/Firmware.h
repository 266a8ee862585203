#pragma once
// The firmware version the simulated device reports, and what it decides: which dataset commands
// exist and in which layout generation records are written.
#include <optional>
#include <string>
#include <string_view>

namespace zep::sim {

struct FirmwareVersion {
  int major = 1, minor = 5, build = 9;

  // "V1.5.9" (any leading letter) or "1.5.9".
  static std::optional<FirmwareVersion> Parse(std::string_view text);
  bool AtLeast(int ma, int mi, int bu = 0) const {
    if (major != ma) return major > ma;
    if (minor != mi) return minor > mi;
    return build >= bu;
  }
  // New-generation firmware: "DL_INFO?", sub-datasets, "MEAS_RUN?", "DEV_DIAG?", "SU_CHECK?".
  bool IsNewGeneration() const { return AtLeast(1, 5); }
  // Record layout: 1 for 1.4.x and older, 2 for 1.5.0-1.5.6, 3 from 1.5.7 on.
  int RecordGeneration() const { return !AtLeast(1, 5) ? 1 : (AtLeast(1, 5, 7) ? 3 : 2); }
  // 1.5.0 to 1.5.6 deliver UMTS history values as power density before extrapolation.
  bool DeliversUtabHistoryInPowerDensity() const { return major == 1 && minor == 5 && build <= 6; }
};

}  // namespace zep::sim
