#pragma once
#include <QDialog>

namespace zep::gui {

// "About ZEP-Tools": the logo, the program and its maker, and the version.
class CAboutDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
};

}  // namespace zep::gui
