// Row import: any text, separator, row range and columns; the rows of every item stay within
// their maximum and in order.
#include <cstddef>
#include <cstdint>
#include <string>

#include "config/CableItem.h"
#include "config/CellNameTableItem.h"
#include "config/ServiceTableItem.h"
#include "config/StandardItem.h"
#include "config/TableImport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Four control bytes come first: item kind 0 to 4, separator, first row 0 to 7 and last row 0 to
  // 63; the rest is the text.
  if (size < 4) return 0;
  const int kind = data[0] % 5;
  const char separators[] = {',', ';', '\t', ' '};
  const char separator = separators[data[1] % 4];
  const int first = data[2] % 8;
  const int last = data[3] % 64;
  std::string_view text(reinterpret_cast<const char*>(data + 4), size - 4);

  auto created = zep::CreateConfigItem(kind);
  auto& item = static_cast<zep::CTableItem&>(*created);
  // Lines are capped at the item's row maximum before the preview is built.
  auto lines = zep::SplitImportText(text, static_cast<size_t>(item.GetMaxRows()));
  auto preview = zep::BuildImportPreview(lines, separator);
  auto columns = item.GetImportColumns();
  zep::ImportSelection selection;
  selection.firstRow = std::to_string(first);
  selection.lastRow = std::to_string(last);
  // Each column gets a choice from 1 to 4 taken from the control bytes; with data[0] = 5, column 0
  // gets (5 + 0) % 4 + 1 = 2.
  for (size_t i = 0; i < columns.size(); ++i) selection.columns.push_back(std::to_string(1 + (data[i % 4] + i) % 4));
  auto tokens = zep::CollectImportTokens(selection, preview, columns.size());
  for (int table = 0; table < item.RowTableCount(); ++table) {
    int added = item.ImportRows(tokens, table);
    // Even after importing twice into the same table, its rows must stay within the maximum.
    added += item.ImportRows(lines, table);  // the raw lines as tokens, too
    if (added < 0 || item.RowCount(table) > item.GetMaxRows()) __builtin_trap();
  }
  if (auto* cable = dynamic_cast<zep::CCableItem*>(&item)) {
    const auto& points = cable->Points();
    for (size_t i = 1; i < points.size(); ++i)
      if (!(points[i - 1].frequency.Value() < points[i].frequency.Value())) __builtin_trap();  // sorted, unique
  }
  // This runs only so the antenna's other import path meets the same tokens; its result is not
  // checked.
  if (auto* antenna = dynamic_cast<zep::CAntennaItem*>(&item)) antenna->ImportRowsAs(tokens, 1);
  return 0;
}
