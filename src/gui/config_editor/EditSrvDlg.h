#pragma once
// "Edit Service": a band of a service table with its name, or one filled from a GSM channel.
#include "gui/config_editor/RowEditDlg.h"

namespace zep::gui {

class CEditSrvDlg : public RowEditDlg {
  Q_OBJECT
  Q_CLASSINFO("helpChapter", "configuration-editor")
 public:
  CEditSrvDlg(CServiceTableItem& table, int row, QWidget* parent = nullptr);

  QLineEdit* LowerEdit() const { return lower_; }
  QComboBox* LowerUnit() const { return lowerUnit_; }
  QLineEdit* UpperEdit() const { return upper_; }
  QComboBox* UpperUnit() const { return upperUnit_; }
  QLineEdit* NameEdit() const { return name_; }
  QLineEdit* ChannelEdit() const { return channel_; }
  QPushButton* AssignButton() const { return assign_; }

 protected:
  int Store(int row) override;

 private:
  void Assign();

  CServiceTableItem& services_;
  QLineEdit* lower_;
  QComboBox* lowerUnit_;
  QLineEdit* upper_;
  QComboBox* upperUnit_;
  QLineEdit* name_;
  QLineEdit* channel_;
  QPushButton* assign_;
};

}  // namespace zep::gui
