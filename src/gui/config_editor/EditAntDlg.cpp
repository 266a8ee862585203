/*
 * Builds the calibration-point dialog for an antenna item. It has a frequency with its unit, a
 * choice between entering an electric antenna factor or a gain, and the value with its unit label.
 * The constructor fills the fields from the current row, if there is one. Changing the input type
 * saves the choice as a setting, relabels the form and converts the typed value to the new form.
 * Store validates the entries and then adds or changes the point.
 */
#include "gui/config_editor/EditAntDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "gui/widgets/GuiText.h"
#include "app/NumberText.h"
#include "app/Settings.h"
#include "config/ConfigNumbers.h"

namespace zep::gui {
namespace {

// Settings section and key under which SwitchForm saves the index of the chosen input type.
constexpr std::string_view kSection = "General Settings";
constexpr std::string_view kViewingType = "Antenna Viewing Type";

}  // namespace

CEditAntDlg::CEditAntDlg(CAntennaItem& antenna, int row, QWidget* parent)
    : RowEditDlg(antenna, 0, row, parent), antenna_(antenna) {
  setWindowTitle(Text("rows.CalPointCaption"));
  frequency_ = NewEdit();
  unit_ = NewFrequencyUnitCombo(Text("rows.FrequencyUnit"));
  inputType_ = new QComboBox(this);
  inputType_->addItems({Text("config.ElectricAntennaFactor"), Text("config.Gain")});
  // Items are added in the order factor then gain, so indices 0 and 1 follow that order.
  inputType_->setCurrentIndex(AntennaViewingType());
  value_ = NewEdit();
  valueUnit_ = new QLabel(this);
  auto* form = new QGridLayout;
  AddField(form, 0, Text("rows.Frequency"), frequency_, unit_);
  inputTypeLabel_ = AddField(form, 1, Text("rows.InputType"), inputType_);
  valueLabel_ = AddField(form, 2, QString(), value_, valueUnit_);
  // The widest unit keeps the dialog from jumping when the form changes.
  valueUnit_->setMinimumWidth(valueUnit_->fontMetrics().horizontalAdvance(QStringLiteral("dB(1/m)  ")));
  // ShowForm writes to inputTypeLabel_ and valueLabel_, so it must run after AddField has set
  // them; until then they are null.
  ShowForm();
  if (CurrentRow() >= 0) {
    const CCalibrationPoint& point = antenna_.Points()[static_cast<size_t>(CurrentRow())];
    const double hz = point.frequency.Value();
    ShowFrequency(frequency_, unit_, hz);
    const double factor = point.factor.Value();
    // The stored value is always a factor; in the gain form it is converted at the point's own
    // frequency and shown with two decimals.
    value_->setText(Qs(GainForm() ? FormatFixed(antenna_.ConvertGainFactor(hz, factor), 2) : FactorEditText(factor)));
  }
  // The connection is made after the initial setCurrentIndex, so building the dialog neither
  // writes the setting nor converts anything.
  connect(inputType_, &QComboBox::currentIndexChanged, this, &CEditAntDlg::SwitchForm);
  Finish(form);
}

bool CEditAntDlg::GainForm() const { return antenna_.UsesGainForm(inputType_->currentIndex()); }

void CEditAntDlg::ShowForm() {
  // Current sensors have only a conversion factor, so the input-type choice and its label are
  // disabled and the value label says so.
  const bool current = antenna_.AntennaProperty().Index() == CAntennaItem::Current;
  inputType_->setEnabled(!current);
  inputTypeLabel_->setEnabled(!current);
  const QString label = Text(current ? "rows.ConversionLabel" : GainForm() ? "rows.GainLabel" : "rows.AntFactorLabel");
  valueLabel_->setText(label);
  value_->setAccessibleName(AccessibleText(label));
  valueUnit_->setText(Qs(antenna_.FactorUnit(inputType_->currentIndex())));
}

void CEditAntDlg::SwitchForm(int form) {
  WriteSettingInt(kSection, kViewingType, form);
  ShowForm();
  NotifyListRedraw();
  // A new row (negative) has no stored point, so only the labels change and the typed text stays
  // as it is.
  if (CurrentRow() < 0) return;
  const double hz = antenna_.Points()[static_cast<size_t>(CurrentRow())].frequency.Value();
  ShowFrequency(frequency_, unit_, hz);
  // The conversion uses the stored frequency, not the typed one; an empty result leaves the field
  // unchanged.
  const std::string converted = ConvertAntennaValueText(antenna_, hz, Ss(value_->text()));
  if (!converted.empty()) value_->setText(Qs(converted));
}

int CEditAntDlg::Store(int row) {
  double hz = 0, factor = 0;
  RowCheck refused =
      CheckAntennaPointInput(antenna_, ReadFrequency(frequency_, unit_), Ss(value_->text()), GainForm(), row, hz, factor);
  if (!refused.empty()) return Refuse(refused);
  // A negative row adds a point; any other row replaces that row. The item's return value is
  // passed through.
  return row < 0 ? antenna_.AddPoint(hz, factor) : antenna_.ChangePoint(row, hz, factor);
}

}  // namespace zep::gui
