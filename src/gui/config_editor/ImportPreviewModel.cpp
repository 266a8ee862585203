/*
 * Serves an import preview to a table view. Show replaces the cells, column headings and
 * chosen-line flags inside a single reset. The other methods answer from those three vectors and
 * tolerate vectors shorter than the table.
 */
#include "gui/config_editor/ImportPreviewModel.h"

#include "gui/widgets/GuiText.h"

namespace zep::gui {

void ImportPreviewModel::Show(ImportPreview preview, std::vector<QString> columnHeads, std::vector<bool> chosenLines) {
  beginResetModel();
  preview_ = std::move(preview);
  columnHeads_ = std::move(columnHeads);
  chosenLines_ = std::move(chosenLines);
  endResetModel();
}

int ImportPreviewModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(preview_.cells.size());
}

int ImportPreviewModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(preview_.columnCount);
}

QVariant ImportPreviewModel::data(const QModelIndex& index, int role) const {
  // Only display and accessible text are given; other roles get no data.
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) return {};
  const auto& line = preview_.cells[static_cast<size_t>(index.row())];
  const auto column = static_cast<size_t>(index.column());
  // Lines with fewer fields than columnCount show empty cells past their end.
  return column < line.size() ? Qs(line[column]) : QString();
}

QVariant ImportPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Other roles and negative sections go to the base class.
  if (role != Qt::DisplayRole || section < 0) return QAbstractTableModel::headerData(section, orientation, role);
  const auto i = static_cast<size_t>(section);
  if (orientation == Qt::Horizontal)
    return i < columnHeads_.size() ? columnHeads_[i] : QString::number(section + 1);
  QString head = QString::number(section + 1);
  // Row headings are 1-based line numbers; for example, row 4 inside the chosen range reads "5 *".
  if (i < chosenLines_.size() && chosenLines_[i]) head += QStringLiteral(" *");
  return head;
}

}  // namespace zep::gui
