#pragma once
// The archived datasets as a table: device, date/time, type, store, comment, sub-datasets, values.
// Sorting goes by the values themselves (Qt::UserRole), not by their texts.
#include <QAbstractTableModel>

#include <vector>

#include "archive/MeasurementArchive.h"
#include "datalog/UserDates.h"

namespace zep::gui {

class ArchiveListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { kDevice, kDateTime, kType, kStore, kComment, kSubs, kValues, kColumnCount };
  static constexpr int kSortRole = Qt::UserRole;

  using QAbstractTableModel::QAbstractTableModel;
  void SetRows(std::vector<ArchivedDataset> rows);
  const ArchivedDataset& Row(int row) const { return rows_[static_cast<std::size_t>(row)]; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::vector<ArchivedDataset> rows_;
  UserDateFormat dates_;  // loaded with the rows
};

}  // namespace zep::gui
