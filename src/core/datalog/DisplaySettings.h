#pragma once
// The display options every dataset header carries. Each entry either holds its own value or says that
// the value the dataset recorded applies (useRecorded); nothing edits them yet, so the recorded values
// always apply.
#include "datalog/DatasetSetting.h"

#include <map>

namespace zep {

class CDisplaySettings {
 public:
  struct Entry {
    DatasetSetting value;
    bool useRecorded = true;
  };

  // "Unit", "Column", "Extr. Pol" and "Extr. Pol Factor", each at index 0 / 0.0 with useRecorded set.
  CDisplaySettings();

  // The entry of an option (key: the title's string number); none for other keys.
  const Entry* Lookup(int key) const;
  Entry* Lookup(int key);

 private:
  std::map<int, Entry> entries_;
};

}  // namespace zep
