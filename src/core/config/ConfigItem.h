#pragma once
// Configuration items: the common base of the six item types and of the table items with rows.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/Property.h"

namespace zep {

class BinaryStream;

// The six tables of a configuration document; the number is used in files, transfers, tabs and
// clipboard formats.
enum class TableKind : int { Antennas = 0, Cables = 1, Standards = 2, ServiceTables = 3, CellNameTables = 4, Setups = 5 };
constexpr int kTableKindCount = 6;
constexpr TableKind kAllTableKinds[kTableKindCount] = {TableKind::Antennas,      TableKind::Cables,
                                                       TableKind::Standards,     TableKind::ServiceTables,
                                                       TableKind::CellNameTables, TableKind::Setups};
inline int ToInt(TableKind kind) { return static_cast<int>(kind); }
inline bool IsValidTableKind(int kind) { return kind >= 0 && kind < kTableKindCount; }
// "Antennas", "Cables", ... (the tab captions).
const std::string& TableCaption(TableKind kind);
// The registered clipboard format name of the table ("{BBADD54E-...}").
std::string_view ClipboardFormatName(TableKind kind);

constexpr double kMinFrequencyHz = 100000.0;
constexpr double kMaxFrequencyHz = 3000000000.0;
constexpr int kLongNameLength = 35;
constexpr int kSetupNameLength = 15;

// One line of the "Configuration Status Error" list: a row table with too few rows.
struct StatusLine {
  std::string tableType;  // "Antenna", "Standard (E-Field)", ...
  std::string tableName;  // the item's long name
  int rowCount = 0;
  int minimumRows = 0;
};

// Validation messages of the row rules are complete user texts; an empty text means valid.
using RowCheck = std::string;

// What an import did: rows added, and the first refused row with the rule it broke, so that a
// preview can tell the user before anything is stored (run it on a clone).
struct ImportReport {
  int added = 0;
  int firstRefused = -1;  // 0-based row of the token list
  RowCheck reason;
  bool reachedMax = false;  // rows were left over because the table was full
};

class CConfigItem {
 public:
  virtual ~CConfigItem() = default;
  CConfigItem& operator=(const CConfigItem&) = delete;

  virtual TableKind GetTableKind() const = 0;
  // A copy with every value and row; a clone is not tied to a device slot.
  virtual std::unique_ptr<CConfigItem> Clone() const = 0;
  // Fills the item from the tokens of a device record; false when the record is malformed (the
  // item may then hold part of the record).
  virtual bool ReadDeviceRecord(const std::vector<std::string>& tokens) = 0;
  // The file record (both directions); throws FileFormatError.
  virtual void Serialize(BinaryStream& ar) = 0;
  virtual std::string WriteDeviceRecord() const = 0;
  virtual void GetRowListLayout(bool& hasRowList, bool& hasSecondRowList) const = 0;

  // All properties in record order.
  virtual std::vector<CProperty*> Properties() = 0;
  std::vector<const CProperty*> Properties() const;
  // The properties the item editor's grid shows, in order.
  virtual std::vector<CProperty*> GridProperties() { return Properties(); }

  // Row tables (0 for setups, 2 for standards, 1 otherwise), their sizes and the fields of a row.
  virtual int RowTableCount() const { return 0; }
  virtual int RowCount(int /*table*/) const { return 0; }
  virtual std::vector<const CProperty*> RowFields(int /*table*/, int /*row*/) const { return {}; }
  // Descriptors of a row table's fields (column captions even when the table is empty).
  virtual std::vector<const CPropertyInfo*> RowFieldInfos(int /*table*/) const { return {}; }
  // Caption of a row table ("Calibration Points", "E-Field", ...).
  virtual std::string RowTableCaption(int /*table*/) const { return {}; }

  // Same class, equal properties and rows (the device slot does not count).
  virtual bool Equals(const CConfigItem& other) const;

  CTextProperty& Name() { return name_; }
  const CTextProperty& Name() const { return name_; }
  // The name that must be unique in its table: the long name, for setups the name.
  virtual CTextProperty& UniqueName() { return name_; }
  const CTextProperty& UniqueName() const { return const_cast<CConfigItem*>(this)->UniqueName(); }

 protected:
  explicit CConfigItem(const CPropertyInfo* nameInfo) : name_(nameInfo) {}
  CConfigItem(const CConfigItem&) = default;

  CTextProperty name_;
};

class CTableItem : public CConfigItem {
 public:
  CTextProperty& LongName() { return longName_; }
  const CTextProperty& LongName() const { return longName_; }
  CTextProperty& UniqueName() override { return longName_; }

  // 1-based slot on the device, 0 when the item has none.
  int deviceSlot = 0;

  virtual int GetMinRows() const = 0;
  virtual int GetMaxRows() const = 0;
  // Deletes the rows at the given indices of a row table (indices outside are ignored).
  virtual void DeleteRows(const std::vector<int>& rows, int table = 0) = 0;
  // Appends a line per row table with fewer than GetMinRows() rows; answers whether the item is
  // transferable.
  virtual bool CheckMinRows(std::vector<StatusLine>& status) const = 0;
  // Column captions of the import (for standards the same for both row tables).
  virtual std::vector<std::string> GetImportColumns() const = 0;
  // Appends the valid rows of a flat token list (a whole number of rows) to a row table; answers
  // the number of rows added. Invalid rows are skipped; `report` (optional) tells which and why.
  virtual int ImportRows(const std::vector<std::string>& tokens, int table = 0, ImportReport* report = nullptr) = 0;

 protected:
  CTableItem(const CPropertyInfo* shortInfo, const CPropertyInfo* longInfo) : CConfigItem(shortInfo), longName_(longInfo) {}
  CTableItem(const CTableItem& other) : CConfigItem(other), longName_(other.longName_) {}  // slot not copied

  CTextProperty longName_;
};

// A new item of the kind with the defaults of its type; null for an invalid kind.
std::unique_ptr<CConfigItem> CreateConfigItem(int kind);
inline std::unique_ptr<CConfigItem> CreateConfigItem(TableKind kind) { return CreateConfigItem(ToInt(kind)); }

// Frequency check shared by all row types.
bool IsLegalFrequency(double hz);

}  // namespace zep
