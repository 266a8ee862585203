#pragma once
// Export page 178: the file to write, with the filters of the chosen file type.
#include "gui/widgets/FileSelectionPage.h"

namespace zep::gui {

class CExportFilePage : public CFileSelectionPage {
  Q_OBJECT
 public:
  // `onNext` runs with the accepted name after the page's own checks.
  explicit CExportFilePage(std::function<bool(const QStringList&)> onNext, QWidget* parent = nullptr);

  QString NextText() const override;
  bool CanGoBack() const override { return true; }
  int PreviousPage() override;
  void OnActivate() override;
};

}  // namespace zep::gui
