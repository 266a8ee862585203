#pragma once
// "Device Diagnostics": the diagnostics list in a two-column grid, saved on request as a text file.
#include <QDialog>
#include <functional>
#include <string>

#include "diagnostics/Diagnostics.h"

class QTableWidget;

namespace zep::gui {

class CDeviceDiagnosticsDlg : public QDialog {
  Q_OBJECT
  Q_CLASSINFO("helpChapter", "diagnostics")
 public:
  CDeviceDiagnosticsDlg(DiagnosticsList list, std::string suggestedName, QWidget* parent = nullptr);

  QTableWidget* Grid() const { return grid_; }
  // Runs before the dialog closes (the link is flushed there).
  void SetOnClose(std::function<void()> onClose) { onClose_ = std::move(onClose); }
  // Writes the list to `path` with the locale's list separator; shows the message on failure.
  bool SaveTo(const QString& path);

 public slots:
  void done(int result) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void OnSave();
  void FitColumns();

  DiagnosticsList list_;
  std::string suggestedName_;
  QTableWidget* grid_ = nullptr;
  std::function<void()> onClose_;
};

}  // namespace zep::gui
