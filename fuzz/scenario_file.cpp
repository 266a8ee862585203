// The simulator's scenario file: any text is applied or refused with a message; a refused one
// leaves the scenario as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "sim/model/Profiles.h"
#include "sim/model/ScenarioFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  zep::sim::Scenario scenario;
  if (!zep::sim::BuildProfile("demo", scenario)) std::abort();
  const std::string serial = scenario.identity.serialNumber;
  const std::size_t datasets = scenario.datasets.size();
  std::string error;
  if (!zep::sim::ApplyScenarioText(text, scenario, error)) {
    if (error.empty() || scenario.identity.serialNumber != serial || scenario.datasets.size() != datasets) std::abort();
  }
  return 0;
}
