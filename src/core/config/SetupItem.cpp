/*
 * Implements the setup item: the property descriptors for its name, index, date and time, the
 * conversion of the stored date and time to an OleDate, and the two persistence paths. Serialize
 * writes and reads name, index, date, time and then the free text, in one fixed order shared by
 * storing and loading. The device record carries only name, date, time and text; the index exists
 * only in the binary stream and in the editor.
 */
#include "config/SetupItem.h"

#include "base/Encoding.h"
#include "config/BinaryStream.h"

namespace zep {
namespace {

// Upper end of the index range, so a setup index runs from 1 to 20.
constexpr int kMaxSetups = 20;
const CPropertyInfo kSetupName{.kind = PropertyKind::Text, .captionName = "config.Name", .maxLength = kSetupNameLength};
const CPropertyInfo kSetupIndex{.kind = PropertyKind::Integer, .captionName = "config.Index", .hasRange = true,
                                .range = CPropertyInfo::PackRange(1, kMaxSetups)};
const CPropertyInfo kSetupDate{.kind = PropertyKind::Date, .captionName = "config.Date"};
const CPropertyInfo kSetupTime{.kind = PropertyKind::Time, .captionName = "config.Time"};

}  // namespace

// The index starts at 1, the lowest value its range allows.
CSetupItem::CSetupItem() : CConfigItem(&kSetupName), index_(&kSetupIndex, 1), date_(&kSetupDate), time_(&kSetupTime) {}

OleDate CSetupItem::DateTime() const {
  // A name equal to "default", compared exactly, gives the invalid date whatever the date and time
  // fields hold.
  if (name_.Value() == "default") return OleDate::Invalid();
  DateTimeParts parts;
  // The date property keeps the year as an offset from 2000, so an offset of 24 becomes the year
  // 2024.
  parts.year = 2000 + date_.YearOffset();
  parts.month = date_.Month();
  parts.day = date_.Day();
  parts.hour = time_.Hour();
  parts.minute = time_.Minute();
  parts.second = time_.Second();
  return OleDate::FromParts(parts);
}

void CSetupItem::Serialize(BinaryStream& ar) {
  name_.Serialize(ar);
  index_.Serialize(ar);
  date_.Serialize(ar);
  time_.Serialize(ar);
  // The text comes last and is stored as UTF-16, then turned back into UTF-8 on loading; moving it
  // before the properties would misread every older stream.
  if (ar.IsStoring())
    ar.WriteWString(Utf8ToUtf16(text_));
  else
    text_ = ar.ReadWStringUtf8();
}

std::string CSetupItem::WriteDeviceRecord() const {
  // An empty name is written as a single space, so the first field of the record is never empty.
  std::string name = name_.Value().empty() ? std::string(" ") : name_.Value();
  return name + ',' + date_.ToText() + ',' + time_.ToText() + '\r' + text_;
}

bool CSetupItem::ReadDeviceRecord(const std::vector<std::string>& tokens) {
  // Exactly four tokens are needed: name, date, time, text. A field that fails returns false, but
  // the fields set before it keep their new values.
  if (tokens.size() != 4) return false;
  if (!name_.SetFromText(tokens[0]) || !date_.SetFromText(tokens[1]) || !time_.SetFromText(tokens[2])) return false;
  text_ = tokens[3];
  return true;
}

}  // namespace zep
