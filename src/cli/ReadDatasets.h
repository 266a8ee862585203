#pragma once
// The read-out of `zep readout`, for other commands that work on the datasets of a device.
#include <string>

namespace zep {
class CDatasetTree;
struct DeviceInfo;
}  // namespace zep

namespace zep::cli {

struct DatasetSource {
  std::string port;  // empty: the stored settings and the search
  int baud = 0;      // 0: the stored setting
  std::string datasets = "all";
};

// Lists the device's datasets on stdout and reads the chosen ones into `store`; `device` gets the
// identity of the device. Answers an exit status (kExitFailure also for an incomplete read-out,
// whose datasets stay in the store).
int ReadDatasets(const DatasetSource& source, CDatasetTree& store, DeviceInfo& device);

}  // namespace zep::cli
