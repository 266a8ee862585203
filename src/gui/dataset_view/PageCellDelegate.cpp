/*
 * Paints each page cell in the default style, then draws a one-pixel black line along the top edge
 * of cells whose kTopLineRole data is true.
 */
#include "gui/dataset_view/PageCellDelegate.h"

#include <QPainter>

#include "gui/dataset_view/PageModel.h"

namespace zep::gui {

void PageCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyledItemDelegate::paint(painter, option, index);
  if (!index.data(PageModel::kTopLineRole).toBool()) return;
  painter->save();
  painter->setPen(QPen(Qt::black, 1));
  painter->drawLine(option.rect.topLeft(), option.rect.topRight());
  painter->restore();
}

}  // namespace zep::gui
