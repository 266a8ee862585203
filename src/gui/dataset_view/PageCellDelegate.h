#pragma once
// Draws a page cell; the cells of a total row get a one-pixel black line along their top edge.
#include <QStyledItemDelegate>

namespace zep::gui {

class PageCellDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace zep::gui
