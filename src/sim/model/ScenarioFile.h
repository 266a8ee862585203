#pragma once
// Scenario files: JSON that changes a profile's device (see --help for the keys).
#include <string>

#include "Scenario.h"

namespace zep::sim {

// Applies the file on top of scenario. False with a message on a bad file.
bool ApplyScenarioFile(const std::string& path, Scenario& scenario, std::string& error);
// The same for text already read (tests, and the file reader).
bool ApplyScenarioText(const std::string& text, Scenario& scenario, std::string& error);

// The help text describing the keys.
const char* ScenarioFileHelp();

}  // namespace zep::sim
