#include "config_editor/RowEditDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "app/GuiText.h"
#include "app/MessageHook.h"
#include "app/Prompts.h"

namespace zep::gui {

QString FieldAccessibleName(const QString& visible) {
  QString text = visible;
  text.remove(QLatin1Char('&'));
  if (text.endsWith(QLatin1Char(':'))) text.chop(1);
  return text.trimmed();
}

CRowEditDlg::CRowEditDlg(CTableItem& item, int table, int row, QWidget* parent)
    : QDialog(parent), item_(item), table_(table), row_(row < item.RowCount(table) ? row : -1) {
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

void CRowEditDlg::Finish(QGridLayout* form) {
  // Made after the fields, so that Tab reaches the buttons last.
  add_ = new QPushButton(Text("rows.Add"), this);
  edit_ = new QPushButton(Text("rows.Edit"), this);
  close_ = new QPushButton(Text("rows.Close"), this);
  for (QPushButton* b : {add_, edit_, close_}) b->setAccessibleName(FieldAccessibleName(b->text()));
  connect(add_, &QPushButton::clicked, this, &CRowEditDlg::AddRow);
  connect(edit_, &QPushButton::clicked, this, &CRowEditDlg::EditRow);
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

QLabel* CRowEditDlg::AddField(QGridLayout* form, int line, const QString& labelText, QWidget* field, QWidget* unit) {
  auto* label = new QLabel(labelText, this);
  label->setBuddy(field);
  field->setAccessibleName(FieldAccessibleName(labelText));
  form->addWidget(label, line, 0);
  if (unit) {
    form->addWidget(field, line, 1);
    form->addWidget(unit, line, 2);
  } else {
    form->addWidget(field, line, 1, 1, 2);
  }
  return label;
}

QLineEdit* CRowEditDlg::NewEdit(int maxLength, bool digitsOnly) {
  auto* edit = new QLineEdit(this);
  if (maxLength > 0) edit->setMaxLength(maxLength);
  if (digitsOnly) edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
  edit->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 16);
  return edit;
}

QComboBox* CRowEditDlg::NewUnitCombo(std::initializer_list<std::string_view> units, const QString& accessibleName) {
  auto* combo = new QComboBox(this);
  for (std::string_view unit : units) combo->addItem(Qs(unit));
  combo->setAccessibleName(accessibleName);
  return combo;
}

QComboBox* CRowEditDlg::NewFrequencyUnitCombo(const QString& accessibleName) {
  return NewUnitCombo({FrequencyUnitName(0), FrequencyUnitName(1), FrequencyUnitName(2)}, accessibleName);
}

void CRowEditDlg::ShowFrequency(QLineEdit* edit, QComboBox* unit, double hz) {
  edit->setText(Qs(FrequencyEditText(hz)));
  unit->setCurrentIndex(FrequencyUnitFor(hz));
}

FrequencyInput CRowEditDlg::ReadFrequency(const QLineEdit* edit, const QComboBox* unit) {
  return {Ss(edit->text()), unit->currentIndex()};
}

int CRowEditDlg::Refuse(const RowCheck& message) {
  ShowProgramMessage(Qs(message), mb::kOk);
  return -1;
}

void CRowEditDlg::AddRow() {
  if (item_.RowCount(table_) >= item_.GetMaxRows()) return;
  Stored(Store(-1));
}

void CRowEditDlg::EditRow() {
  if (row_ < 0) return;
  Stored(Store(row_));
}

void CRowEditDlg::Stored(int index) {
  if (index < 0) return;
  row_ = index;
  changed_ = true;
  if (rowChanged_) rowChanged_(row_);
  UpdateButtons();
}

void CRowEditDlg::UpdateButtons() {
  add_->setEnabled(item_.RowCount(table_) < item_.GetMaxRows());
  edit_->setEnabled(row_ >= 0);
  // Enter adds a new row until there is one to edit.
  (row_ >= 0 ? edit_ : add_)->setDefault(true);
}

}  // namespace zep::gui
