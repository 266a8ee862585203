#pragma once
// A dataset record evaluated against a standard: its values taken out as the plain inputs of the
// evaluation by the shape its DatasetType entry gives, and the calibration check.
#include "exposure/Exposure.h"

namespace zep {

class CDatasetData;

// The evaluation of one (sub-)dataset; `services` may be null (every point counts as Others).
ExposureResult EvaluateDataset(const CDatasetData& data, const ExposureStandard& standard,
                               const ServiceList* services, const ExposureOptions& options);

// True when the cable's or the antenna's calibration date lies more than `months` months before
// the measurement date; dates that are missing or not real never count.
bool CalibrationExpired(const CDatasetData& data, int months);

// The "Standard Name" and "Service Table Name" the dataset names; empty when it names none.
std::string DatasetStandardName(const CDatasetData& data);
std::string DatasetServiceTableName(const CDatasetData& data);

}  // namespace zep
