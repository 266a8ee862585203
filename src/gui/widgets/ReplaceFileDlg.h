#pragma once
// "The file ... already exists": Yes, Yes To All, No or Cancel.
#include <QDialog>

class QLabel;

namespace zep::gui {

class CReplaceFileDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CReplaceFileDlg(const QString& path, QWidget* parent = nullptr);
  QString Text() const;

 public slots:
  // Esc and the close box stop the run, as Cancel does.
  void reject() override;

 private:
  QLabel* label_ = nullptr;
};

}  // namespace zep::gui
