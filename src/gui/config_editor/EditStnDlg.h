/*
 * Exposes the fields for access from outside. table selects which of the standard's tables the row
 * belongs to.
 */
#pragma once
// "Edit Field": one limit row of a standard's E-field or H-field table.
#include "gui/config_editor/RowEditDlg.h"

namespace zep::gui {

class CEditStnDlg : public RowEditDlg {
  Q_OBJECT
  Q_CLASSINFO("helpChapter", "configuration-editor")
 public:
  // table goes to RowEditDlg; this class reads it back as table_ and declares no copy of its own.
  CEditStnDlg(CStandardItem& standard, int table, int row, QWidget* parent = nullptr);

  QLineEdit* FrequencyEdit() const { return frequency_; }
  QComboBox* FrequencyUnit() const { return unit_; }
  QLineEdit* ValueEdit() const { return value_; }
  QComboBox* ValueUnit() const { return valueUnit_; }
  QLineEdit* SteepnessEdit() const { return steepness_; }

 protected:
  int Store(int row) override;

 private:
  CStandardItem& standard_;
  QLineEdit* frequency_;
  QComboBox* unit_;
  QLineEdit* value_;
  QComboBox* valueUnit_;
  QLineEdit* steepness_;
};

}  // namespace zep::gui
