#pragma once
// The right pane of the Read Out Data window: the current dataset in the tabs "Values", "Plot" and
// "Configuration", built anew whenever the dataset changes or a device operation ends.
#include <QPointer>

#include "gui/app/ZEPTSDoc.h"

class QTabWidget;

namespace zep::gui {

class CDatalogDatabaseView;
class CDatalogDoc;
class CMainDlg;
class ExposurePage;
class PlotPage;

class CDatalogDatasetView : public ZEPTSView {
  Q_OBJECT
  Q_CLASSINFO("helpChapter", "reading-out")
 public:
  explicit CDatalogDatasetView(QWidget* parent = nullptr);
  // Ctrl+Tab and Ctrl+PgDn in the list switch the pages too.
  void SetDatabaseView(CDatalogDatabaseView* view);
  CDatalogDatabaseView* DatabaseView() const { return databaseView_; }

  void OnUpdate(ZEPTSView* sender, UpdateHint hint, const HintSubject& subject) override;
  // Print and print preview go to the dataset list.
  bool OnCommand(int id) override;
  bool OnUpdateCommand(int id, CommandState& state) override;

  QTabWidget* Tabs() const { return tabs_; }
  CMainDlg* ValuesHost() const { return values_; }
  CMainDlg* GeneralHost() const { return general_; }
  PlotPage* PlotTab() const { return plot_; }
  ExposurePage* ExposureTab() const { return exposure_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Rebuild(UpdateHint hint);
  CDatalogDoc* Doc() const;

  QPointer<CDatalogDatabaseView> databaseView_;
  QTabWidget* tabs_;
  CMainDlg* values_ = nullptr;
  CMainDlg* general_ = nullptr;
  PlotPage* plot_ = nullptr;
  ExposurePage* exposure_ = nullptr;
};

}  // namespace zep::gui
