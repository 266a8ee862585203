/*
 * Adapts a list of borrowed dataset header pointers to grid rows. Cell texts and sort times are
 * read from the headers on demand, and every check box action writes straight through to the
 * header's sub-dataset selection and then calls Changed, so a bound view can refresh. The
 * sub-dataset model works differently: it copies the header's selection into its own flags when it
 * is constructed, and writes them back only in Commit, without any change callback.
 */
#include "datalog/DatasetSelectionModel.h"

#include <algorithm>

#include "app/Strings.h"
#include "datalog/DatalogStrings.h"
#include "datalog/DatasetHeader.h"

namespace zep {

void DatasetSelectionModel::SetRows(std::vector<CDatasetHeader*> rows) {
  rows_ = std::move(rows);
  Changed();
}

std::string DatasetSelectionModel::ColumnTitle(int column) { return LoadString(str::kSelectionFirstColumn + column); }

// Only ASCII letters are lowercased, both in the row's four searchable cells and in the filter.
// Each blank-separated word must then be a substring of the joined cells. Runs of blanks produce
// empty words, which are skipped: for "tab  5" the words are "tab" and "5".
bool DatasetSelectionModel::RowMatches(std::size_t row, const std::string& filter) const {
  auto lower = [](std::string text) {
    for (char& c : text)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
  };
  std::string haystack;
  // A line break separates the cells in the joined text.
  for (int column : {kType, kStore, kDateTime, kComment}) haystack += lower(Text(row, column)) + '\n';
  const std::string words = lower(filter);
  std::size_t at = 0;
  while (at < words.size()) {
    const std::size_t end = std::min(words.find(' ', at), words.size());
    if (end > at && haystack.find(words.substr(at, end - at)) == std::string::npos) return false;
    at = end + 1;
  }
  return true;
}

std::string DatasetSelectionModel::Text(std::size_t row, int column) const {
  const CDatasetHeader& h = *rows_[row];
  switch (column) {
    // This is the one-based position in rows_, so row 0 shows "1".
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
  // A header without sub-datasets is never Checked; it shows Indeterminate or Unchecked depending
  // on AnySelected.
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
  // Each row's state is read before that row is changed, so an Indeterminate row becomes fully
  // selected and a Checked row fully deselected.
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

// Takes a snapshot of the header's selection; edits stay in checked_ until Commit.
SubDatasetSelectionModel::SubDatasetSelectionModel(CDatasetHeader& header) : header_(header) {
  for (int i = 0; i < header.SubCount(); ++i) checked_.push_back(header.IsSubSelected(i) ? 1 : 0);
}

std::string SubDatasetSelectionModel::ColumnTitle(int column) { return LoadString(column == kSub ? 167 : 170); }

std::string SubDatasetSelectionModel::Text(std::size_t row, int column) const {
  if (column == kSub) return std::to_string(row + 1);
  // A row without a recorded sub-dataset time shows an empty cell and sorts with a default
  // OleDate.
  return row < header_.subDateTimes.size() ? FormatDateTimeText(header_.subDateTimes[row]) : std::string();
}

OleDate SubDatasetSelectionModel::SortTime(std::size_t row) const {
  return row < header_.subDateTimes.size() ? header_.subDateTimes[row] : OleDate();
}

void SubDatasetSelectionModel::SelectAll() { std::fill(checked_.begin(), checked_.end(), 1); }

void SubDatasetSelectionModel::AllSelected(const std::vector<std::size_t>& highlighted) {
  for (std::size_t i = 0; i < checked_.size(); ++i)
    checked_[i] = std::find(highlighted.begin(), highlighted.end(), i) != highlighted.end() ? 1 : 0;
}

void SubDatasetSelectionModel::InvertSelection() {
  for (auto& c : checked_) c = c ? 0 : 1;
}

void SubDatasetSelectionModel::Commit() {
  for (std::size_t i = 0; i < checked_.size(); ++i) header_.SetSubSelected(static_cast<int>(i), checked_[i] != 0);
}

}  // namespace zep
