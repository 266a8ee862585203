#pragma once
// "Document Selection": which of the two documents a command works on, one or both (OK only while
// one is checked).
#include <QDialog>

class QAbstractButton;
class QPushButton;

namespace zep::gui {

class CConfFileTypeSelectionDlg : public QDialog {
  Q_OBJECT
 public:
  CConfFileTypeSelectionDlg(bool configuration, bool library, QWidget* parent = nullptr);
  bool Configuration() const;
  bool Library() const;
  QAbstractButton* ConfigurationBox() const { return configuration_; }
  QAbstractButton* LibraryBox() const { return library_; }
  QPushButton* OkButton() const { return ok_; }

 private:
  QAbstractButton* configuration_ = nullptr;
  QAbstractButton* library_ = nullptr;
  QPushButton* ok_ = nullptr;
};

}  // namespace zep::gui
