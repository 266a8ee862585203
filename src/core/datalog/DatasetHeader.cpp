/*
 * Parses a dataset's info reply from the device into type, store mode, date, time, comment and
 * sub-dataset count settings, and keeps one date/time and one selection flag per sub-dataset.
 * ParseInfo is meant to run once per header, and SetSubCount is the single place where the per-sub
 * vectors are sized and every selection is cleared. Display text and the date/time are built from
 * the parsed settings when asked, not stored.
 */
#include "datalog/DatasetHeader.h"

#include "app/DateText.h"
#include "app/Strings.h"
#include "datalog/DatasetSettingTable.h"
#include "datalog/DatasetType.h"
#include "datalog/ExportText.h"
#include "datalog/RecordFields.h"
#include "datalog/UserDates.h"

namespace zep {

CDatasetHeader::CDatasetHeader()
    : sub_(&SubCountInfo()),
      type_(&SettingInfoByTitle(title::kDatasetType)),
      storeMode_(&SettingInfoByTitle(title::kStoreMode)),
      date_(&SettingInfoByTitle(title::kDate)),
      time_(&SettingInfoByTitle(title::kTime)) {
  // Until a reply is parsed, the header counts as one sub-dataset.
  sub_.SetIndex(1);
}

bool CDatasetHeader::ParseInfo(std::string_view reply, bool newGeneration) {
  std::vector<std::string_view> f;
  SplitRecordFields(reply, f);
  // A six-field reply has the sub count first and the comment last; a four-field reply has
  // neither.
  if (f.size() != (newGeneration ? 6u : 4u)) return false;
  std::size_t k = 0;
  // Parses into copies, so a failed field leaves every member as it was.
  DatasetSetting sub = sub_, type = type_, mode = storeMode_, date = date_, time = time_;
  if (newGeneration) {
    if (!sub.SetFromText(f[k++])) return false;
  } else {
    sub.SetIndex(1);
  }
  if (!type.SetFromText(f[k++]) || !mode.SetFromText(f[k++]) || !date.SetFromText(f[k++]) ||
      !time.SetFromText(f[k++]))
    return false;
  // A header that has already been parsed keeps its sub-dataset vectors filled, so a second parse
  // is refused here.
  if (!subDateTimes.empty()) return false;
  sub_ = sub;
  type_ = type;
  storeMode_ = mode;
  date_ = date;
  time_ = time;
  if (newGeneration) {
    comment_.assign(f[k]);
    // For LIST types the first field held the list length, not a sub count, so the header goes
    // back to one sub-dataset.
    if (IsListLength()) sub_.SetIndex(1);
  }
  SetSubCount(sub_.Index());
  subDateTimes[0] = DateTime();
  return true;
}

void CDatasetHeader::SetSubCount(int n) {
  // A negative count is clamped to 0, which leaves both vectors empty.
  if (n < 0) n = 0;
  sub_.SetIndex(n);
  subDateTimes.resize(static_cast<std::size_t>(n));
  subSelected.assign(static_cast<std::size_t>(n), 0);
}

bool CDatasetHeader::IsListLength() const {
  const DatasetType* type = FindDatasetType(Type());
  return type && type->subFieldIsLength;
}

int CDatasetHeader::EntryCount() const {
  if (SubCount() > 1) return SubCount();
  // For example, a LIST header with one sub-dataset and listLength 20 gives 20; listLength stays
  // -1 until the data has been read.
  if (IsListLength()) return listLength;
  return 1;
}

const DatasetSetting& CDatasetHeader::Property(int titleId) const {
  switch (titleId) {
    case title::kDatasetType: return type_;
    case title::kStoreMode: return storeMode_;
    case title::kDate: return date_;
    case title::kTime: return time_;
    // Any other title id gives the sub-count setting.
    default: return sub_;
  }
}

OleDate DateTimeFrom(const DatasetSetting& date, const DatasetSetting& time) {
  DateTimeParts p;
  p.day = date.Part(0);
  p.month = date.Part(1);
  p.year = CalendarYear(date.Part(2));
  p.hour = time.Part(0);
  p.minute = time.Part(1);
  p.second = time.Part(2);
  return OleDate::FromParts(p);
}

std::string FormatDateTimeText(const OleDate& value) { return FormatUserDateTime(value); }

OleDate CDatasetHeader::DateTime() const { return DateTimeFrom(date_, time_); }

std::string CDatasetHeader::DateTimeText() const { return FormatDateTimeText(DateTime()); }

std::string CDatasetHeader::DisplayName() const {
  return TypeText() + ", " + StoreModeText() + ", " + DateTimeText();
}

bool CDatasetHeader::AllSelected() const {
  for (auto f : subSelected)
    if (f != 1) return false;
  return true;
}

bool CDatasetHeader::AnySelected() const {
  for (auto f : subSelected)
    if (f == 1) return true;
  return false;
}

void CDatasetHeader::SelectAll(bool flag) {
  for (auto& f : subSelected) f = flag ? 1 : 0;
}

bool CDatasetHeader::IsSubSelected(int index) const {
  return index >= 0 && static_cast<std::size_t>(index) < subSelected.size() &&
         subSelected[static_cast<std::size_t>(index)] == 1;
}

void CDatasetHeader::SetSubSelected(int index, bool flag) {
  if (index >= 0 && static_cast<std::size_t>(index) < subSelected.size())
    subSelected[static_cast<std::size_t>(index)] = flag ? 1 : 0;
}

}  // namespace zep
