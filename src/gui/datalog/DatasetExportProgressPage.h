#pragma once
// Export page 285: runs the export worker and follows its notifications; Cancel stops the worker
// before its next data object and waits for it, so the files written so far stay.
#include <QString>
#include <memory>

#include "datalog/DatasetExport.h"
#include "gui/widgets/WizardPage.h"

class QLabel;
class QProgressBar;

namespace zep {
class CDatasetTree;
class Dispatcher;
class Prompts;
}  // namespace zep

namespace zep::gui {

class CDatasetExportProgressPage : public CWizardPage {
  Q_OBJECT
  Q_CLASSINFO("helpChapter", "exporting")
 public:
  static constexpr int kTemplate = 285;
  CDatasetExportProgressPage(const CDatasetTree& store, Dispatcher& dispatcher, Prompts& prompts,
                             QWidget* parent = nullptr);
  ~CDatasetExportProgressPage() override;

  void SetPath(const QString& path) { path_ = path; }
  QProgressBar* Bar() const { return bar_; }
  QString CurrentName() const;
  bool Finished() const { return finished_; }

  bool CanGoBack() const override { return false; }
  bool CanGoNext() const override { return false; }
  void OnCreatePage() override;
  void OnActivate() override;
  void OnWizardCancel() override;

 private:
  void OnNotification(const ExportNotification& n);

  const CDatasetTree& store_;
  Dispatcher& dispatcher_;
  Prompts& prompts_;
  QString path_;
  ExportFormatParameters params_;
  std::unique_ptr<ExportWorker> worker_;
  bool running_ = false;
  bool finished_ = false;
  QProgressBar* bar_ = nullptr;
  QLabel* name_ = nullptr;
};

}  // namespace zep::gui
