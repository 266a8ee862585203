#pragma once
// The datasets stored on the simulated device: headers from the scenario, records generated on
// request in the layout generation of the device's firmware.
#include <string>
#include <vector>

#include "Firmware.h"
#include "Scenario.h"

namespace zep::sim {

class DatasetStore {
 public:
  DatasetStore(const Scenario& scenario, FirmwareVersion firmware);

  int count() const { return static_cast<int>(datasets_.size()); }
  // 1-based dataset number n; callers check the range.
  int SubCount(int n) const;
  std::string Info(int n) const;    // "DL_INFO?": sub,type,store,date,time,comment
  std::string DsInfo(int n) const;  // "DL_DS_INFO?": type,store,date,time
  std::string Comment(int n) const;
  // "DL_DATA?" reply for sub-dataset j (1-based).
  std::string Record(int n, int sub) const;

 private:
  const DatasetSpec& Spec(int n) const { return datasets_[static_cast<std::size_t>(n - 1)]; }
  std::vector<DatasetSpec> datasets_;
  Identity identity_;
  FirmwareVersion firmware_;
  FaultSchedule faults_;
};

}  // namespace zep::sim
