/*
 * Maps each TableKind to its tab caption and clipboard format name, checks frequencies against the
 * shared range, creates an empty item from a kind number, and compares two items generically.
 * Equals works only through the virtual accessors: the table kind, then the properties in
 * Properties() order, then every row of every row table. A subclass that exposes its rows through
 * RowTableCount, RowCount and RowFields gets a full comparison without overriding it. The
 * itemdetail helpers read a bounded row count and fill the "%.2f" placeholders of loaded message
 * texts.
 */
#include "config/ConfigItem.h"

#include <charconv>

#include "app/NumberText.h"
#include "app/Strings.h"
#include "config/CableItem.h"
#include "config/CellNameTableItem.h"
#include "config/ConfigNumbers.h"
#include "config/ItemHelpers.h"
#include "config/ServiceTableItem.h"
#include "config/SetupItem.h"
#include "config/StandardItem.h"

namespace zep {

const std::string& TableCaption(TableKind kind) {
  static constexpr std::string_view kNames[kTableKindCount] = {
      "config.TabAntennas", "config.TabCables", "config.TabStandards",
      "config.TabServiceTables", "config.TabCellNameTables", "config.TabSetups"};
  // The array is indexed by the enum value, so its order must follow TableKind (Antennas 0 through
  // Setups 5).
  return LoadString(kNames[ToInt(kind)]);
}

std::string_view ClipboardFormatName(TableKind kind) {
  static constexpr std::string_view kNames[kTableKindCount] = {
      "{BBADD54E-93CC-49d7-9909-0317AEB3AE37}", "{A41FFD86-7FC6-4651-BF06-DC3EBB441DAE}",
      "{6BF13AB1-2E46-4c90-B218-1AA31ACBBD80}", "{D0469C30-1DF1-4e91-8572-280A1257BD56}",
      "{AE1FE380-6F6D-4f93-BD1A-5F3D08323C3F}", "{13350AE6-85B9-4a2c-90C5-DC15461B8D6B}"};
  return kNames[ToInt(kind)];
}

bool IsLegalFrequency(double hz) { return hz >= kMinFrequencyHz && hz <= kMaxFrequencyHz; }

std::vector<const CProperty*> CConfigItem::Properties() const {
  // Reuses the virtual non-const overload by casting away const, so subclasses override only that
  // one; the pointers are then converted to const.
  auto props = const_cast<CConfigItem*>(this)->Properties();
  return {props.begin(), props.end()};
}

bool CConfigItem::Equals(const CConfigItem& other) const {
  if (GetTableKind() != other.GetTableKind()) return false;
  auto a = Properties();
  auto b = other.Properties();
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!a[i]->Equals(*b[i])) return false;
  // Row counts are compared before any row is indexed, so RowFields is never asked for a row that
  // only one item has.
  if (RowTableCount() != other.RowTableCount()) return false;
  for (int t = 0; t < RowTableCount(); ++t) {
    if (RowCount(t) != other.RowCount(t)) return false;
    for (int r = 0; r < RowCount(t); ++r) {
      auto x = RowFields(t, r);
      auto y = other.RowFields(t, r);
      if (x.size() != y.size()) return false;
      for (size_t i = 0; i < x.size(); ++i)
        if (!x[i]->Equals(*y[i])) return false;
    }
  }
  return true;
}

// The numbers follow the TableKind values; for example 3 gives a service table, while 6 or -1
// gives null.
std::unique_ptr<CConfigItem> CreateConfigItem(int kind) {
  switch (kind) {
    case 0: return std::make_unique<CAntennaItem>();
    case 1: return std::make_unique<CCableItem>();
    case 2: return std::make_unique<CStandardItem>();
    case 3: return std::make_unique<CServiceTableItem>();
    case 4: return std::make_unique<CCellNameTableItem>();
    case 5: return std::make_unique<CSetupItem>();
    default: return nullptr;
  }
}

namespace itemdetail {

bool ReadRowCount(const std::string& token, int maxRows, int& count) {
  auto n = ReadInteger(token);
  // With maxRows 200, "200" is accepted but "201", "-1" and non-numeric text are refused; count is
  // left untouched on failure.
  if (!n || *n < 0 || *n > maxRows) return false;
  count = *n;
  return true;
}

std::string Message(std::string_view name) { return LoadString(name); }

// Each value replaces the next "%.2f" through FormatFixed(v, 2); values left over when no
// placeholder remains are ignored, and placeholders left over stay in the text.
std::string FormatFixedMessage(std::string_view name, std::initializer_list<double> values) {
  std::string text = LoadString(name);
  for (double v : values) {
    size_t pos = text.find("%.2f");
    if (pos == std::string::npos) break;
    text.replace(pos, 4, FormatFixed(v, 2));
  }
  return text;
}

}  // namespace itemdetail
}  // namespace zep
