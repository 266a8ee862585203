#pragma once
// "Edit Calibration Point" of a cable: frequency and attenuation factor.
#include "gui/config_editor/RowEditDlg.h"

namespace zep::gui {

class CEditCblDlg : public RowEditDlg {
  Q_OBJECT
  Q_CLASSINFO("helpChapter", "configuration-editor")
 public:
  CEditCblDlg(CCableItem& cable, int row, QWidget* parent = nullptr);

  QLineEdit* FrequencyEdit() const { return frequency_; }
  QComboBox* FrequencyUnit() const { return unit_; }
  QLineEdit* FactorEdit() const { return factor_; }

 protected:
  int Store(int row) override;

 private:
  CCableItem& cable_;
  QLineEdit* frequency_;
  QComboBox* unit_;
  QLineEdit* factor_;
};

}  // namespace zep::gui
