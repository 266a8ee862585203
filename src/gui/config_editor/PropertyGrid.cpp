/*
 * Implements the property grid's model, its editing delegate and the cell widgets.
 * PropertyGridModel holds the rows and a Commit callback given together by SetRows; column 0 shows
 * each property's caption and column 1 the text built by ValueText. The delegate picks an editor
 * from the row's PropertyCell kind, loads it from Qt::EditRole and writes back through setData,
 * which hands the value to the Commit callback and then repaints every cell. The choice and date
 * editors commit as soon as a choice is made, instead of waiting for focus to leave the cell.
 */
#include "gui/config_editor/PropertyGrid.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>
#include <QWheelEvent>

#include "app/DateText.h"
#include "datalog/UserDates.h"
#include "gui/widgets/GuiStrings.h"
#include "gui/widgets/GuiText.h"
#include "gui/widgets/DateSelectionDlg.h"

namespace zep::gui {

namespace {
// Only for rows whose cell is PropertyCell::Date: the static_cast assumes the property really is a
// CDateProperty. The stored year is an offset that is added to 2000.
QDate DateOf(const CProperty& property) {
  const auto& date = static_cast<const CDateProperty&>(property);
  return QDate(2000 + date.YearOffset(), date.Month(), date.Day());
}
}  // namespace

// The whole input is refused rather than trimmed, so a pasted text with a comma, semicolon or line
// break, or one longer than maxLength_, leaves the field as it was. Intermediate is never
// answered, and a maxLength_ of 0 or less sets no length limit.
QValidator::State NameValidator::validate(QString& input, int& pos) const {
  (void)pos;
  for (QChar c : input)
    if (c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
      return Invalid;
  if (maxLength_ > 0 && input.size() > maxLength_) return Invalid;
  return Acceptable;
}

// Rows and callback are swapped inside a model reset, so views discard every index they held into
// the previous rows.
void PropertyGridModel::SetRows(std::vector<PropertyRow> rows, Commit commit) {
  beginResetModel();
  rows_ = std::move(rows);
  commit_ = std::move(commit);
  endResetModel();
}

// Repaints both columns of every row after the properties changed elsewhere; with no rows there is
// nothing to signal.
void PropertyGridModel::Refresh() {
  if (!rows_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, 1));
}

// A non-null fixedText wins over the property, and a row with neither yields a null QString. Name
// cells drop the first hiddenPrefix characters: with a prefix of 4, a stored "USR Probe" shows as
// "Probe". Dates are built at midnight and formatted with the user's date format, and MNOL values
// get a blank and the dBm unit.
QString PropertyGridModel::ValueText(int row) const {
  const PropertyRow& r = Row(row);
  if (!r.fixedText.isNull() || !r.property) return r.fixedText;
  switch (r.cell) {
    case PropertyCell::Name:
    case PropertyCell::LongName:
      return Qs(r.property->ToText()).mid(r.hiddenPrefix);
    case PropertyCell::Date: {
      const QDate d = DateOf(*r.property);
      return Qs(LoadUserDateFormat().Date(OleDate::FromParts({d.year(), d.month(), d.day(), 0, 0, 0, 0})));
    }
    case PropertyCell::Choice: return Qs(static_cast<const CChoiceProperty*>(r.property)->DisplayText());
    case PropertyCell::Mnol: return Qs(r.property->ToText()) + QLatin1Char(' ') + Text("cfged.Dbm");
    case PropertyCell::Text: return Qs(r.property->ToText());
  }
  return {};
}

// A flat table: only the invisible root has rows, and columnCount below keeps the same rule.
int PropertyGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int PropertyGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

// Column 0 gives the caption and reports kDataRow false. Column 1 reports kDataRow true and a kind
// that is DateSelection for date rows and String for every other row. EditRole gives editors the
// raw value: the choice index, a QDate, or the MNOL number without its unit.
QVariant PropertyGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const PropertyRow& r = Row(index.row());
  if (index.column() == 0) {
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
      return r.property ? Qs(r.property->GetCaption()) : QString();
    if (role == cellrole::kDataRow) return false;
    return {};
  }
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return ValueText(index.row());
    case Qt::EditRole:
      if (r.cell == PropertyCell::Choice) return static_cast<const CChoiceProperty*>(r.property)->Index();
      if (r.cell == PropertyCell::Date) return DateOf(*r.property);
      if (r.cell == PropertyCell::Mnol) return Qs(r.property->ToText());
      return ValueText(index.row());
    case Qt::AccessibleDescriptionRole:
      return r.property ? Qs(r.property->GetCaption()) : QString();
    case cellrole::kDataRow:
      return true;
    case cellrole::kKind:
      return static_cast<int>(r.cell == PropertyCell::Date ? CellKind::DateSelection : CellKind::String);
    default:
      return {};
  }
}

// Only edits of the value column are passed on, and only while a Commit is set. Every cell is then
// marked changed, whether the value was taken or not, so that each one reads its text again.
bool PropertyGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || index.column() != 1 || !commit_) return false;
  const bool taken = commit_(index.row(), value);
  emit dataChanged(this->index(0, 0), this->index(rowCount() - 1, 1));
  return taken;
}

// The caption column is enabled but cannot be selected or edited.
Qt::ItemFlags PropertyGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  if (index.column() == 0) return Qt::ItemIsEnabled;
  const PropertyRow& r = Row(index.row());
  // Cells that cannot be edited are drawn greyed.
  if (!r.editable) return Qt::ItemIsSelectable;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

// A line edit serves names and MNOL, and only name cells get the NameValidator with the row's
// maxLength. Choice rows get a ChoiceCellBox filled from the property's display list, and date
// rows get a DateCellEditor. Text rows and the caption column get no editor.
QWidget* PropertyCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const {
  (void)option;
  const auto* model = qobject_cast<const PropertyGridModel*>(index.model());
  if (!model || index.column() != 1) return nullptr;
  const PropertyRow& r = model->Row(index.row());
  const QString caption = r.property ? Qs(r.property->GetCaption()) : QString();
  switch (r.cell) {
    case PropertyCell::Name:
    case PropertyCell::LongName:
    case PropertyCell::Mnol: {
      auto* edit = new QLineEdit(parent);
      edit->setAccessibleName(caption);
      if (r.cell != PropertyCell::Mnol) edit->setValidator(new NameValidator(r.maxLength, edit));
      return edit;
    }
    case PropertyCell::Choice: {
      auto* box = new ChoiceCellBox(parent);
      box->setAccessibleName(caption);
      for (const std::string& entry : r.property->Info().DisplayList()) box->addItem(Qs(entry));
      // createEditor is const, but emitting commitData and closeEditor needs a non-const delegate.
      auto* self = const_cast<PropertyCellDelegate*>(this);
      // activated also fires when the current entry is picked again, so choosing the same entry
      // still closes the editor.
      connect(box, &QComboBox::activated, self, [self, box] {
        emit self->commitData(box);
        emit self->closeEditor(box);
      });
      return box;
    }
    case PropertyCell::Date: {
      // The editor shows the formatted text and gets the QDate from EditRole as the dialog's
      // preset.
      auto* editor = new DateCellEditor(model->ValueText(index.row()), index.data(Qt::EditRole).toDate(), caption, parent);
      auto* self = const_cast<PropertyCellDelegate*>(this);
      connect(editor, &DateCellEditor::DateChosen, self, [self, editor] {
        emit self->commitData(editor);
        emit self->closeEditor(editor);
      });
      return editor;
    }
    case PropertyCell::Text: break;
  }
  return nullptr;
}

// The text is selected so that typing replaces it. A DateCellEditor matches neither cast; it was
// already filled in its constructor.
void PropertyCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
    edit->setText(index.data(Qt::EditRole).toString());
    edit->selectAll();
  } else if (auto* box = qobject_cast<QComboBox*>(editor)) {
    box->setCurrentIndex(index.data(Qt::EditRole).toInt());
  }
}

// A date editor whose dialog was never accepted keeps an invalid date, and then nothing is
// written.
void PropertyCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
    model->setData(index, edit->text(), Qt::EditRole);
  } else if (auto* box = qobject_cast<QComboBox*>(editor)) {
    model->setData(index, box->currentIndex(), Qt::EditRole);
  } else if (auto* date = qobject_cast<DateCellEditor*>(editor)) {
    if (date->ChosenDate().isValid()) model->setData(index, date->ChosenDate(), Qt::EditRole);
  }
}

// A read-only, frameless line edit shows the date beside the button that opens the dialog.
// Auto-fill paints the widget's background, so the cell's own text does not show through.
DateCellEditor::DateCellEditor(const QString& text, const QDate& preset, const QString& accessibleName,
                               QWidget* parent)
    : QWidget(parent), preset_(preset) {
  setAutoFillBackground(true);
  auto* shown = new QLineEdit(text, this);
  shown->setReadOnly(true);
  shown->setFrame(false);
  shown->setAccessibleName(accessibleName);
  auto* button = new QToolButton(this);
  button->setObjectName(QStringLiteral("dateButton"));
  button->setText(QStringLiteral("..."));
  button->setAccessibleName(Text(str::kSelectDate));
  button->setFocusPolicy(Qt::StrongFocus);
  connect(button, &QToolButton::clicked, this, &DateCellEditor::OpenDialog);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(shown, 1);
  layout->addWidget(button);
  setFocusProxy(button);
  // Focus given to the editor goes to its button: a key typed on the cell lands here.
  setFocusPolicy(Qt::StrongFocus);
}

// Any other key that produces text without Ctrl or Alt is swallowed, so typing never reaches the
// view. Navigation keys and shortcuts go on to QWidget's handler.
void DateCellEditor::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F4:
      event->accept();
      OpenDialog();
      return;
    default:
      break;
  }
  if (!event->text().isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void PropertyGridView::keyboardSearch(const QString& search) { (void)search; }

void ChoiceCellBox::wheelEvent(QWheelEvent* event) { event->ignore(); }

// The dialog starts on the preset date. A cancel leaves chosen_ unchanged and emits nothing, so
// setModelData writes only after an accepted dialog.
void DateCellEditor::OpenDialog() {
  CDateSelectionDlg dialog(preset_.day(), preset_.month(), preset_.year(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  chosen_ = QDate(dialog.Year(), dialog.Month(), dialog.Day());
  emit DateChosen();
}

}  // namespace zep::gui
