#pragma once
#include <QDialog>

namespace zep::gui {

// "About ZEP-Tools": the logo, the program and its maker, and the version.
class AboutDlg : public QDialog {
  Q_OBJECT
 public:
  explicit AboutDlg(QWidget* parent = nullptr);
};

}  // namespace zep::gui
