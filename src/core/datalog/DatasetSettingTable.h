#pragma once
// The setting section of a dataset record: which setting fields a record carries for which type and
// layout generation, in which order, and the default a newer field takes in an older record.
#include "datalog/DatasetSetting.h"

#include <array>

namespace zep {

// Type codes: the index i of "SPEC,TAB,LIST,VAL,UTAB" gives the code 2^i.
namespace dstype {
constexpr int kSpec = 1;
constexpr int kTab = 2;
constexpr int kList = 4;
constexpr int kVal = 8;
constexpr int kUtab = 16;
constexpr int kAll = 31;
}  // namespace dstype

// Record layout generation by firmware: 1.4.x gives 1, 1.5.0-1.5.6 gives 2, later 1.5 gives 3; else 0.
int DatasetVersion(int major, int minor, int patch);
constexpr int kNewestDatasetVersion = 3;

// Title string numbers the code refers to.
namespace title {
constexpr int kSub = 167;
constexpr int kDatasetType = 340;
constexpr int kStoreMode = 341;
constexpr int kDate = 342;
constexpr int kTime = 343;
constexpr int kFmin = 344;
constexpr int kComment = 348;
constexpr int kUnit = 379;
constexpr int kAverageFlag = 386;
constexpr int kOverdriveFlag = 387;
constexpr int kColumn = 394;
constexpr int kExtrPolFactor = 395;
constexpr int kExtrPol = 396;
constexpr int kFirmwareVersion = 404;
constexpr int kCableName = 405;
constexpr int kCableCalDate = 407;
constexpr int kAntennaName = 408;
constexpr int kAntennaCalDate = 410;
}  // namespace title

struct DatasetSettingRow {
  const SettingInfo* info;
  int typeMask;
  int firstGeneration;
  int endGeneration;        // 0: no end; else the field exists for generations below it only
  const char* defaultText;  // taken when the row's generation is above the record's
};

constexpr int kDatasetSettingRows = 49;
const std::array<DatasetSettingRow, kDatasetSettingRows>& DatasetSettingTable();

// Descriptors of the header fields and of the shared setting titles.
const SettingInfo& SubCountInfo();
const SettingInfo& SettingInfoByTitle(int titleId);  // titles of the table; aborts on others

// Unit keywords and their positions ("dBm" 0 ... "A" 13).
const std::vector<std::string>& UnitKeywords();
// Shown name of a unit keyword ("dBuV/m" -> "dBµV/m", "A" -> "mA"), from str::kUnitNames.
std::string UnitDisplayName(std::string_view keyword);

}  // namespace zep
