#pragma once
// The Read Out Data document and its two views: the dataset list on the left, the dataset pages on
// the right.
#include "app/Document.h"

namespace zep::gui {

class CMainFrame;

class DatalogDocument : public CZEPTSDoc {
  Q_OBJECT
};

class CDatalogDatabaseView : public CZEPTSView {
  Q_OBJECT
 public:
  CDatalogDatabaseView(CMainFrame& frame, QWidget* parent = nullptr);
  void OnInitialUpdate() override;

 private:
  CMainFrame& frame_;
};

class CDatalogDatasetView : public CZEPTSView {
  Q_OBJECT
 public:
  explicit CDatalogDatasetView(QWidget* parent = nullptr);
  void SetDatabaseView(CDatalogDatabaseView* view) { databaseView_ = view; }
  CDatalogDatabaseView* DatabaseView() const { return databaseView_; }

 private:
  CDatalogDatabaseView* databaseView_ = nullptr;
};

}  // namespace zep::gui
