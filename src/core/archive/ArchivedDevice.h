#pragma once
// The device of an archived dataset, as a report shows it.
#include <cstdint>

#include "archive/MeasurementArchive.h"

namespace zep {

// The serial number, type and firmware of the device that sent dataset `datasetId`, as its latest
// read-out recorded them; empty fields when the archive does not know them.
ArchiveReadout ArchivedDevice(MeasurementArchive& archive, std::int64_t datasetId);

}  // namespace zep
