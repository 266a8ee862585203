#pragma once
// "Edit Cell": a scrambling code with its cell name.
#include "gui/config_editor/RowEditDlg.h"

namespace zep::gui {

class CEditClnDlg : public RowEditDlg {
  Q_OBJECT
  Q_CLASSINFO("helpChapter", "configuration-editor")
 public:
  CEditClnDlg(CCellNameTableItem& table, int row, QWidget* parent = nullptr);

  QLineEdit* CodeEdit() const { return code_; }
  QLineEdit* NameEdit() const { return name_; }

 protected:
  int Store(int row) override;

 private:
  CCellNameTableItem& cells_;
  QLineEdit* code_;
  QLineEdit* name_;
};

}  // namespace zep::gui
