#pragma once
// zep-sim's command line: each option writes straight into the settings below. The scenario is the
// profile, then the scenario file, then the scenario options, because CLI11 runs option callbacks
// in the order the options are defined (--profile and --scenario first), and only for options given.
#include <CLI/CLI.hpp>
#include <stdexcept>
#include <string>

#include "model/DeviceKind.h"
#include "model/Scenario.h"

namespace zep::sim {

struct SimSettings {
  Scenario scenario;
  DeviceOptions device;
  bool baudPacing = false;
  int lineBaud = 0;  // with pacing: the line's own rate (0: the device's rate)
  bool noStdinWatch = false;
  std::string linkPath;
  std::string logPath;
};

// A profile, scenario file or fault option that cannot be used; the message names it.
class StartError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// settings.scenario must hold the default profile already.
void AddSimOptions(CLI::App& app, SimSettings& settings);

}  // namespace zep::sim
