#pragma once
// "Document Selection" with radio buttons: which one of the two configuration documents to print.
#include <QDialog>

class QRadioButton;

namespace zep::gui {

class CConfFileTypeSelectionRadioDlg : public QDialog {
  Q_OBJECT
  Q_CLASSINFO("helpChapter", "printing")
 public:
  CConfFileTypeSelectionRadioDlg(bool libraryPreset, QWidget* parent = nullptr);
  bool LibraryChosen() const;

 private:
  QRadioButton* configuration_;
  QRadioButton* library_;
};

}  // namespace zep::gui
