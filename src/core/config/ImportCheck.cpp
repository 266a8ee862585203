/*
 * Predicts the outcome of a table import before anything is stored. CheckImport first checks the
 * selection, then collects its tokens and runs ImportRows on a cloned item. It reports the clone's
 * counts, and the real item is never touched. FirstChosenLine and IsLineChosen read the same row
 * range, so the preview marking and the refused-line number agree.
 */
#include "config/ImportCheck.h"

#include <algorithm>

#include "config/ConfigNumbers.h"

namespace zep {
namespace {

// The range as the validity rule reads it: both ends or none, in order.
std::pair<long long, long long> ChosenRange(const ImportSelection& selection) {
  auto first = ReadInteger(selection.firstRow);
  auto last = ReadInteger(selection.lastRow);
  if (!first || !last) return {0, 0};
  // Ends given in reverse order are swapped, so "9" to "3" becomes 3..9; when either end is
  // missing, the range is 0..0, which both callers treat as no range.
  return std::minmax<long long>(*first, *last);
}

}  // namespace

int FirstChosenLine(const ImportSelection& selection) {
  auto [first, last] = ChosenRange(selection);
  return first >= 1 ? static_cast<int>(first) : 0;
}

bool IsLineChosen(const ImportSelection& selection, int line) {
  auto [first, last] = ChosenRange(selection);
  return first >= 1 && line >= first && line <= last;
}

ImportCheck CheckImport(const CTableItem& item, int table, const ImportSelection& selection,
                        const ImportPreview& preview) {
  ImportCheck check;
  const size_t width = item.GetImportColumns().size();
  check.valid = IsImportSelectionValid(selection, preview, width);
  if (!check.valid || width == 0) return check;
  const std::vector<std::string> tokens = CollectImportTokens(selection, preview, width);
  // Integer division, so a trailing partial row would not count; the validity check is expected to
  // have refused that case already.
  check.chosenRows = static_cast<int>(tokens.size() / width);
  // The import runs on a clone so that the preview can count added and refused rows without
  // changing the user's table.
  std::unique_ptr<CConfigItem> copy = item.Clone();
  auto* trial = dynamic_cast<CTableItem*>(copy.get());
  if (!trial) return check;
  ImportReport report;
  check.addable = trial->ImportRows(tokens, table, &report);
  check.reachedMax = report.reachedMax;
  if (report.firstRefused >= 0) {
    check.firstRefusedLine = FirstChosenLine(selection) + report.firstRefused;
    check.reason = report.reason;
  }
  return check;
}

}  // namespace zep
