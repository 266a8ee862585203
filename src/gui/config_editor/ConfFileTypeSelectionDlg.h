#pragma once
// "Document Selection": which of the two documents a command works on, one or both (OK only while
// one is checked).
#include <QDialog>

class QAbstractButton;
class QLabel;
class QPushButton;

namespace zep::gui {

class CConfFileTypeSelectionDlg : public QDialog {
  Q_OBJECT
  Q_CLASSINFO("helpChapter", "configuration-editor")
 public:
  CConfFileTypeSelectionDlg(bool configuration, bool library, QWidget* parent = nullptr);
  bool Configuration() const;
  bool Library() const;
  // The line above the boxes that says what is asked.
  void SetQuestion(const QString& text);
  QString Question() const;
  // The keyboard starts on the box of this document (the one the user was working in).
  void FocusBox(bool library);
  QAbstractButton* ConfigurationBox() const { return configuration_; }
  QAbstractButton* LibraryBox() const { return library_; }
  QPushButton* OkButton() const { return ok_; }

 private:
  QLabel* question_ = nullptr;
  QAbstractButton* configuration_ = nullptr;
  QAbstractButton* library_ = nullptr;
  QPushButton* ok_ = nullptr;
};

}  // namespace zep::gui
