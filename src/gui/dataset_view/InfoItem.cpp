/*
 * Writes the texts of the strip items into the cells of their table. Every item writes through
 * SetCell, which touches only cells that exist. The axis, overdrive and standard items read the
 * current dataset again on every Refresh, while the averaging item works its texts out only in
 * OnHint and its Refresh just writes them again.
 */
#include "gui/dataset_view/InfoItem.h"

#include <QTableWidget>

#include "gui/widgets/GuiText.h"
#include "dataset_view/CurrentDataset.h"
#include "dataset_view/InfoItems.h"
#include "app/UpdateHint.h"

namespace zep::gui {

namespace {
// Red text of the overdrive warning.
const QColor kOverdriveColor(255, 0, 0);
}  // namespace

void InfoItem::OnHint(UpdateHint hint) {
  // Any other hint leaves the cells as they are.
  if (hint == UpdateHint::CurrentDatasetChanged || hint == UpdateHint::OperationEnded) Refresh();
}

void InfoItem::SetCell(int column, const QString& text, bool bold, QColor color) {
  // Writing does nothing before Attach, outside the strip, or where no cell item was placed.
  if (!strip_ || row_ >= strip_->rowCount() || column >= strip_->columnCount()) return;
  QTableWidgetItem* cell = strip_->item(row_, column);
  if (!cell) return;
  cell->setText(text);
  // The font is the strip's font with only the bold flag changed; an invalid default color leaves
  // the cell's foreground as it was.
  QFont font = strip_->font();
  font.setBold(bold);
  cell->setFont(font);
  if (color.isValid()) cell->setForeground(color);
}

void LabelValueItem::Refresh() {
  SetCell(column_, label_);
  SetCell(column_ + 1, value_);
}

void TextItem::Refresh() { SetCell(column_, text_, bold_); }

void AxisItem::Refresh() {
  const CDatasetData* data = current_.Dataset();
  // Without a current dataset the cell is emptied.
  SetCell(column_, data ? Qs(AxisText(*data)) : QString());
}

void OverdriveItem::Refresh() {
  const CDatasetData* data = current_.Dataset();
  SetCell(column_, data ? Qs(OverdriveText(*data)) : QString(), false, kOverdriveColor);
}

void StandardItem::Refresh() {
  const CDatasetData* data = current_.Dataset();
  const LabelValue texts = data ? StandardTexts(*data) : LabelValue{};
  SetCell(column_, Qs(texts.label));
  SetCell(column_ + 1, Qs(texts.value));
}

void AveragingItem::OnHint(UpdateHint hint) {
  if (hint == UpdateHint::CurrentDatasetChanged || hint == UpdateHint::OperationEnded) {
    const CDatasetData* data = current_.Dataset();
    const LabelValue texts = data ? AveragingTexts(*data) : LabelValue{};
    label_ = Qs(texts.label);
    value_ = Qs(texts.value);
  }
  // Refresh runs for every hint, but the texts change only on the two hints above.
  Refresh();
}

void AveragingItem::Refresh() {
  SetCell(column_, label_);
  SetCell(column_ + 1, value_);
}

}  // namespace zep::gui
