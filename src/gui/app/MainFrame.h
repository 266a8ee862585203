#pragma once
// The one top-level window: menu bar, toolbar, status bar, the two side panes of Device
// Configuration and the view area; its layout and placement persist between runs.
#include <QMainWindow>
#include <QPointer>
#include <map>
#include <memory>
#include <vector>

#include "gui/app/CommandTarget.h"
#include "gui/app/WindowPlacement.h"

class QAction;
class QDockWidget;
class QShortcut;
class QSplitter;
class QTimer;
class QToolBar;

namespace zep::gui {

class CZEPTOOLSApp;
class MainStatusBar;

class CMainFrame : public QMainWindow, public CommandTarget {
  Q_OBJECT
 public:
  explicit CMainFrame(CZEPTOOLSApp& app);
  ~CMainFrame() override;

  // Title "ZEP-Tools" plus the mode's title, and the main menu pruned for the mode.
  void SetTitleAndMenu(int appMode);
  // Loads toolbar 129 or 130 and shows it.
  void LoadToolBar(int toolbarId);
  // Shows the frame: the stored placement at the first activation, the bar layout at the next.
  void ActivateFrame();
  // Replaces the view area; the previous view is destroyed.
  void SetView(QWidget* view);
  QWidget* View() const;
  // The Read Out Data splitter: one row, two columns.
  QSplitter* CreateSplitter(QWidget* left, QWidget* right);
  QSplitter* Splitter() const;
  // Widgets shown inside the side panes (the configuration and library tab dialogs).
  void SetPaneContents(QWidget* configuration, QWidget* library);
  // Accelerator table 280 (Device Configuration) or 135 (Read Out Data).
  void InstallAccelerators(int tableId);
  // Extra command targets ahead of the frame (the side panes' dialogs).
  void AddCommandTarget(CommandTarget* target);
  void RemoveCommandTarget(CommandTarget* target);

  // The state-driven update of every command: enabled and checked from the routing.
  void UpdateCommandUI();
  // Runs a command through the routing, when it is enabled.
  bool ExecuteCommand(int id);

  QAction* Action(int id) const;
  MainStatusBar* StatusBar() const { return statusBar_; }
  QToolBar* ToolBar() const { return toolBar_; }
  QDockWidget* ConfigurationPane() const { return configurationPane_; }
  QDockWidget* LibraryPane() const { return libraryPane_; }

  void RestoreDefaultView();
  void ChangeTheme();

  bool OnCommand(int id) override;
  bool OnUpdateCommand(int id, CommandState& state) override;

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void CreateActions();
  void CreatePanes();
  void DockPanesDefault();
  void StoreOnDestroy();
  std::vector<CommandTarget*> RouteTargets() const;

  CZEPTOOLSApp& app_;
  std::map<int, QAction*> actions_;
  MainStatusBar* statusBar_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QDockWidget* configurationPane_ = nullptr;
  QDockWidget* libraryPane_ = nullptr;
  QPointer<QSplitter> splitter_;
  std::vector<QShortcut*> accelerators_;
  std::vector<CommandTarget*> extraTargets_;
  QTimer* updateTimer_ = nullptr;
  FramePlacement storedPlacement_;
  bool layoutLoaded_ = false;
  bool stored_ = false;
};

}  // namespace zep::gui
