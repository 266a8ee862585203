/*
 * Implements the standard item: two limit tables, E-field (0) and H-field (1), each holding rows
 * of frequency, value and steepness. Every path that adds or replaces rows (AddRow, ChangeRow,
 * SetRows, Serialize, ReadDeviceRecord, ImportRows) sorts the table by frequency afterwards, so
 * row order is always ascending frequency after any of these calls. The Check functions hold the
 * rules used on edit and import: legal frequency with no duplicate in the same table, value from 0
 * to kMaxValue, steepness within ±kMaxSteepness. Each table is limited to 1 to 10 rows, checked by
 * CheckMinRows and on loading.
 */
#include "config/StandardItem.h"

#include "app/Strings.h"
#include "config/BinaryStream.h"
#include "config/ItemHelpers.h"
#include "config/TableImport.h"

namespace zep {
namespace {

using namespace itemdetail;

const CPropertyInfo kStnShort{.kind = PropertyKind::Text, .captionName = "config.ShortName", .maxLength = 10};
const CPropertyInfo kStnLong{.kind = PropertyKind::Text, .captionName = "config.LongName", .maxLength = kLongNameLength};
const CPropertyInfo kFrequency{.kind = PropertyKind::Frequency, .captionName = "config.Frequency", .unit = "Hz"};
const CPropertyInfo kValue{.kind = PropertyKind::Real, .captionName = "config.Value", .decimals = 1, .unit = "V/m"};
const CPropertyInfo kSteepness{.kind = PropertyKind::Real, .captionName = "config.Steepness", .decimals = 0};

// Upper bounds used by CheckValue and CheckSteepness; the steepness range is symmetric around
// zero.
constexpr double kMaxValue = 9.99e11;
constexpr double kMaxSteepness = 999.0;

// Sort key for SortRows: rows order by frequency in Hz.
auto FrequencyKey = [](const CLimitRow& r) { return r.frequency.Value(); };

}  // namespace

// Value and steepness get their values through SetValue after construction, since their properties
// are built from the descriptor only.
CLimitRow::CLimitRow(double hz, double v, double s)
    : frequency(&kFrequency, hz), value(&kValue), steepness(&kSteepness) {
  value.SetValue(v);
  steepness.SetValue(s);
}

CStandardItem::CStandardItem() : CTableItem(&kStnShort, &kStnLong) {
  // A new standard takes its short and long names from the string table.
  name_.SetValue(LoadString("config.DefaultStnShort"));
  longName_.SetValue(LoadString("config.DefaultStnLong"));
}

int CStandardItem::RowCount(int table) const {
  // Any table other than 0 or 1 counts as empty.
  return table == 0 || table == 1 ? static_cast<int>(rows_[table].size()) : 0;
}

std::vector<const CProperty*> CStandardItem::RowFields(int table, int row) const {
  // An out-of-range table or row gives an empty field list rather than failing.
  if (table < 0 || table > 1 || row < 0 || static_cast<size_t>(row) >= rows_[table].size()) return {};
  const auto& r = rows_[table][static_cast<size_t>(row)];
  return {&r.frequency, &r.value, &r.steepness};
}

std::vector<const CPropertyInfo*> CStandardItem::RowFieldInfos(int table) const {
  if (table < 0 || table > 1) return {};
  return {&kFrequency, &kValue, &kSteepness};
}

std::string CStandardItem::RowTableCaption(int table) const {
  if (table == 0) return LoadString("config.EField");
  if (table == 1) return LoadString("config.HField");
  return {};
}

void CStandardItem::DeleteRows(const std::vector<int>& rows, int table) {
  // Other table numbers are ignored, so nothing is deleted.
  if (table == 0 || table == 1) EraseRows(rows_[table], rows);
}

bool CStandardItem::CheckMinRows(std::vector<StatusLine>& status) const {
  bool ok = true;
  // Status caption keys, indexed by table: E-field first, then H-field.
  static constexpr std::string_view kNames[2] = {"config.StatusStandardE", "config.StatusStandardH"};
  for (int t = 0; t < 2; ++t) {
    // Each table is checked on its own, so a standard with both tables empty adds two status
    // lines.
    if (RowCount(t) < GetMinRows()) {
      status.push_back({LoadString(kNames[t]), longName_.Value(), RowCount(t), GetMinRows()});
      ok = false;
    }
  }
  return ok;
}

RowCheck CStandardItem::CheckFrequency(int table, double hz, int excludeIndex) const {
  // The range check comes first, so an out-of-range frequency reports the range message even if it
  // also duplicates a row.
  if (!IsLegalFrequency(hz)) return Message("config.FrequencyRange");
  const auto& rows = Rows(table);
  // excludeIndex lets an edited row keep its own frequency; import passes -1, so every row is
  // compared.
  for (size_t i = 0; i < rows.size(); ++i)
    if (static_cast<int>(i) != excludeIndex && rows[i].frequency.Value() == hz) return Message("config.FrequencyExists");
  return {};
}

RowCheck CStandardItem::CheckValue(double v) {
  // Written as a negated range test so that NaN, for which both comparisons are false, is rejected
  // too.
  if (!(v >= 0 && v <= kMaxValue)) return Message("config.StnValueRange");
  return {};
}

RowCheck CStandardItem::CheckSteepness(double s) {
  // Same negated form as CheckValue, so NaN fails here as well.
  if (!(s >= -kMaxSteepness && s <= kMaxSteepness)) return Message("config.SteepnessRange");
  return {};
}

int CStandardItem::AddRow(int table, double hz, double value, double steepness) {
  auto& rows = RowsOf(table);
  rows.emplace_back(hz, value, steepness);
  // The new row is appended and SortRows reports where it ends up: with rows at 100 and 300 Hz,
  // adding 200 Hz appends at index 2 and returns 1.
  return SortRows(rows, FrequencyKey, static_cast<int>(rows.size()) - 1);
}

int CStandardItem::ChangeRow(int table, int index, double hz, double value, double steepness) {
  auto& rows = RowsOf(table);
  // An index outside the table changes nothing and answers -1.
  if (index < 0 || static_cast<size_t>(index) >= rows.size()) return -1;
  // The whole row is replaced and then resorted, since a new frequency can move it.
  rows[static_cast<size_t>(index)] = CLimitRow(hz, value, steepness);
  return SortRows(rows, FrequencyKey, index);
}

void CStandardItem::SetRows(int table, std::vector<CLimitRow> rows) {
  RowsOf(table) = std::move(rows);
  // Rows handed in whole are sorted too, so callers need not pass them in order.
  SortRows(RowsOf(table), FrequencyKey);
}

void CStandardItem::Serialize(BinaryStream& ar) {
  name_.Serialize(ar);
  longName_.Serialize(ar);
  // Each table is stored as its row count followed by its rows, E-field first, then H-field.
  for (auto& rows : rows_) {
    if (ar.IsStoring()) {
      ar.WriteDword(static_cast<std::uint32_t>(rows.size()));
    } else {
      // The count is read as signed, so a stored value above the signed 32-bit range becomes
      // negative and is rejected; above 10 rows also throws.
      auto n = static_cast<std::int32_t>(ar.ReadDword());
      if (n < 0 || n > GetMaxRows()) throw FileFormatError(FileFormatCause::BadIndex, "too many limit rows");
      rows.assign(static_cast<size_t>(n), CLimitRow());
    }
    for (auto& r : rows) {
      r.frequency.Serialize(ar);
      r.value.Serialize(ar);
      r.steepness.Serialize(ar);
    }
    // Loaded rows are sorted, so the table holds the ascending order whatever order the stream
    // had.
    if (ar.IsLoading()) SortRows(rows, FrequencyKey);
  }
}

// Record layout: short name, long name, E count, CR, one "frequency,value,steepness" line per E
// row, then the H count, CR and the H rows.
std::string CStandardItem::WriteDeviceRecord() const {
  std::string record = name_.ToText() + ',' + longName_.ToText() + ',';
  for (int t = 0; t < 2; ++t) {
    // The E-field count follows the names; the H-field count starts the line after the E rows.
    record += std::to_string(rows_[t].size());
    record += '\r';
    for (const auto& r : rows_[t]) record += r.frequency.ToText() + ',' + r.value.ToText() + ',' + r.steepness.ToText() + '\r';
  }
  return record;
}

bool CStandardItem::ReadDeviceRecord(const std::vector<std::string>& tokens) {
  // Tokens expected: short name, long name, then per table a count followed by three tokens per
  // row.
  if (tokens.size() < 2) return false;
  if (!name_.SetFromText(tokens[0]) || !longName_.SetFromText(tokens[1])) return false;
  size_t pos = 2;
  for (auto& rows : rows_) {
    int n = 0;
    // ReadRowCount caps the count at GetMaxRows, so a record with 11 rows in a table is rejected.
    if (pos >= tokens.size() || !ReadRowCount(tokens[pos++], GetMaxRows(), n)) return false;
    // All 3*n tokens must be present before the table is resized, so a short record fails before
    // any row of that table is parsed.
    if (tokens.size() - pos < 3 * static_cast<size_t>(n)) return false;
    rows.assign(static_cast<size_t>(n), CLimitRow());
    for (auto& r : rows) {
      if (!r.frequency.SetFromText(tokens[pos++]) || !r.value.SetFromText(tokens[pos++]) ||
          !r.steepness.SetFromText(tokens[pos++]))
        return false;
    }
    // Sorted per table, as on every other path that fills rows.
    SortRows(rows, FrequencyKey);
  }
  return true;
}

std::vector<std::string> CStandardItem::GetImportColumns() const {
  return {LoadString("config.Frequency"), LoadString("config.Value"), LoadString("config.Steepness")};
}

int CStandardItem::ImportRows(const std::vector<std::string>& tokens, int table, ImportReport* report) {
  // Import into any table other than 0 or 1 imports nothing.
  if (table != 0 && table != 1) return 0;
  return ImportTokenRows(
      tokens, 3, [this, table] { return RowCount(table) >= GetMaxRows(); },
      [this, table](const std::string* fields) -> RowCheck {
        // The frequency may carry Hz with a prefix, for example "100 MHz" becomes 1e8.
        auto hz = ParseImportNumber(fields[0], "Hz");
        if (!hz) return Message("config.FrequencyRange");
        // The row is not added yet, so -1 compares the frequency against every existing row.
        if (RowCheck e = CheckFrequency(table, *hz, -1); !e.empty()) return e;
        auto value = ParseImportNumber(fields[1], "V/m");
        if (!value) return Message("config.StnValueRange");
        if (RowCheck e = CheckValue(*value); !e.empty()) return e;
        // The steepness has no unit, so the whole token must be a plain number.
        auto steepness = ParseImportNumber(fields[2], "");
        if (!steepness) return Message("config.SteepnessRange");
        if (RowCheck e = CheckSteepness(*steepness); !e.empty()) return e;
        auto& rows = RowsOf(table);
        rows.emplace_back(*hz, *value, *steepness);
        // Sorting after each row means the duplicate check of the next imported row also sees the
        // rows imported before it.
        SortRows(rows, FrequencyKey);
        return {};
      },
      report);
}

}  // namespace zep
