#pragma once
// "Enter Password": OK is enabled only while the typed text is the right password. Variant 0 guards
// the working mode at start, variant 1 the service unlock of the configuration view.
#include <QDialog>
#include <string>

class QLineEdit;
class QPushButton;

namespace zep::gui {

class CPasswordDlg : public QDialog {
  Q_OBJECT
  Q_CLASSINFO("helpChapter", "getting-started")
 public:
  enum Variant { kModePassword = 0, kServicePassword = 1 };
  CPasswordDlg(Variant variant, int appMode, QWidget* parent = nullptr);

  QLineEdit* Edit() const { return edit_; }
  QPushButton* OkButton() const { return ok_; }

 public slots:
  void reject() override;

 private:
  void OnTextChanged();

  std::u16string expected_;
  QLineEdit* edit_ = nullptr;
  QPushButton* ok_ = nullptr;
};

}  // namespace zep::gui
