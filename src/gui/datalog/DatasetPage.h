#pragma once
// The "Select Datasets" page: a grid of the datasets with a check box per row, and the buttons
// "Select All", "All Selected", "Invert Selection" and (export only) "Select Sub Indices". Shown by
// the read-out's dialog and by the export wizard.
#include <QAbstractTableModel>
#include <QWidget>

#include "datalog/DatasetSelectionModel.h"

class QLineEdit;
class QPushButton;
class QTableView;

namespace zep::gui {

class DatasetSelectionTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit DatasetSelectionTableModel(DatasetSelectionModel& selection, QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
  // Model row of a shown row (the grid sorts without touching the selection's order).
  std::size_t SourceRow(int row) const { return order_[static_cast<std::size_t>(row)]; }
  void Refresh();

 private:
  void ApplyFilter();

  DatasetSelectionModel& selection_;
  QLineEdit* filter_ = nullptr;
  bool filtered_ = false;  // some rows may be hidden
  std::vector<std::size_t> order_;
};

class CDatasetPage : public QWidget {
  Q_OBJECT
 public:
  explicit CDatasetPage(DatasetSelectionModel& selection, QWidget* parent = nullptr);
  QTableView* Grid() const { return grid_; }
  DatasetSelectionTableModel* Model() const { return model_; }
  QPushButton* Button(int id) const;
  // Long lists: only the rows whose type, store mode, date or comment hold every word typed here.
  QLineEdit* Filter() const { return filter_; }
  // Grid and buttons follow the selection's enabled state.
  void Refresh();

 signals:
  void selectSubIndices(std::size_t row);

 private:
  void ApplyFilter();

  DatasetSelectionModel& selection_;
  QLineEdit* filter_ = nullptr;
  bool filtered_ = false;  // some rows may be hidden
  DatasetSelectionTableModel* model_;
  QTableView* grid_;
  QPushButton* selectAll_;
  QPushButton* allSelected_;
  QPushButton* invert_;
  QPushButton* subIndices_;
};

}  // namespace zep::gui
