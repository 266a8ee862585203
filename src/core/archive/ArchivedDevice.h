#pragma once
// The device of an archived dataset, as a report shows it.
#include <cstdint>

#include "archive/MeasurementArchive.h"
#include "link/DeviceInfo.h"

namespace zep {

// The type, serial number, id and firmware of the device that sent dataset `datasetId`, as its
// latest read-out recorded them; empty fields when the archive does not know them. The archive keeps
// no calibration date.
DeviceInfo ArchivedDevice(MeasurementArchive& archive, std::int64_t datasetId);

}  // namespace zep
