/*
 * Defines the constructors of the two Read Out Data views, and the list view's first update, which
 * loads toolbar kDatalogToolbar into the frame.
 */
#include "datalog/DatalogViews.h"

#include "app/MainFrame.h"

namespace zep::gui {

namespace {
constexpr int kDatalogToolbar = 130;
}

CDatalogDatabaseView::CDatalogDatabaseView(CMainFrame& frame, QWidget* parent) : CZEPTSView(parent), frame_(frame) {
  setObjectName(QStringLiteral("datalogDatabaseView"));
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);
}

void CDatalogDatabaseView::OnInitialUpdate() {
  // The toolbar is loaded before the base class's initial update runs.
  frame_.LoadToolBar(kDatalogToolbar);
  CZEPTSView::OnInitialUpdate();
}

CDatalogDatasetView::CDatalogDatasetView(QWidget* parent) : CZEPTSView(parent) {
  setObjectName(QStringLiteral("datalogDatasetView"));
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);
}

}  // namespace zep::gui
