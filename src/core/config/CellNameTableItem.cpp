/*
 * Holds a single table of scrambling-code and cell-name rows and keeps it sorted by code after
 * every way rows can enter: the dialog path (CheckCode, then AddRow or ChangeRow), bulk
 * replacement through SetRows, loading through Serialize, a device record, or token import. Each
 * path ends in SortRows keyed on the code. The binary stream and the device record share one
 * layout: short name, long name, row count, then code and name for each row. The row-list
 * accessors know only table 0; any other table index gives empty results.
 */
#include "config/CellNameTableItem.h"

#include "app/Strings.h"
#include "config/BinaryStream.h"
#include "config/ConfigNumbers.h"
#include "config/ItemHelpers.h"

namespace zep {
namespace {

using namespace itemdetail;

// Upper bound of the code range. Both kCode's range and CheckCode use it, so valid codes run from
// 0 to 511 inclusive.
constexpr int kMaxScramblingCode = 511;

const CPropertyInfo kClnShort{.kind = PropertyKind::Text, .captionName = "config.ShortName", .maxLength = 15};
const CPropertyInfo kClnLong{.kind = PropertyKind::Text, .captionName = "config.LongName", .maxLength = kLongNameLength};
const CPropertyInfo kCode{.kind = PropertyKind::Integer, .captionName = "config.ScramblingCode", .hasRange = true,
                          .range = CPropertyInfo::PackRange(0, kMaxScramblingCode)};
const CPropertyInfo kCellName{.kind = PropertyKind::Text, .captionName = "config.CellName", .maxLength = 15};

// Sort key for SortRows, so rows are ordered by ascending scrambling code.
auto CodeKey = [](const CCellRow& r) { return r.code.Value(); };

}  // namespace

// The code is narrowed to std::int16_t, which holds the whole 0..511 range.
CCellRow::CCellRow(int c, std::string text) : code(&kCode, static_cast<std::int16_t>(c)), name(&kCellName, std::move(text)) {}

// A new table starts with localized default names from the string table.
CCellNameTableItem::CCellNameTableItem() : CTableItem(&kClnShort, &kClnLong) {
  name_.SetValue(LoadString("config.DefaultClnShort"));
  longName_.SetValue(LoadString("config.DefaultClnLong"));
}

// A bad table or row index gives an empty vector. The two pointers refer into rows_ and stay
// meaningful only until rows_ is next changed or re-sorted.
std::vector<const CProperty*> CCellNameTableItem::RowFields(int table, int row) const {
  if (table != 0 || row < 0 || static_cast<size_t>(row) >= rows_.size()) return {};
  const auto& r = rows_[static_cast<size_t>(row)];
  return {&r.code, &r.name};
}

std::vector<const CPropertyInfo*> CCellNameTableItem::RowFieldInfos(int table) const {
  if (table != 0) return {};
  return {&kCode, &kCellName};
}

std::string CCellNameTableItem::RowTableCaption(int table) const {
  return table == 0 ? LoadString("config.StatusCellNameTable") : std::string();
}

void CCellNameTableItem::DeleteRows(const std::vector<int>& rows, int table) {
  if (table == 0) EraseRows(rows_, rows);
}

// With a minimum of one row, an empty table fails. The status line carries the table caption, the
// item's long name, the current count and the minimum.
bool CCellNameTableItem::CheckMinRows(std::vector<StatusLine>& status) const {
  if (RowCount(0) >= GetMinRows()) return true;
  status.push_back({LoadString("config.StatusCellNameTable"), longName_.Value(), RowCount(0), GetMinRows()});
  return false;
}

// The range is checked before uniqueness. excludeIndex skips the row being edited, so saving a row
// with its own code passes, and -1 matches no row. Example: with codes 10 and 20, CheckCode(20, 1)
// passes, while CheckCode(20, -1) answers CodeExists.
RowCheck CCellNameTableItem::CheckCode(int code, int excludeIndex) const {
  if (code < 0 || code > kMaxScramblingCode) return Message("config.CodeRange");
  for (size_t i = 0; i < rows_.size(); ++i)
    if (static_cast<int>(i) != excludeIndex && rows_[i].code.Value() == code) return Message("config.CodeExists");
  return {};
}

// The row is appended and then sorted; SortRows is given the last index and answers where that row
// ended up. Example: with codes 5 and 30, adding 12 appends at index 2 and answers 1.
int CCellNameTableItem::AddRow(int code, std::string name) {
  rows_.emplace_back(code, std::move(name));
  return SortRows(rows_, CodeKey, static_cast<int>(rows_.size()) - 1);
}

// Answers -1 for an index outside the rows. The whole row is replaced without any range or
// duplicate check, so the caller runs CheckCode first.
int CCellNameTableItem::ChangeRow(int index, int code, std::string name) {
  if (index < 0 || static_cast<size_t>(index) >= rows_.size()) return -1;
  rows_[static_cast<size_t>(index)] = CCellRow(code, std::move(name));
  return SortRows(rows_, CodeKey, index);
}

void CCellNameTableItem::SetRows(std::vector<CCellRow> rows) {
  rows_ = std::move(rows);
  SortRows(rows_, CodeKey);
}

// When loading, the count is read as signed and rejected if it is negative or above GetMaxRows,
// before anything is allocated. The placeholder rows are then filled by the shared loop below.
void CCellNameTableItem::Serialize(BinaryStream& ar) {
  name_.Serialize(ar);
  longName_.Serialize(ar);
  if (ar.IsStoring()) {
    ar.WriteDword(static_cast<std::uint32_t>(rows_.size()));
  } else {
    auto n = static_cast<std::int32_t>(ar.ReadDword());
    if (n < 0 || n > GetMaxRows()) throw FileFormatError(FileFormatCause::BadIndex, "too many cells");
    rows_.assign(static_cast<size_t>(n), CCellRow());
  }
  for (auto& r : rows_) {
    r.code.Serialize(ar);
    r.name.Serialize(ar);
  }
  // A stored file need not be in code order, so loading re-sorts to keep the sorted-rows rule.
  if (ar.IsLoading()) SortRows(rows_, CodeKey);
}

// Example: one row with code 12 gives "short,long,1\r12,name\r".
std::string CCellNameTableItem::WriteDeviceRecord() const {
  std::string record = name_.ToText() + ',' + longName_.ToText() + ',' + std::to_string(rows_.size()) + '\r';
  for (const auto& r : rows_) record += r.code.ToText() + ',' + r.name.ToText() + '\r';
  return record;
}

// Expects the short name, the long name and the count, followed by exactly count pairs of tokens.
// Example: a count of 2 needs 7 tokens; any extra or missing token refuses the record.
bool CCellNameTableItem::ReadDeviceRecord(const std::vector<std::string>& tokens) {
  if (tokens.size() < 3) return false;
  if (!name_.SetFromText(tokens[0]) || !longName_.SetFromText(tokens[1])) return false;
  int n = 0;
  if (!ReadRowCount(tokens[2], GetMaxRows(), n)) return false;
  // The earlier size check guarantees at least 3 tokens, so this subtraction cannot wrap.
  if (tokens.size() - 3 != 2 * static_cast<size_t>(n)) return false;
  rows_.assign(static_cast<size_t>(n), CCellRow());
  size_t pos = 3;
  for (auto& r : rows_)
    if (!r.code.SetFromText(tokens[pos++]) || !r.name.SetFromText(tokens[pos++])) return false;
  SortRows(rows_, CodeKey);
  return true;
}

std::vector<std::string> CCellNameTableItem::GetImportColumns() const {
  return {LoadString("config.ScramblingCode"), LoadString("config.CellName")};
}

int CCellNameTableItem::ImportRows(const std::vector<std::string>& tokens, int table, ImportReport* report) {
  if (table != 0) return 0;
  // Each row takes 2 fields. Import stops once the table holds GetMaxRows rows, and a non-empty
  // RowCheck from the handler rejects only that row.
  return ImportTokenRows(
      tokens, 2, [this] { return RowCount(0) >= GetMaxRows(); },
      [this](const std::string* fields) -> RowCheck {
        // A field that is not an integer is reported with the same message as an out-of-range
        // code.
        auto code = ReadInteger(fields[0]);
        if (!code) return Message("config.CodeRange");
        // -1 checks against every existing row. Because each accepted row is appended immediately,
        // duplicates within one import are caught too.
        if (RowCheck e = CheckCode(*code, -1); !e.empty()) return e;
        // Longer names are cut, so every stored name fits the file and device limits.
        rows_.emplace_back(*code, CutToLength(fields[1], 15));
        SortRows(rows_, CodeKey);
        return {};
      },
      report);
}

}  // namespace zep
