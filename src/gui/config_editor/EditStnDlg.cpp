/*
 * Edits one limit row of a standard. Each row has a frequency with its unit, a field value with a
 * field unit picked from a combo, and a steepness. The same dialog serves each of the standard's
 * tables; the table index goes to the base and is read back as table_.
 */
#include "gui/config_editor/EditStnDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>

#include "gui/widgets/GuiText.h"

namespace zep::gui {

CEditStnDlg::CEditStnDlg(CStandardItem& standard, int table, int row, QWidget* parent)
    : RowEditDlg(standard, table, row, parent), standard_(standard) {
  setWindowTitle(Text("rows.FieldCaption"));
  frequency_ = NewEdit();
  unit_ = NewFrequencyUnitCombo(Text("rows.FrequencyUnit"));
  value_ = NewEdit();
  // The unit combo starts empty and gets one entry per field unit, so the combo index is the unit
  // index used by FieldUnitName and FieldEditText.
  valueUnit_ = NewUnitCombo({}, Text("rows.ValueUnit"));
  for (int i = 0; i < kFieldUnitCount; ++i) valueUnit_->addItem(Qs(FieldUnitName(i)));
  steepness_ = NewEdit();
  auto* form = new QGridLayout;
  AddField(form, 0, Text("rows.Frequency"), frequency_, unit_);
  AddField(form, 1, Text("rows.Value"), value_, valueUnit_);
  AddField(form, 2, Text("rows.Steepness"), steepness_);
  if (CurrentRow() >= 0) {
    const CLimitRow& limit = standard_.Rows(table_)[static_cast<size_t>(CurrentRow())];
    ShowFrequency(frequency_, unit_, limit.frequency.Value());
    // FieldEditText chooses both the text and the unit it is written in; the combo is set to
    // match.
    const FieldEdit shown = FieldEditText(limit.value.Value());
    value_->setText(Qs(shown.text));
    valueUnit_->setCurrentIndex(shown.unit);
    steepness_->setText(Qs(SteepnessEditText(limit.steepness.Value())));
  }
  Finish(form);
}

int CEditStnDlg::Store(int row) {
  LimitRowValues values;
  // All three entries and the chosen unit are checked together; on success, values holds the
  // frequency, value and steepness to store.
  RowCheck refused = CheckLimitRowInput(standard_, table_, ReadFrequency(frequency_, unit_), Ss(value_->text()),
                                        valueUnit_->currentIndex(), Ss(steepness_->text()), row, values);
  if (!refused.empty()) return Refuse(refused);
  return row < 0 ? standard_.AddRow(table_, values.hz, values.value, values.steepness)
                 : standard_.ChangeRow(table_, row, values.hz, values.value, values.steepness);
}

}  // namespace zep::gui
