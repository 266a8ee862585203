/*
 * Implements the shared frame of the row dialogs. A derived dialog builds its fields with
 * AddField, NewEdit and the unit combos, then calls Finish to add the buttons. Add and Edit call
 * the derived Store; a non-negative answer becomes the current row, marks the item changed, calls
 * the rowChanged_ callback and updates the button states. Close accepts the dialog whether or not
 * anything was stored.
 */
#include "gui/config_editor/RowEditDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "gui/widgets/GuiText.h"
#include "gui/widgets/MessageHook.h"
#include "app/Prompts.h"

namespace zep::gui {

// A row at or past the table's row count becomes -1, and a negative row stays negative, so Edit
// starts disabled without a valid row.
RowEditDlg::RowEditDlg(CTableItem& item, int table, int row, QWidget* parent)
    : QDialog(parent), item_(item), table_(table), row_(row < item.RowCount(table) ? row : -1) {
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

// UpdateButtons dereferences the three buttons, so Finish must run before any Add or Edit can
// reach Stored.
void RowEditDlg::Finish(QGridLayout* form) {
  // Made after the fields, so that Tab reaches the buttons last.
  add_ = new QPushButton(Text("rows.Add"), this);
  edit_ = new QPushButton(Text("rows.Edit"), this);
  close_ = new QPushButton(Text("rows.Close"), this);
  for (QPushButton* b : {add_, edit_, close_}) b->setAccessibleName(AccessibleText(b->text()));
  connect(add_, &QPushButton::clicked, this, &RowEditDlg::AddRow);
  connect(edit_, &QPushButton::clicked, this, &RowEditDlg::EditRow);
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(add_);
  buttons->addWidget(edit_);
  buttons->addWidget(close_);
  // Resizable, as the program's dialogs are: the fields take the extra width.
  form->setColumnStretch(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addSpacing(6);
  layout->addStretch(1);
  layout->addLayout(buttons);
  UpdateButtons();
}

// The grid columns are 0 for the label, 1 for the field and 2 for the unit.
QLabel* RowEditDlg::AddField(QGridLayout* form, int line, const QString& labelText, QWidget* field, QWidget* unit) {
  auto* label = new QLabel(labelText, this);
  label->setBuddy(field);
  field->setAccessibleName(AccessibleText(labelText));
  form->addWidget(label, line, 0);
  if (unit) {
    form->addWidget(field, line, 1);
    form->addWidget(unit, line, 2);
  } else {
    form->addWidget(field, line, 1, 1, 2);
  }
  return label;
}

// The minimum width is 16 widths of the digit 0 in the dialog's font. digitsOnly accepts only 0 to
// 9, the empty text included, and a maxLength of 0 keeps Qt's default limit.
QLineEdit* RowEditDlg::NewEdit(int maxLength, bool digitsOnly) {
  auto* edit = new QLineEdit(this);
  if (maxLength > 0) edit->setMaxLength(maxLength);
  if (digitsOnly) edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
  edit->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 16);
  return edit;
}

QComboBox* RowEditDlg::NewUnitCombo(std::initializer_list<std::string_view> units, const QString& accessibleName) {
  auto* combo = new QComboBox(this);
  for (std::string_view unit : units) combo->addItem(Qs(unit));
  combo->setAccessibleName(accessibleName);
  return combo;
}

QComboBox* RowEditDlg::NewFrequencyUnitCombo(const QString& accessibleName) {
  return NewUnitCombo({FrequencyUnitName(0), FrequencyUnitName(1), FrequencyUnitName(2)}, accessibleName);
}

// The combo's entries are FrequencyUnitName(0) to (2) in that order, so the unit index chosen for
// hz selects the matching entry.
void RowEditDlg::ShowFrequency(QLineEdit* edit, QComboBox* unit, double hz) {
  edit->setText(Qs(FrequencyEditText(hz)));
  unit->setCurrentIndex(FrequencyUnitFor(hz));
}

// Returns the raw text and the unit index; nothing is checked or converted here.
FrequencyInput RowEditDlg::ReadFrequency(const QLineEdit* edit, const QComboBox* unit) {
  return {Ss(edit->text()), unit->currentIndex()};
}

int RowEditDlg::Refuse(const RowCheck& message) {
  ShowProgramMessage(Qs(message), mb::kOk);
  return -1;
}

// A full table adds nothing, the same rule that disables the Add button.
void RowEditDlg::AddRow() {
  if (item_.RowCount(table_) >= item_.GetMaxRows()) return;
  Stored(Store(-1));
}

void RowEditDlg::EditRow() {
  if (row_ < 0) return;
  Stored(Store(row_));
}

// The stored row's index, which sorting may have moved, becomes the current row, so the next Edit
// changes that row. A -1 from a refused Store changes nothing.
void RowEditDlg::Stored(int index) {
  if (index < 0) return;
  row_ = index;
  changed_ = true;
  if (rowChanged_) rowChanged_(row_);
  UpdateButtons();
}

// Add stays enabled while the table holds fewer rows than its maximum, and Edit once a row is
// current.
void RowEditDlg::UpdateButtons() {
  add_->setEnabled(item_.RowCount(table_) < item_.GetMaxRows());
  edit_->setEnabled(row_ >= 0);
  // Enter adds a new row until there is one to edit.
  (row_ >= 0 ? edit_ : add_)->setDefault(true);
}

}  // namespace zep::gui
