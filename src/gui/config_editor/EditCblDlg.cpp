/*
 * Edits one calibration point of a cable: a frequency with its unit and an attenuation factor in
 * dB. The constructor fills both fields from the current row, if there is one.
 */
#include "gui/config_editor/EditCblDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "gui/widgets/GuiText.h"

namespace zep::gui {

CEditCblDlg::CEditCblDlg(CCableItem& cable, int row, QWidget* parent)
    : RowEditDlg(cable, 0, row, parent), cable_(cable) {
  setWindowTitle(Text("rows.CalPointCaption"));
  frequency_ = NewEdit();
  unit_ = NewFrequencyUnitCombo(Text("rows.FrequencyUnit"));
  factor_ = NewEdit();
  auto* form = new QGridLayout;
  AddField(form, 0, Text("rows.Frequency"), frequency_, unit_);
  AddField(form, 1, Text("rows.AttenuationFactor"), factor_, new QLabel(QStringLiteral("dB"), this));
  if (CurrentRow() >= 0) {
    const CCalibrationPoint& point = cable_.Points()[static_cast<size_t>(CurrentRow())];
    ShowFrequency(frequency_, unit_, point.frequency.Value());
    factor_->setText(Qs(FactorEditText(point.factor.Value())));
  }
  Finish(form);
}

int CEditCblDlg::Store(int row) {
  double hz = 0, factor = 0;
  // On success, the checker fills hz and factor; otherwise the refusal text is shown and nothing
  // is written.
  RowCheck refused = CheckCablePointInput(cable_, ReadFrequency(frequency_, unit_), Ss(factor_->text()), row, hz, factor);
  if (!refused.empty()) return Refuse(refused);
  // A negative row appends a point; otherwise the given row is changed.
  return row < 0 ? cable_.AddPoint(hz, factor) : cable_.ChangePoint(row, hz, factor);
}

}  // namespace zep::gui
