#pragma once
// Table models of the export's selection grids over the core's selection models: a check box in
// the first column, the other cells read-only, dates sorting by time.
#include <QAbstractTableModel>
#include <functional>

#include "datalog/DatasetSelectionModel.h"

namespace zep::gui {

// Role that sorts: the time for date cells, the number for numbered cells, else the text.
constexpr int kExportSortRole = Qt::UserRole + 1;

// A core selection model's rows with one check-box column; the core model owns rows and checks.
class CheckTableModel : public QAbstractTableModel {
 public:
  // After the rows or their check states changed in the core model.
  void Refresh();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 protected:
  CheckTableModel(std::function<std::size_t()> rowCount, int columns, int checkColumn, QObject* parent);
  int checkColumn() const { return checkColumn_; }

 private:
  std::function<std::size_t()> coreRowCount_;
  int columns_;
  int checkColumn_;
  int shown_;
};

class ExportDatasetTableModel : public CheckTableModel {
  Q_OBJECT
 public:
  explicit ExportDatasetTableModel(DatasetSelectionModel& rows, QObject* parent = nullptr);

  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  DatasetSelectionModel& rows_;
};

class SubDatasetTableModel : public CheckTableModel {
  Q_OBJECT
 public:
  explicit SubDatasetTableModel(SubDatasetSelectionModel& rows, QObject* parent = nullptr);

  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  SubDatasetSelectionModel& rows_;
};

}  // namespace zep::gui
