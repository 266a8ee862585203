/*
 * Draws column 0 of the dataset list and turns clicks into expand and collapse. paint reads
 * kExpandRole to decide whether and how to draw a small push button over the cell, and sizeHint
 * widens the cell by that button. editorEvent toggles the row through DatasetListModel when a left
 * click is released inside the button.
 */
#include "gui/datalog/ExpandButtonDelegate.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include "gui/datalog/DatasetListModel.h"

namespace zep::gui {

namespace {
constexpr int kButtonMargin = 2;
}  // namespace

QRect ExpandButtonDelegate::ButtonRect(const QRect& cell) {
  // A square inset by the margin on every side: a 20 px high cell gives a 16 by 16 button at
  // left+2, top+2.
  const int side = cell.height() - 2 * kButtonMargin;
  return {cell.left() + kButtonMargin, cell.top() + kButtonMargin, side, side};
}

void ExpandButtonDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  const int expand = index.data(DatasetListModel::kExpandRole).toInt();
  const bool disabled = !(option.state & QStyle::State_Enabled);
  if (expand == 0 && index.data().toString().isEmpty() && disabled) {
    // A sub row's first cell while the list is disabled: a flat face in a 3-D frame.
    painter->fillRect(option.rect, QColor(240, 240, 240));
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  QStyledItemDelegate::paint(painter, option, index);
  if (expand == 0) return;
  QStyleOptionButton button;
  button.rect = ButtonRect(option.rect);
  button.text = expand == 2 ? QStringLiteral("\u2212") : QStringLiteral("+");
  button.state = (disabled ? QStyle::State_None : QStyle::State_Enabled) |
                 (expand == 2 ? QStyle::State_Sunken : QStyle::State_Raised);
  const QWidget* widget = option.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
}

QSize ExpandButtonDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  // Room for a square as wide as the row is high plus both margins, e.g. 24 px more for a 20 px
  // row.
  size.setWidth(size.width() + size.height() + 2 * kButtonMargin);
  return size;
}

bool ExpandButtonDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) {
  if (event->type() == QEvent::MouseButtonRelease && index.data(DatasetListModel::kExpandRole).toInt() != 0) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton && ButtonRect(option.rect).contains(mouse->position().toPoint())) {
      if (auto* list = qobject_cast<DatasetListModel*>(model)) list->ToggleExpanded(index.row());
      // A release on the button is consumed even when the model is not a DatasetListModel, so the
      // base class never sees it.
      return true;
    }
  }
  return QStyledItemDelegate::editorEvent(event, model, option, index);
}

}  // namespace zep::gui
