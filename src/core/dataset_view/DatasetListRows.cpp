/*
 * Keeps the flat row list of the dataset list. Each row points to a dataset node of the device
 * tree, and every cell's text is read from that node's header. Dataset rows have sub 1. Sub rows,
 * with sub of 2 or more, sit directly below their expanded dataset row and share its node and
 * number, so each run of rows with sub other than 1 belongs to the dataset row above it. Expand
 * and Collapse return how many rows they inserted or removed. Sort collapses every row first and
 * then reorders dataset rows only.
 */
#include "dataset_view/DatasetListRows.h"

#include "app/Strings.h"
#include "datalog/DatasetTree.h"

#include <algorithm>

namespace zep {

namespace {

// String id of the third column's title.
constexpr int kNumTitle = 228;

// Two invalid dates compare equal, so the stable sort keeps them in list order.
bool Earlier(const OleDate& a, const OleDate& b) {
  // Invalid or null dates sort before every valid one.
  if (a.IsValid() != b.IsValid()) return !a.IsValid();
  return a.IsValid() && a.days() < b.days();
}

}  // namespace

void DatasetListRows::Fill(const CDeviceNode* device) {
  rows_.clear();
  if (!device) return;
  rows_.reserve(device->DatasetCount());
  for (std::size_t i = 0; i < device->DatasetCount(); ++i)
    rows_.push_back(Row{device->DatasetAt(i), static_cast<int>(i + 1), 1, false});
}

std::size_t DatasetListRows::DatasetRowCount() const {
  std::size_t datasets = 0;
  for (const Row& r : rows_)
    if (r.sub == 1) ++datasets;
  return datasets;
}

bool DatasetListRows::AppendLast(const CDeviceNode& device) {
  const std::size_t datasets = DatasetRowCount();
  // Adds at most one row per call, always for the device's last dataset: a device with 5 datasets
  // and a list with 4 dataset rows gets a row numbered 5 for DatasetAt(4).
  if (datasets >= device.DatasetCount() || device.DatasetCount() == 0) return false;
  rows_.push_back(Row{device.DatasetAt(device.DatasetCount() - 1), static_cast<int>(datasets + 1), 1, false});
  return true;
}

std::string DatasetListRows::ColumnTitle(int column) {
  static constexpr int kTitles[kColumnCount] = {166, 167, kNumTitle, 168, 169, 170, 171};
  // A column out of range gets an empty title.
  return column >= 0 && column < kColumnCount ? LoadString(kTitles[column]) : std::string();
}

int DatasetListRows::SubCountOf(const Row& row) const {
  const CDatasetHeader* h = row.node ? row.node->Header() : nullptr;
  return h ? h->SubCount() : 0;
}

std::string DatasetListRows::Text(std::size_t row, int column) const {
  const Row& r = rows_[row];
  const CDatasetHeader* h = r.node ? r.node->Header() : nullptr;
  // A row whose node has no header shows empty cells in every column.
  if (!h) return {};
  switch (column) {
    // Index and Comment appear on dataset rows only; sub rows leave them blank.
    case kIndex: return r.sub == 1 ? std::to_string(r.number) : std::string();
    case kSub: return std::to_string(r.sub);
    case kNum: return std::to_string(h->EntryCount());
    case kType: return h->TypeText();
    case kStore: return h->StoreModeText();
    case kDateTime: {
      if (r.sub == 1) return h->DateTimeText();
      // Sub 2 reads subDateTimes[1]. A sub number beyond the list shows nothing.
      const auto k = static_cast<std::size_t>(r.sub - 1);
      return k < h->subDateTimes.size() ? FormatDateTimeText(h->subDateTimes[k]) : std::string();
    }
    case kComment: return r.sub == 1 ? h->Comment() : std::string();
    default: return {};
  }
}

bool DatasetListRows::HasExpandButton(std::size_t row) const {
  return row < rows_.size() && rows_[row].sub == 1 && SubCountOf(rows_[row]) > 1;
}

int DatasetListRows::Expand(std::size_t row) {
  // Returns 0 for a row without the button and for a row that is already expanded, so sub rows are
  // never inserted twice.
  if (!HasExpandButton(row) || rows_[row].expanded) return 0;
  Row& r = rows_[row];
  r.expanded = true;
  const int n = SubCountOf(r);
  std::vector<Row> subs;
  // A dataset with 3 sub-datasets gets rows for subs 2 and 3, and the call returns 2.
  for (int s = 2; s <= n; ++s) subs.push_back(Row{r.node, r.number, s, false});
  rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(row + 1), subs.begin(), subs.end());
  return n - 1;
}

int DatasetListRows::Collapse(std::size_t row) {
  if (row >= rows_.size() || !rows_[row].expanded) return 0;
  rows_[row].expanded = false;
  std::size_t end = row + 1;
  while (end < rows_.size() && rows_[end].sub != 1) ++end;
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row + 1), rows_.begin() + static_cast<std::ptrdiff_t>(end));
  return static_cast<int>(end - row - 1);
}

void DatasetListRows::CollapseAll() {
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].expanded) Collapse(i);
}

void DatasetListRows::Sort(int column, bool ascending) {
  // The comparator compares nodes, not sub numbers, so sub rows left in place would be scattered
  // away from their dataset rows.
  CollapseAll();
  auto less = [column](const Row& a, const Row& b) {
    const CDatasetHeader& x = *a.node->Header();
    const CDatasetHeader& y = *b.node->Header();
    switch (column) {
      case kIndex: return a.number < b.number;
      case kNum: return x.EntryCount() < y.EntryCount();
      case kType: return x.TypeText() < y.TypeText();
      case kStore: return x.StoreModeText() < y.StoreModeText();
      case kDateTime: return Earlier(x.DateTime(), y.DateTime());
      case kComment: return x.Comment() < y.Comment();
      // Columns that compare equal leave the order unchanged under the stable sort.
      default: return false;  // "Sub" is 1 in every dataset row
    }
  };
  if (ascending)
    std::stable_sort(rows_.begin(), rows_.end(), less);
  else
    std::stable_sort(rows_.begin(), rows_.end(), [&less](const Row& a, const Row& b) { return less(b, a); });
}

}  // namespace zep
