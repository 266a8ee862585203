#pragma once
// The dataset list of the Read Out Data window as a Qt table model: the core's rows, expand and
// collapse, sorting, and every cell drawn disabled while a device operation runs.
#include <QAbstractTableModel>

#include "dataset_view/DatasetListRows.h"

namespace zep {
class CDeviceNode;
class CDatasetNode;
}

namespace zep::gui {

class DatasetListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  // Role of column 0: 0 no expand button, 1 collapsed, 2 expanded.
  static constexpr int kExpandRole = Qt::UserRole + 1;

  explicit DatasetListModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

  void Fill(const CDeviceNode* device);
  // Adds the device's newest dataset as the last row; false when the list already has it.
  bool AppendLast(const CDeviceNode& device);
  void Clear();

  bool Expand(int row);
  bool Collapse(int row);
  bool ToggleExpanded(int row);
  bool IsExpanded(int row) const;

  // Cells are drawn disabled (and cannot be picked) while an operation runs.
  void SetBusy(bool busy);
  bool Busy() const { return busy_; }

  const DatasetListRows& Rows() const { return rows_; }
  // The row of a dataset's sub-dataset (1-based), or -1.
  int RowOf(const CDatasetNode* node, int sub) const;

 private:
  DatasetListRows rows_;
  bool busy_ = false;
};

}  // namespace zep::gui
