#pragma once
// "Edit Calibration Point" of an antenna or sensor: frequency and a factor, typed as a factor or as
// an isotropic gain ("Antenna Viewing Type"); current sensors have only the conversion factor.
#include "gui/config_editor/RowEditDlg.h"

namespace zep::gui {

class CEditAntDlg : public RowEditDlg {
  Q_OBJECT
  Q_CLASSINFO("helpChapter", "configuration-editor")
 public:
  CEditAntDlg(CAntennaItem& antenna, int row, QWidget* parent = nullptr);

  QLineEdit* FrequencyEdit() const { return frequency_; }
  QComboBox* FrequencyUnit() const { return unit_; }
  QComboBox* InputType() const { return inputType_; }
  QLabel* ValueLabel() const { return valueLabel_; }
  QLineEdit* ValueEdit() const { return value_; }
  QLabel* ValueUnit() const { return valueUnit_; }

 protected:
  int Store(int row) override;

 private:
  bool GainForm() const;
  void ShowForm();
  void SwitchForm(int form);

  CAntennaItem& antenna_;
  QLineEdit* frequency_;
  QComboBox* unit_;
  QLabel* inputTypeLabel_ = nullptr;
  QComboBox* inputType_;
  QLabel* valueLabel_ = nullptr;
  QLineEdit* value_;
  QLabel* valueUnit_;
};

}  // namespace zep::gui
