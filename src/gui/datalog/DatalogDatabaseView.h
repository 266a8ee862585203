#pragma once
// The left pane of the Read Out Data window: the dataset list. A picked row becomes the current
// dataset; a dataset with several sub-datasets opens and closes its sub rows.
#include "gui/app/ZEPTSDoc.h"

class QPushButton;
class QTableView;

namespace zep::gui {

class CMainFrame;
class CDatalogDoc;
class DatasetListModel;
enum class ReportOutput;

class CDatalogDatabaseView : public ZEPTSView {
  Q_OBJECT
  Q_CLASSINFO("helpChapter", "reading-out")
 public:
  explicit CDatalogDatabaseView(CMainFrame* frame, QWidget* parent = nullptr);
  // The frame's constructor form.
  explicit CDatalogDatabaseView(CMainFrame& frame, QWidget* parent = nullptr) : CDatalogDatabaseView(&frame, parent) {}

  void OnInitialUpdate() override;
  void OnUpdate(ZEPTSView* sender, UpdateHint hint, const HintSubject& subject) override;
  bool OnCommand(int id) override;
  bool OnUpdateCommand(int id, CommandState& state) override;

  QTableView* Grid() const { return grid_; }
  // Shown instead of the list while there are no datasets: what to do, with a button for each way.
  QWidget* EmptyPanel() const { return empty_; }
  // The panel's button that runs the command `id`; nullptr when there is none.
  QPushButton* EmptyButton(int id) const;
  DatasetListModel* Model() const { return model_; }
  CDatalogDoc* Doc() const;

 public slots:
  // Print and Print Preview of the read-out summary.
  void OnFilePrint();
  void OnFilePrintPreview();

 private slots:
  // The read-out is about to empty the store: no row may point into it.
  void OnStoreReplaced();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The read-out summary printed, previewed or written as PDF.
  void OutputSummary(ReportOutput output);
  // "Measurement Report...": its dialog, then the report.
  void OnMeasurementReport();
  void FullFill();
  void OnSelectionChanged();
  // Selects the current dataset's row again without making it current anew.
  void ShowCurrentRow();
  void FitColumns();
  bool PrintEnabled() const;
  void BuildEmptyPanel();
  void ShowList(bool shown);

  CMainFrame* frame_;
  QTableView* grid_ = nullptr;
  QWidget* empty_ = nullptr;
  DatasetListModel* model_ = nullptr;
  bool toolbarLoaded_ = false;
  bool quietSelection_ = false;
};

}  // namespace zep::gui
