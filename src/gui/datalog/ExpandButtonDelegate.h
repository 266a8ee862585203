#pragma once
// The first cell of a dataset row with several sub-datasets: its number and a push button that opens
// and closes the sub rows, drawn pressed while they are open.
#include <QStyledItemDelegate>

namespace zep::gui {

class ExpandButtonDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
  // Where the button of a cell is drawn.
  static QRect ButtonRect(const QRect& cell);
};

}  // namespace zep::gui
