/*
 * Builds a fixed map of four display options once; entries are never added or removed afterwards.
 */
#include "datalog/DisplaySettings.h"

#include "datalog/DatasetSettingTable.h"

namespace zep {

CDisplaySettings::CDisplaySettings() {
  // Only titles from the setting table may appear here, since SettingInfoByTitle aborts on any
  // other.
  for (int key : {title::kUnit, title::kColumn, title::kExtrPol, title::kExtrPolFactor})
    entries_.emplace(key, Entry{DatasetSetting(&SettingInfoByTitle(key)), true});
}

const CDisplaySettings::Entry* CDisplaySettings::Lookup(int key) const {
  auto it = entries_.find(key);
  // The pointer points into the map and stays valid as long as this object lives.
  return it == entries_.end() ? nullptr : &it->second;
}

CDisplaySettings::Entry* CDisplaySettings::Lookup(int key) {
  auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace zep
