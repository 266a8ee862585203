#pragma once
// "Edit Password": sets, changes or removes the password of the current mode.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace zep::gui {

class CEditPasswordDlg : public QDialog {
  Q_OBJECT
  Q_CLASSINFO("helpChapter", "getting-started")
 public:
  explicit CEditPasswordDlg(int appMode, QWidget* parent = nullptr);

  QLineEdit* PasswordEdit() const { return password_; }
  QLineEdit* ConfirmEdit() const { return confirm_; }
  QPushButton* OkButton() const { return ok_; }

 public slots:
  void accept() override;
  void reject() override;

 private:
  int appMode_;
  QLineEdit* password_ = nullptr;
  QLineEdit* confirm_ = nullptr;
  QPushButton* ok_ = nullptr;
};

}  // namespace zep::gui
