/*
 * A service table: a named list of frequency bands, each with a lower and upper edge in Hz and a
 * short name. Rows are re-sorted by lower edge after an add, a change, a set, a load, a
 * device-record read and each imported row. CheckBand holds the rules a band is tested against:
 * legal edges, at least 4 kHz wide, no overlap with other rows. Rows travel as the binary file
 * record, as the comma-and-CR device record, and as imported token rows. GSM channel numbers map
 * to 200 kHz bands.
 */
#include "config/ServiceTableItem.h"

#include "app/Strings.h"
#include "config/BinaryStream.h"
#include "config/ItemHelpers.h"
#include "config/TableImport.h"

namespace zep {
namespace {

using namespace itemdetail;

// The short name is limited to 15 characters, the same limit as a row's service name.
const CPropertyInfo kSrvShort{.kind = PropertyKind::Text, .captionName = "config.ShortName", .maxLength = 15};
const CPropertyInfo kSrvLong{.kind = PropertyKind::Text, .captionName = "config.LongName", .maxLength = kLongNameLength};
const CPropertyInfo kLower{.kind = PropertyKind::Frequency, .captionName = "config.LowerFrequencyUnit", .captionArg = "Hz",
                           .unit = "Hz"};
const CPropertyInfo kUpper{.kind = PropertyKind::Frequency, .captionName = "config.UpperFrequencyUnit", .captionArg = "Hz",
                           .unit = "Hz"};
const CPropertyInfo kServiceName{.kind = PropertyKind::Text, .captionName = "config.ServiceName", .maxLength = 15};

// Bands narrower than 4 kHz are refused; exactly 4000 Hz passes.
constexpr double kMinBandwidthHz = 4000.0;

// Rows are ordered by lower edge only.
auto LowerKey = [](const CServiceRow& r) { return r.lower.Value(); };

}  // namespace

CServiceRow::CServiceRow(double lowerHz, double upperHz, std::string text)
    : lower(&kLower, lowerHz), upper(&kUpper, upperHz), name(&kServiceName, std::move(text)) {}

CServiceTableItem::CServiceTableItem() : CTableItem(&kSrvShort, &kSrvLong) {
  name_.SetValue(LoadString("config.DefaultSrvShort"));
  longName_.SetValue(LoadString("config.DefaultSrvLong"));
}

std::vector<const CProperty*> CServiceTableItem::RowFields(int table, int row) const {
  if (table != 0 || row < 0 || static_cast<size_t>(row) >= rows_.size()) return {};
  const auto& r = rows_[static_cast<size_t>(row)];
  return {&r.lower, &r.upper, &r.name};
}

std::vector<const CPropertyInfo*> CServiceTableItem::RowFieldInfos(int table) const {
  if (table != 0) return {};
  return {&kLower, &kUpper, &kServiceName};
}

std::string CServiceTableItem::RowTableCaption(int table) const {
  return table == 0 ? LoadString("config.StatusServiceTable") : std::string();
}

// Indices refer to the current sorted order; other table numbers are ignored.
void CServiceTableItem::DeleteRows(const std::vector<int>& rows, int table) {
  if (table == 0) EraseRows(rows_, rows);
}

bool CServiceTableItem::CheckMinRows(std::vector<StatusLine>& status) const {
  if (RowCount(0) >= GetMinRows()) return true;
  // The status line carries the caption, the long name, the actual count and the required minimum.
  status.push_back({LoadString("config.StatusServiceTable"), longName_.Value(), RowCount(0), GetMinRows()});
  return false;
}

// The edges are taken by reference, so reversed edges are swapped in the caller's variables: 960e6
// and 935e6 come back as 935e6 and 960e6.
RowCheck CServiceTableItem::CheckBand(double& lowerHz, double& upperHz, int excludeIndex) const {
  if (!IsLegalFrequency(lowerHz) || !IsLegalFrequency(upperHz)) return Message("config.FrequencyRange");
  if (upperHz < lowerHz) std::swap(lowerHz, upperHz);
  if (upperHz - lowerHz < kMinBandwidthHz) return Message("config.RangeTooSmall");
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (static_cast<int>(i) == excludeIndex) continue;
    // Strict comparisons, so bands that only touch (one upper edge equal to another's lower edge)
    // are allowed.
    if (rows_[i].lower.Value() < upperHz && rows_[i].upper.Value() > lowerHz) return Message("config.RangesOverlap");
  }
  return {};
}

std::optional<GsmBand> CServiceTableItem::GsmChannelBand(int channel) {
  double centre;
  // Channel 1 centres at 935.2 MHz with a 200 kHz step, so channel 124 is 959.8 MHz; channel 512
  // is 1805.2 MHz and 885 is 1879.8 MHz.
  if (channel >= 1 && channel <= 124)
    centre = 935.2e6 + 0.2e6 * (channel - 1);
  else if (channel >= 512 && channel <= 885)
    centre = 1805.2e6 + 0.2e6 * (channel - 512);
  else
    return std::nullopt;
  // The band spans 100 kHz either side of the centre, so channel 1 gives 935.1 to 935.3 MHz; the
  // channel number fills the string-table name pattern.
  return GsmBand{centre - 0.1e6, centre + 0.1e6, Substitute(LoadString("config.GsmChannelName"), {std::to_string(channel)})};
}

int CServiceTableItem::AddRow(double lowerHz, double upperHz, std::string name) {
  rows_.emplace_back(lowerHz, upperHz, std::move(name));
  // Answers the index SortRows gives for the appended row, so the caller learns where the new row
  // ended up.
  return SortRows(rows_, LowerKey, static_cast<int>(rows_.size()) - 1);
}

int CServiceTableItem::ChangeRow(int index, double lowerHz, double upperHz, std::string name) {
  // -1 for an index outside the table; the band itself is not checked here.
  if (index < 0 || static_cast<size_t>(index) >= rows_.size()) return -1;
  rows_[static_cast<size_t>(index)] = CServiceRow(lowerHz, upperHz, std::move(name));
  return SortRows(rows_, LowerKey, index);
}

void CServiceTableItem::SetRows(std::vector<CServiceRow> rows) {
  rows_ = std::move(rows);
  SortRows(rows_, LowerKey);
}

void CServiceTableItem::Serialize(BinaryStream& ar) {
  name_.Serialize(ar);
  longName_.Serialize(ar);
  if (ar.IsStoring()) {
    ar.WriteDword(static_cast<std::uint32_t>(rows_.size()));
  } else {
    auto n = static_cast<std::int32_t>(ar.ReadDword());
    // The count is read as signed, so a huge count turns negative and is refused, as is any count
    // above GetMaxRows, before rows are allocated.
    if (n < 0 || n > GetMaxRows()) throw FileFormatError(FileFormatCause::BadIndex, "too many service rows");
    // Rows are default-built first, and each field is then read into its slot in the same order it
    // was written.
    rows_.assign(static_cast<size_t>(n), CServiceRow());
  }
  for (auto& r : rows_) {
    r.lower.Serialize(ar);
    r.upper.Serialize(ar);
    r.name.Serialize(ar);
  }
  // Sorting after a load keeps the lower-edge order even when the file's rows are out of order.
  if (ar.IsLoading()) SortRows(rows_, LowerKey);
}

std::string CServiceTableItem::WriteDeviceRecord() const {
  // A header "short,long,count" ended by CR, then one "lower,upper,name" line ended by CR per row.
  std::string record = name_.ToText() + ',' + longName_.ToText() + ',' + std::to_string(rows_.size()) + '\r';
  for (const auto& r : rows_) record += r.lower.ToText() + ',' + r.upper.ToText() + ',' + r.name.ToText() + '\r';
  return record;
}

bool CServiceTableItem::ReadDeviceRecord(const std::vector<std::string>& tokens) {
  // The names are set before the count is checked, so a refused record can still leave them
  // changed.
  if (tokens.size() < 3) return false;
  if (!name_.SetFromText(tokens[0]) || !longName_.SetFromText(tokens[1])) return false;
  int n = 0;
  if (!ReadRowCount(tokens[2], GetMaxRows(), n)) return false;
  // Exactly three tokens per row must follow the header; any extra or missing token refuses the
  // record.
  if (tokens.size() - 3 != 3 * static_cast<size_t>(n)) return false;
  // rows_ is replaced before the rows are read, so a bad row token returns false with the old rows
  // already gone.
  rows_.assign(static_cast<size_t>(n), CServiceRow());
  size_t pos = 3;
  for (auto& r : rows_) {
    if (!r.lower.SetFromText(tokens[pos++]) || !r.upper.SetFromText(tokens[pos++]) || !r.name.SetFromText(tokens[pos++]))
      return false;
  }
  SortRows(rows_, LowerKey);
  return true;
}

std::vector<std::string> CServiceTableItem::GetImportColumns() const {
  return {LoadString("config.LowerFrequency"), LoadString("config.UpperFrequency"), LoadString("config.ImportName")};
}

int CServiceTableItem::ImportRows(const std::vector<std::string>& tokens, int table, ImportReport* report) {
  if (table != 0) return 0;
  // Each row takes three tokens; the first callback stops the import once the table is full.
  return ImportTokenRows(
      tokens, 3, [this] { return RowCount(0) >= GetMaxRows(); },
      [this](const std::string* fields) -> RowCheck {
        auto lower = ParseImportNumber(fields[0], "Hz");
        auto upper = ParseImportNumber(fields[1], "Hz");
        // A missing or unreadable number in either frequency refuses that row with the range
        // message.
        if (!lower || !upper) return Message("config.FrequencyRange");
        double lo = *lower, hi = *upper;
        if (RowCheck e = CheckBand(lo, hi, -1); !e.empty()) return e;
        // The name is cut to 15 characters instead of refused. Overlap is checked against rows
        // already imported, because each accepted row is added before the next is checked.
        rows_.emplace_back(lo, hi, CutToLength(fields[2], 15));
        // Sorting after each row keeps the table ordered for the next row's check.
        SortRows(rows_, LowerKey);
        return {};
      },
      report);
}

}  // namespace zep
