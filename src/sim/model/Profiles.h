#pragma once
// Built-in scenarios, selected with --profile.
#include <string>
#include <vector>

#include "Scenario.h"

namespace zep::sim {

struct ProfileInfo {
  const char* name;
  const char* description;
};

const std::vector<ProfileInfo>& Profiles();
// False for an unknown name.
bool BuildProfile(const std::string& name, Scenario& scenario);

// The demo device's stored configuration and datasets, for profiles and scenario files to start from.
void AddDemoConfiguration(Scenario& scenario);
std::vector<DatasetSpec> DemoDatasets();
// n datasets cycling through the five types and the store modes.
std::vector<DatasetSpec> ManyDatasets(int n);

}  // namespace zep::sim
