#include "datalog/DatasetSelectionModel.h"

#include "app/Strings.h"
#include "datalog/DatasetHeader.h"

#include <algorithm>

namespace zep {

void DatasetSelectionModel::SetRows(std::vector<CDatasetHeader*> rows) {
  rows_ = std::move(rows);
  Changed();
}

std::string DatasetSelectionModel::ColumnTitle(int column) { return LoadString(166 + column); }

std::string DatasetSelectionModel::Text(std::size_t row, int column) const {
  const CDatasetHeader& h = *rows_[row];
  switch (column) {
    case kIndex: return std::to_string(row + 1);
    case kSub: return std::to_string(h.SubCount());
    case kType: return h.TypeText();
    case kStore: return h.StoreModeText();
    case kDateTime: return h.DateTimeText();
    case kComment: return h.Comment();
    default: return {};
  }
}

OleDate DatasetSelectionModel::SortTime(std::size_t row) const { return rows_[row]->DateTime(); }

DatasetSelectionModel::Check DatasetSelectionModel::CheckState(std::size_t row) const {
  const CDatasetHeader& h = *rows_[row];
  if (h.SubCount() > 0 && h.AllSelected()) return Check::Checked;
  return h.AnySelected() ? Check::Indeterminate : Check::Unchecked;
}

void DatasetSelectionModel::SetChecked(std::size_t row, bool checked) {
  rows_[row]->SelectAll(checked);
  Changed();
}

void DatasetSelectionModel::SelectAll() {
  for (auto* h : rows_) h->SelectAll(true);
  Changed();
}

void DatasetSelectionModel::AllSelected(const std::vector<std::size_t>& highlighted) {
  for (std::size_t i = 0; i < rows_.size(); ++i)
    rows_[i]->SelectAll(std::find(highlighted.begin(), highlighted.end(), i) != highlighted.end());
  Changed();
}

void DatasetSelectionModel::InvertSelection() {
  for (std::size_t i = 0; i < rows_.size(); ++i) rows_[i]->SelectAll(CheckState(i) != Check::Checked);
  Changed();
}

bool DatasetSelectionModel::AnySelected() const {
  return std::any_of(rows_.begin(), rows_.end(), [](const CDatasetHeader* h) { return h->AnySelected(); });
}

void DatasetSelectionModel::Disable() {
  enabled_ = false;
  Changed();
}

}  // namespace zep
