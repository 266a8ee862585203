#pragma once
// Writes one dataset record ("DL_DATA?" reply) as the instrument does: the setting fields that the
// record's type and layout generation carry, then the measured values of that type.
#include <string>

#include "Scenario.h"

namespace zep::sim {

struct RecordContext {
  int dataset = 1;     // 1-based position on the device
  int sub = 1;         // 1-based sub-dataset
  int generation = 3;  // 1, 2 or 3
  bool utabHistoryAsPowerDensity = false;  // firmware 1.5.0 to 1.5.6
  Identity identity;
};

std::string BuildDatasetRecord(const DatasetSpec& spec, const RecordContext& context);

// Date and time of sub-dataset sub: the dataset's own for the first, later ones follow at the
// store interval. Texts "DD.MM.YY" and "HH:MM:SS".
void SubDatasetDateTime(const DatasetSpec& spec, int sub, std::string& date, std::string& time);

// Type keywords and their record codes.
int DatasetTypeCode(const std::string& type);  // 1, 2, 4, 8, 16; 0 unknown

}  // namespace zep::sim
