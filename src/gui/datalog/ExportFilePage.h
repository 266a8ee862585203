#pragma once
// Export page 178: the file to write, with the filters of the chosen file type.
#include "gui/widgets/FileSelectionPage.h"

namespace zep::gui {

class CExportFilePage : public CFileSelectionPage {
  Q_OBJECT
  Q_CLASSINFO("helpChapter", "exporting")
 public:
  // `onNext` runs with the accepted name after the page's own checks.
  explicit CExportFilePage(std::function<bool(const QStringList&)> onNext, QWidget* parent = nullptr);

  // The name offered while the field is empty or still holds the last offer, by file type.
  void SetSuggestion(std::function<QString(bool excel)> suggest) { suggest_ = std::move(suggest); }

  QString NextText() const override;
  bool CanGoBack() const override { return true; }
  int PreviousPage() override;
  void OnActivate() override;
  // A file that cannot be written is found here, before the export starts, so that nothing chosen
  // so far is lost: the page says why and stays.
  int NextPage() override;

 private:
  std::function<QString(bool)> suggest_;
  QString offered_;
};

}  // namespace zep::gui
