#pragma once
// The rows of the "Select Datasets" grid: one per dataset header, with a check box that is checked
// when all its sub-datasets are selected, indeterminate when some are and unchecked when none are.
// The read-out and the export's dataset page both show it; the front end binds it to its grid.
#include "base/OleDate.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace zep {

class CDatasetHeader;

class DatasetSelectionModel {
 public:
  enum class Check { Unchecked, Checked, Indeterminate };
  enum Column { kIndex = 0, kSub, kType, kStore, kDateTime, kComment, kColumnCount };

  DatasetSelectionModel() = default;
  explicit DatasetSelectionModel(std::vector<CDatasetHeader*> rows) : rows_(std::move(rows)) {}

  void SetRows(std::vector<CDatasetHeader*> rows);
  std::size_t RowCount() const { return rows_.size(); }
  CDatasetHeader& Header(std::size_t row) const { return *rows_[row]; }

  // Column titles (strings 166 to 171) and cell texts; rows are read-only except for the check box.
  static std::string ColumnTitle(int column);
  std::string Text(std::size_t row, int column) const;
  OleDate SortTime(std::size_t row) const;  // the "Date/Time" column sorts by time
  // The filter of long lists: every word of `filter` (blank separated, any case) occurs in the row's
  // type, store mode, date/time or comment. An empty filter matches every row.
  bool RowMatches(std::size_t row, const std::string& filter) const;

  Check CheckState(std::size_t row) const;
  // Checking selects every sub-dataset of the row; unchecking deselects them.
  void SetChecked(std::size_t row, bool checked);
  void SelectAll();
  // Checks exactly the highlighted rows.
  void AllSelected(const std::vector<std::size_t>& highlighted);
  // Unchecks checked rows and checks all others (indeterminate ones included).
  void InvertSelection();
  bool AnySelected() const;

  // "Select Sub Indices" is offered by the export only.
  bool showSubIndices = false;
  // False once the operation that owns the dialog has ended: the grid and every button are disabled.
  bool Enabled() const { return enabled_; }
  void Disable();
  // "OK": only while enabled and with at least one sub-dataset selected.
  bool CanConfirm() const { return enabled_ && AnySelected(); }

  // Called after every change (check states, enabled state), for the view to refresh.
  std::function<void()> onChanged;

 private:
  void Changed() {
    if (onChanged) onChanged();
  }
  std::vector<CDatasetHeader*> rows_;
  bool enabled_ = true;
};

// The rows of the "Select Subdatasets" dialog of the export: one per sub-dataset of a header, with
// its number and date/time. The dialog works on a copy of the selection; OK stores it (Commit).
class SubDatasetSelectionModel {
 public:
  enum Column { kSub = 0, kDateTime, kColumnCount };

  explicit SubDatasetSelectionModel(CDatasetHeader& header);

  std::size_t RowCount() const { return checked_.size(); }
  static std::string ColumnTitle(int column);  // "Sub", "Date/Time"
  std::string Text(std::size_t row, int column) const;
  OleDate SortTime(std::size_t row) const;

  bool IsChecked(std::size_t row) const { return checked_[row] != 0; }
  void SetChecked(std::size_t row, bool checked) { checked_[row] = checked ? 1 : 0; }
  void SelectAll();
  void AllSelected(const std::vector<std::size_t>& highlighted);
  void InvertSelection();
  // OK: the check states become the header's sub-dataset selection.
  void Commit();

 private:
  CDatasetHeader& header_;
  std::vector<unsigned char> checked_;
};

// The front end's "Select Datasets" dialog, shown modally by the read-out.
class DatasetSelectionPrompt {
 public:
  virtual ~DatasetSelectionPrompt() = default;
  // True for OK. The model may be disabled while the dialog is open (the operation ended); the
  // dialog then stays until the user closes it.
  virtual bool SelectDatasets(DatasetSelectionModel& model) = 0;
};

}  // namespace zep
