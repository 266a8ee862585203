#pragma once
// The program's grid cells on Qt's item views: a cell's kind and style travel as item data roles,
// and one delegate draws them. A disabled text or number cell of a data row is drawn on the light
// grey 0xF0F0F0 with a frame; bold cells use weight 700; a bold-line cell draws a black line along
// its top edge; a coloured cell draws its text in its own colour.
#include <QStyledItemDelegate>

namespace zep::gui {

namespace cellrole {
constexpr int kKind = Qt::UserRole + 100;     // CellKind
constexpr int kDataRow = Qt::UserRole + 101;  // bool: the cell belongs to a data row (not a header)
constexpr int kColour = Qt::UserRole + 102;   // QColor of a coloured text cell
constexpr int kBold = Qt::UserRole + 103;     // bool: bold text (coloured cell)
}  // namespace cellrole

enum class CellKind {
  String,                  // CZEPTSGridCellString
  Variant,                 // CZEPTSGridCellVariant
  VariantWithCheckbox,     // CZEPTSGridCellVariantWithCheckbox
  DateSorted,              // CZEPTSDateSortedCell
  DateSelection,           // CZEPTSDateSelectionCell
  Header,                  // CZEPTSHeaderCell
  BoldText,                // CZEPTSBoldTextCell
  BoldLine,                // CBoldLineCell
  ColoredText,             // CColoredTextCell
};

// Background of a disabled cell in a data row.
constexpr unsigned kDisabledCellRgb = 0xF0F0F0;

class ZEPTSGridDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

// Whether the cell at `index` is drawn as a disabled data cell (grey background and frame).
bool IsDrawnDisabled(const QModelIndex& index);

}  // namespace zep::gui
