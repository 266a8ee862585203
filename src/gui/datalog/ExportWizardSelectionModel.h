#pragma once
// Table models of the export's selection grids over the core's selection models: a check box in
// the first column, the other cells read-only, dates sorting by time.
#include <QAbstractTableModel>

#include "datalog/DatasetSelectionModel.h"

namespace zep::gui {

// Role that sorts: the time for date cells, the number for numbered cells, else the text.
constexpr int kExportSortRole = Qt::UserRole + 1;

class ExportDatasetTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit ExportDatasetTableModel(DatasetSelectionModel& rows, QObject* parent = nullptr);
  // After the rows or their check states changed in the core model.
  void Refresh();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  DatasetSelectionModel& rows_;
  int shown_;
};

class SubDatasetTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit SubDatasetTableModel(SubDatasetSelectionModel& rows, QObject* parent = nullptr);
  void Refresh();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  SubDatasetSelectionModel& rows_;
  int shown_;
};

}  // namespace zep::gui
