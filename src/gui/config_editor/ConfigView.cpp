#include "config_editor/ConfigView.h"

#include "app/MainFrame.h"

namespace zep::gui {

namespace {
constexpr int kConfigurationToolbar = 129;
}

CConfigView::CConfigView(CMainFrame& frame, QWidget* parent) : CZEPTSView(parent), frame_(frame) {
  setObjectName(QStringLiteral("configView"));
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);
}

void CConfigView::OnInitialUpdate() {
  frame_.LoadToolBar(kConfigurationToolbar);
  CZEPTSView::OnInitialUpdate();
}

CConfigurationModeTabDlg::CConfigurationModeTabDlg(bool library, QWidget* parent) : QWidget(parent), library_(library) {
  setObjectName(library ? QStringLiteral("libraryTabDlg") : QStringLiteral("configurationTabDlg"));
}

}  // namespace zep::gui
