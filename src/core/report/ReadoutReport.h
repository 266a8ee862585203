#pragma once
// The printed read-out summary: the device, then one row per dataset of the first device.
#include <string>

#include "report/ReportWriter.h"

namespace zep {

class CDatasetTree;

// The device of the last connection, as the summary shows it.
struct ReadoutReportDevice {
  std::string deviceType;
  std::string serialNumber;
  std::string firmwareVersion;
  std::string calibrationDate;

  // From the identity record of the last connection (any type with the fields of DeviceInfo).
  template <class Info>
  static ReadoutReportDevice From(const Info& info) {
    return {info.deviceType, info.serialNumber, info.firmwareVersion, info.calibrationDateText};
  }
};

std::string ReadoutReportTitle();
// The body of the report, between Start and End.
void WriteReadoutReport(const CDatasetTree& store, const ReadoutReportDevice& device, ReportWriter& out);

}  // namespace zep
