/*
 * Adapts a DatasetListRows core to Qt's flat table model. The overrides read from rows_, and Fill,
 * AppendLast, Clear, sort, Expand and Collapse change rows_ only between the matching begin/end
 * notifications, so attached views stay in step. Column 0 carries kExpandRole, which
 * ExpandButtonDelegate reads to draw its button before calling ToggleExpanded. busy_ is shared by
 * data and flags: while it is set, every cell gets the grey face and no item flags.
 */
#include "gui/datalog/DatasetListModel.h"

#include <QColor>

#include "gui/widgets/GuiText.h"
#include "datalog/DatasetTree.h"

namespace zep::gui {

namespace {
// Background of a cell drawn disabled.
const QColor kDisabledFace(240, 240, 240);
}  // namespace

DatasetListModel::DatasetListModel(QObject* parent) : QAbstractTableModel(parent) {}

int DatasetListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.RowCount());
}

int DatasetListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : DatasetListRows::kColumnCount;
}

QVariant DatasetListModel::data(const QModelIndex& index, int role) const {
  // Rows at or beyond rowCount() return an empty variant before rows_ is indexed.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const auto row = static_cast<std::size_t>(index.row());
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return Qs(rows_.Text(row, index.column()));
    case Qt::TextAlignmentRole:
      // Columns up to and including kNum are right-aligned; later columns are left-aligned.
      return index.column() <= DatasetListRows::kNum ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                      : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole: return busy_ ? QVariant(kDisabledFace) : QVariant();
    case kExpandRole:
      if (index.column() != 0 || !rows_.HasExpandButton(row)) return 0;
      // A row with an expand button reads 1 while its sub rows are hidden and 2 once Expand has
      // inserted them.
      return rows_.At(row).expanded ? 2 : 1;
    case Qt::AccessibleDescriptionRole:
      if (index.column() == 0 && rows_.HasExpandButton(row))
        return Text(rows_.At(row).expanded ? "dsv.Collapse" : "dsv.Expand");
      return {};
    default: return {};
  }
}

QVariant DatasetListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) return {};
  return Qs(DatasetListRows::ColumnTitle(section));
}

Qt::ItemFlags DatasetListModel::flags(const QModelIndex& index) const {
  if (!index.isValid() || busy_) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void DatasetListModel::sort(int column, Qt::SortOrder order) {
  // Sorting moves every row, so the whole model is reset; an empty list skips the reset.
  if (rows_.RowCount() == 0) return;
  beginResetModel();
  rows_.Sort(column, order == Qt::AscendingOrder);
  endResetModel();
}

void DatasetListModel::Fill(const CDeviceNode* device) {
  beginResetModel();
  rows_.Fill(device);
  endResetModel();
}

bool DatasetListModel::AppendLast(const CDeviceNode& device) {
  const int n = rowCount();
  // Example: a device with 5 datasets and 4 listed inserts one row at n, the end of the list
  // including open sub rows. With all 5 listed, or none on the device, nothing changes.
  if (device.DatasetCount() == 0 || rows_.DatasetRowCount() >= device.DatasetCount()) return false;
  beginInsertRows({}, n, n);
  rows_.AppendLast(device);
  endInsertRows();
  return true;
}

void DatasetListModel::Clear() {
  beginResetModel();
  rows_.Clear();
  endResetModel();
}

bool DatasetListModel::Expand(int row) {
  if (row < 0 || row >= rowCount() || !rows_.HasExpandButton(static_cast<std::size_t>(row)) || IsExpanded(row))
    return false;
  const CDatasetHeader* h = rows_.At(static_cast<std::size_t>(row)).node->Header();
  // n is one less than SubCount: a header with 4 sub-datasets inserts rows row+1 to row+3.
  const int n = h->SubCount() - 1;
  beginInsertRows({}, row + 1, row + n);
  rows_.Expand(static_cast<std::size_t>(row));
  endInsertRows();
  // Column 0 of the row itself changes kExpandRole from 1 to 2, so it is repainted.
  emit dataChanged(index(row, 0), index(row, 0));
  return true;
}

bool DatasetListModel::Collapse(int row) {
  if (!IsExpanded(row)) return false;
  // The sub rows run from row+1 up to the next row whose sub is 1, or to the end of the list; that
  // range is removed.
  int end = row + 1;
  while (end < rowCount() && rows_.At(static_cast<std::size_t>(end)).sub != 1) ++end;
  beginRemoveRows({}, row + 1, end - 1);
  rows_.Collapse(static_cast<std::size_t>(row));
  endRemoveRows();
  emit dataChanged(index(row, 0), index(row, 0));
  return true;
}

bool DatasetListModel::ToggleExpanded(int row) { return IsExpanded(row) ? Collapse(row) : Expand(row); }

bool DatasetListModel::IsExpanded(int row) const {
  return row >= 0 && row < rowCount() && rows_.At(static_cast<std::size_t>(row)).expanded;
}

void DatasetListModel::SetBusy(bool busy) {
  if (busy_ == busy) return;
  busy_ = busy;
  // Every cell's background and flags depend on busy_, so the whole table is announced as changed.
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int DatasetListModel::RowOf(const CDatasetNode* node, int sub) const {
  // Linear search for the first row matching both the node pointer and the sub number.
  for (std::size_t i = 0; i < rows_.RowCount(); ++i)
    if (rows_.At(i).node == node && rows_.At(i).sub == sub) return static_cast<int>(i);
  return -1;
}

}  // namespace zep::gui
