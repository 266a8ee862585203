#pragma once
// The rows of the dataset list: one row per dataset of a device node in store order, and while a
// dataset with several sub-datasets is expanded, one row per further sub-dataset directly below it.
// The list always sorts dataset rows only: every expanded row is collapsed first.
#include <cstddef>
#include <string>
#include <vector>

namespace zep {

class CDatasetNode;
class CDeviceNode;

class DatasetListRows {
 public:
  enum Column { kIndex = 0, kSub, kNum, kType, kStore, kDateTime, kComment, kColumnCount };

  struct Row {
    const CDatasetNode* node = nullptr;
    int number = 0;         // row number given at fill time (1-based)
    int sub = 1;            // sub-dataset number (1-based); 1 is the dataset row
    bool expanded = false;  // dataset rows only
  };

  // Rebuilds every row from `device` (none: no rows), all collapsed.
  void Fill(const CDeviceNode* device);
  // Adds a row for the device's last dataset when the list has fewer dataset rows than the device
  // has datasets (a read-out added one). True when a row was added.
  bool AppendLast(const CDeviceNode& device);
  void Clear() { rows_.clear(); }

  std::size_t RowCount() const { return rows_.size(); }
  std::size_t DatasetRowCount() const;
  const Row& At(std::size_t row) const { return rows_[row]; }
  static std::string ColumnTitle(int column);  // strings 166, 167, 228, 168, 169, 170, 171
  std::string Text(std::size_t row, int column) const;

  // A dataset row of a dataset with more than one sub-dataset.
  bool HasExpandButton(std::size_t row) const;
  // Inserts the sub rows below `row`; answers how many (0 when nothing opens).
  int Expand(std::size_t row);
  // Removes the sub rows below `row`; answers how many.
  int Collapse(std::size_t row);
  // Collapses every expanded row from the top.
  void CollapseAll();
  // Stable sort of the dataset rows by `column`; "Date/Time" compares the dataset times.
  void Sort(int column, bool ascending);

 private:
  int SubCountOf(const Row& row) const;
  std::vector<Row> rows_;
};

}  // namespace zep
