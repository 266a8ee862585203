#pragma once
// What a stored dataset is: type, store mode, date, time, comment and sub-dataset count, as the device
// lists it before any record is read, plus the selection flags of its sub-datasets.
#include "base/OleDate.h"
#include "datalog/DatasetSetting.h"
#include "datalog/DisplaySettings.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zep {

class CDatasetHeader {
 public:
  CDatasetHeader();

  // A "DL_INFO?" reply (six fields, newGeneration) or a "DL_DS_INFO?" reply (four fields).
  // A header is parsed once; false on any failure.
  bool ParseInfo(std::string_view reply, bool newGeneration);

  int SubCount() const { return sub_.Index(); }
  // Resizes the sub-dataset date/times and selections and clears every selection.
  void SetSubCount(int n);
  // "Num": the sub-dataset count above 1, else the list length of a LIST dataset, else 1.
  int EntryCount() const;
  // The sub count field holds the number of list entries (LIST).
  bool IsListLength() const;

  int Type() const { return 1 << type_.Index(); }
  const std::string& TypeText() const { return type_.Keyword(); }
  const std::string& StoreModeText() const { return storeMode_.Keyword(); }
  OleDate DateTime() const;
  std::string DateTimeText() const;
  // "type, store mode, date time".
  std::string DisplayName() const;

  const std::string& Comment() const { return comment_; }
  void SetComment(std::string comment) { comment_ = std::move(comment); }

  const DatasetSetting& Property(int titleId) const;

  bool AllSelected() const;
  bool AnySelected() const;
  void SelectAll(bool flag);
  bool IsSubSelected(int index) const;  // 0-based
  void SetSubSelected(int index, bool flag);

  CDisplaySettings& DisplaySettings() { return display_; }
  const CDisplaySettings& DisplaySettings() const { return display_; }

  std::int32_t copyNumber = -1;
  std::int32_t listLength = -1;
  std::vector<OleDate> subDateTimes;
  std::vector<std::uint8_t> subSelected;

 private:
  DatasetSetting sub_, type_, storeMode_, date_, time_;
  std::string comment_;
  CDisplaySettings display_;
};

// Date and time of a date and a time setting (year offsets below 2000 count from 2000).
OleDate DateTimeFrom(const DatasetSetting& date, const DatasetSetting& time);
// The date/time text the user reads: the chosen date format (UserDates.h), strings 725 and 726 by default.
std::string FormatDateTimeText(const OleDate& value);

}  // namespace zep
