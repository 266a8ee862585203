/*
 * Points three settings variables into one folder for the object's lifetime, saving their earlier
 * values first and restoring them, or unsetting those that were unset, in the destructor.
 */
#include "support/IsolatedSettings.h"

#include <stdlib.h>

#include <stdexcept>

namespace zep::test {
namespace {

constexpr const char* kVariables[] = {"ZEPTOOLS_CONFIG_HOME", "ZEPTOOLS_MACHINE_CONFIG", "XDG_DATA_HOME"};

}  // namespace

// scratch_ is built before Enter runs, so its path already exists to point at.
IsolatedSettings::IsolatedSettings() : scratch_(std::in_place, "zep-settings-") { Enter(scratch_->path()); }

IsolatedSettings::IsolatedSettings(const std::string& folder) { Enter(folder); }

void IsolatedSettings::Enter(const std::string& folder) {
  // Without a folder the settings would land at the root of the file system.
  if (folder.empty()) throw std::runtime_error("no folder for the test's settings");
  dir_ = folder;
  for (const char* name : kVariables) {
    const char* value = ::getenv(name);
    // An unset variable is saved as nullopt, so the destructor unsets it rather than setting it
    // empty.
    saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
  }
  PointAt(dir_);
}

IsolatedSettings::~IsolatedSettings() {
  for (const auto& [name, value] : saved_) {
    if (value)
      ::setenv(name.c_str(), value->c_str(), 1);
    else
      ::unsetenv(name.c_str());
  }
}

void IsolatedSettings::PointAt(const std::string& folder) {
  ::setenv("ZEPTOOLS_CONFIG_HOME", (folder + "/config").c_str(), 1);
  ::setenv("ZEPTOOLS_MACHINE_CONFIG", (folder + "/machine.conf").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
}

}  // namespace zep::test
