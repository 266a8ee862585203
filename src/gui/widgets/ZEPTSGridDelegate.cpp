/*
 * Reads each cell's kind and style from item data roles and applies them in two places.
 * initStyleOption sets the bold weight and the text colour for the standard drawing. paint draws
 * the disabled background and frame beneath that drawing and the bold-line rule over it.
 */
#include "gui/widgets/ZEPTSGridDelegate.h"

#include <QPainter>

namespace zep::gui {

namespace {
CellKind KindOf(const QModelIndex& index) {
  // A cell with no kind role is treated as String.
  const QVariant v = index.data(cellrole::kKind);
  return v.isValid() ? static_cast<CellKind>(v.toInt()) : CellKind::String;
}
}  // namespace

bool IsDrawnDisabled(const QModelIndex& index) {
  // Invalid or enabled cells are never drawn disabled. A cell with kDataRow absent counts as a
  // data row; only an explicit false excludes it.
  if (!index.isValid() || (index.flags() & Qt::ItemIsEnabled)) return false;
  const QVariant dataRow = index.data(cellrole::kDataRow);
  if (dataRow.isValid() && !dataRow.toBool()) return false;
  const CellKind kind = KindOf(index);
  return kind != CellKind::Header;
}

void ZEPTSGridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  const CellKind kind = KindOf(index);
  // A coloured cell is bold only when its kBold role says so; header and bold-text cells always
  // are.
  if (kind == CellKind::Header || kind == CellKind::BoldText ||
      (kind == CellKind::ColoredText && index.data(cellrole::kBold).toBool()))
    option->font.setWeight(QFont::Bold);
  if (kind == CellKind::ColoredText) {
    const QVariant colour = index.data(cellrole::kColour);
    // Only a role that converts to QColor replaces the palette's text colour; otherwise the
    // default stays.
    if (colour.canConvert<QColor>()) option->palette.setColor(QPalette::Text, colour.value<QColor>());
  }
}

void ZEPTSGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  if (IsDrawnDisabled(index)) {
    // The background goes down before the base paint so the text lands on top; save and restore
    // keep the pen change local.
    painter->save();
    painter->fillRect(option.rect, QColor::fromRgb(kDisabledCellRgb));
    painter->setPen(option.palette.color(QPalette::Mid));
    painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    painter->restore();
  }
  QStyledItemDelegate::paint(painter, option, index);
  // The line is drawn after the base paint so the cell's own background and selection cannot cover
  // it.
  if (KindOf(index) == CellKind::BoldLine) {
    painter->save();
    painter->setPen(Qt::black);
    painter->drawLine(option.rect.topLeft(), option.rect.topRight());
    painter->restore();
  }
}

}  // namespace zep::gui
