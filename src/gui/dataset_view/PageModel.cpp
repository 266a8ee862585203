/*
 * Presents a PageTable to Qt views as a flat, read-only table model. SetTable swaps the whole
 * table inside a model reset, so views drop every index and read the counts again. With no table
 * every count is 0 and every query gives an empty variant. Bold cells get both a bold font and the
 * delegate's top line.
 */
#include "gui/dataset_view/PageModel.h"

#include <QFont>

#include "gui/widgets/GuiText.h"

namespace zep::gui {

PageModel::PageModel(QObject* parent) : QAbstractTableModel(parent) {}

PageModel::~PageModel() = default;

void PageModel::SetTable(std::unique_ptr<PageTable> table) {
  beginResetModel();
  table_ = std::move(table);
  endResetModel();
}

int PageModel::rowCount(const QModelIndex& parent) const {
  // A valid parent would mean a child level, and a flat table has none.
  return parent.isValid() || !table_ ? 0 : table_->RowCount();
}

int PageModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() || !table_ ? 0 : table_->ColumnCount();
}

QVariant PageModel::data(const QModelIndex& index, int role) const {
  if (!table_ || !index.isValid()) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return Qs(table_->Cell(index.row(), index.column()).text);
    case Qt::TextAlignmentRole:
      return table_->Cell(index.row(), index.column()).align == PageCell::kRight
                 ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                 : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::FontRole: {
      if (!table_->Cell(index.row(), index.column()).bold) return {};
      QFont font;
      font.setBold(true);
      return font;
    }
    // This is the same flag as bold, so every bold cell also gets the top line.
    case kTopLineRole: return table_->Cell(index.row(), index.column()).bold;
    default: return {};
  }
}

QVariant PageModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Only horizontal headers have content; sections outside the titles give an empty variant.
  if (!table_ || orientation != Qt::Horizontal) return {};
  const auto& titles = table_->Titles();
  if (section < 0 || static_cast<std::size_t>(section) >= titles.size()) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return Qs(titles[static_cast<std::size_t>(section)]);
    case Qt::FontRole: {
      QFont font;
      font.setBold(true);
      return font;
    }
    default: return {};
  }
}

Qt::ItemFlags PageModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace zep::gui
