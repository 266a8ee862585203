/*
 * Holds a fixed table as rows of cells appended in order. Cell answers any row or column outside
 * what was added with an empty, left-aligned, non-bold cell, so short rows read as blank.
 */
#include "dataset_view/PageTable.h"

namespace zep {

PageCell FixedPageTable::Cell(int row, int column) const {
  if (row < 0 || row >= RowCount() || column < 0) return {};
  const auto& cells = rows_[static_cast<std::size_t>(row)];
  return static_cast<std::size_t>(column) < cells.size() ? cells[static_cast<std::size_t>(column)] : PageCell{};
}

// Every cell of the new row shares the same alignment and weight.
void FixedPageTable::AddTexts(const std::vector<std::string>& texts, PageCell::Align align, bool bold) {
  std::vector<PageCell> cells;
  cells.reserve(texts.size());
  for (const auto& t : texts) cells.push_back(PageCell{t, align, bold});
  rows_.push_back(std::move(cells));
}

}  // namespace zep
