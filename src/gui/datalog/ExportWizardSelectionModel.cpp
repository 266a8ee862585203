/*
 * Adapts the core selection models to Qt table models. CheckTableModel remembers only the row
 * count it last reported. The core model owns the rows and checks, and Refresh tells views about
 * core changes. The two subclasses forward to their core model: display text, the check state in
 * the check column, and a sort value for kExportSortRole. setData writes a click into the core
 * model and signals only that cell.
 */
#include "gui/datalog/ExportWizardSelectionModel.h"

#include <utility>

#include "gui/widgets/GuiText.h"

namespace zep::gui {
namespace {

// Any value other than Checked or Indeterminate maps to Unchecked.
Qt::CheckState ToQt(DatasetSelectionModel::Check c) {
  switch (c) {
    case DatasetSelectionModel::Check::Checked: return Qt::Checked;
    case DatasetSelectionModel::Check::Indeterminate: return Qt::PartiallyChecked;
    default: return Qt::Unchecked;
  }
}

}  // namespace

// shown_ starts at the core count. After that only Refresh updates it, so rowCount may lag the
// core until Refresh is called.
CheckTableModel::CheckTableModel(std::function<std::size_t()> rowCount, int columns, int checkColumn,
                                 QObject* parent)
    : QAbstractTableModel(parent),
      coreRowCount_(std::move(rowCount)),
      columns_(columns),
      checkColumn_(checkColumn),
      shown_(static_cast<int>(coreRowCount_())) {}

void CheckTableModel::Refresh() {
  // Check changes keep the highlighted rows; only new rows reset the view.
  const int rows = static_cast<int>(coreRowCount_());
  // When the count is unchanged, dataChanged is emitted over the whole table and selections
  // survive. With zero rows nothing is emitted, because index(-1, …) would be invalid.
  if (rows == shown_) {
    if (rows > 0) emit dataChanged(index(0, 0), index(rows - 1, columns_ - 1));
    return;
  }
  // When the count differs, the model is reset, so views drop their selection and query everything
  // again.
  beginResetModel();
  shown_ = rows;
  endResetModel();
}

// The table is flat: a valid parent has no children.
int CheckTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shown_; }
int CheckTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_; }

Qt::ItemFlags CheckTableModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // Only the check column is user-checkable; no cell gets ItemIsEditable.
  if (index.column() == checkColumn_) f |= Qt::ItemIsUserCheckable;
  return f;
}

// The lambda captures `rows` by reference, so the core model must outlive this table model.
ExportDatasetTableModel::ExportDatasetTableModel(DatasetSelectionModel& rows, QObject* parent)
    : CheckTableModel([&rows] { return rows.RowCount(); }, DatasetSelectionModel::kColumnCount,
                      DatasetSelectionModel::kIndex, parent),
      rows_(rows) {}

QVariant ExportDatasetTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const auto row = static_cast<std::size_t>(index.row());
  const int column = index.column();
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return Qs(rows_.Text(row, column));
    case Qt::CheckStateRole:
      if (column == DatasetSelectionModel::kIndex) return ToQt(rows_.CheckState(row));
      return {};
    case kExportSortRole:
      // The date column sorts by SortTime days. Columns up to kSub sort by the integer value of
      // their text, where non-numeric text gives 0, so "10" sorts after "9". Other columns sort by
      // their text.
      if (column == DatasetSelectionModel::kDateTime) return rows_.SortTime(row).days();
      if (column <= DatasetSelectionModel::kSub) return Qs(rows_.Text(row, column)).toInt();
      return Qs(rows_.Text(row, column));
    default: return {};
  }
}

bool ExportDatasetTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::CheckStateRole || index.column() != DatasetSelectionModel::kIndex) return false;
  // A click on an indeterminate box checks it.
  const auto row = static_cast<std::size_t>(index.row());
  // A box that is currently Checked becomes unchecked. Otherwise it becomes checked unless the new
  // value is Unchecked, so clicking an Indeterminate box checks it.
  const bool check = rows_.CheckState(row) != DatasetSelectionModel::Check::Checked &&
                     value.value<Qt::CheckState>() != Qt::Unchecked;
  rows_.SetChecked(row, check);
  emit dataChanged(index, index, {Qt::CheckStateRole});
  return true;
}

QVariant ExportDatasetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Horizontal display titles come from the core model; everything else comes from the base class.
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return Qs(DatasetSelectionModel::ColumnTitle(section));
  return CheckTableModel::headerData(section, orientation, role);
}

SubDatasetTableModel::SubDatasetTableModel(SubDatasetSelectionModel& rows, QObject* parent)
    : CheckTableModel([&rows] { return rows.RowCount(); }, SubDatasetSelectionModel::kColumnCount,
                      SubDatasetSelectionModel::kSub, parent),
      rows_(rows) {}

QVariant SubDatasetTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const auto row = static_cast<std::size_t>(index.row());
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return Qs(rows_.Text(row, index.column()));
    case Qt::CheckStateRole:
      // Sub-dataset rows have only two states, never partially checked.
      if (index.column() == SubDatasetSelectionModel::kSub) return rows_.IsChecked(row) ? Qt::Checked : Qt::Unchecked;
      return {};
    case kExportSortRole:
      if (index.column() == SubDatasetSelectionModel::kDateTime) return rows_.SortTime(row).days();
      // Columns other than the date sort by row number, which keeps the core model's order.
      return index.row();
    default: return {};
  }
}

bool SubDatasetTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::CheckStateRole || index.column() != SubDatasetSelectionModel::kSub) return false;
  // Any value other than Checked, including PartiallyChecked, unchecks the row.
  rows_.SetChecked(static_cast<std::size_t>(index.row()), value.value<Qt::CheckState>() == Qt::Checked);
  emit dataChanged(index, index, {Qt::CheckStateRole});
  return true;
}

QVariant SubDatasetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return Qs(SubDatasetSelectionModel::ColumnTitle(section));
  return CheckTableModel::headerData(section, orientation, role);
}

}  // namespace zep::gui
