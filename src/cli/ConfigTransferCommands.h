#pragma once
// The configuration read shared by zep config pull, push (its backup) and diff.
#include <string>

#include "DeviceRunner.h"
#include "config/ConfigDoc.h"

namespace zep::cli {

// Reads the whole configuration of the meter into an empty configuration; false (with the message
// shown) when the read did not run to its end.
bool ReadMeterConfiguration(const DeviceOptions& device, CAbstractConfigDoc& doc, std::string& serialNumber);

}  // namespace zep::cli
