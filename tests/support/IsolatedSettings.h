#pragma once
// The one way a test keeps its settings to itself: the user settings, the machine settings and the
// measurement archive all point into one folder, laid out as
//
//   <folder>/config         user settings (ZEPTOOLS_CONFIG_HOME)
//   <folder>/machine.conf   machine settings (ZEPTOOLS_MACHINE_CONFIG)
//   <folder>/data           data folder: archive, report logo (XDG_DATA_HOME)
//
// for as long as the object lives; what was set before comes back afterwards. A child process
// (zep, zeptools) started with PointAt(folder) reads and writes the same files.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/TempDir.h"

namespace zep::test {

class IsolatedSettings {
 public:
  // A fresh scratch folder, removed afterwards.
  IsolatedSettings();
  // The layout inside `folder`, which stays (to prepare what a child process will read).
  explicit IsolatedSettings(const std::string& folder);
  ~IsolatedSettings();
  IsolatedSettings(const IsolatedSettings&) = delete;
  IsolatedSettings& operator=(const IsolatedSettings&) = delete;

  const std::string& Dir() const { return dir_; }
  std::string File(const std::string& name) const { return dir_ + "/" + name; }
  std::string ConfigHome() const { return File("config"); }
  std::string MachineFile() const { return File("machine.conf"); }
  std::string DataHome() const { return File("data"); }

  // Points this process at the layout in `folder` for good (a child before it runs the program).
  static void PointAt(const std::string& folder);

 private:
  void Enter(const std::string& folder);

  std::optional<TempDir> scratch_;
  std::string dir_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace zep::test
