/*
 * Builds the main window around one QAction per menu or toolbar command, and routes each command
 * along a chain of targets: the focused view, every view of the central area, their documents,
 * registered extra targets, the frame, then the application. A 250 ms timer and each menu's
 * aboutToShow re-query every action's enabled and checked state through that same route. The two
 * left dock panes, the toolbar and the status bar are created once. The window placement is read
 * at construction and applied at the first ActivateFrame, and dock layouts are stored per mode
 * under one settings section at close. SetView and CreateSplitter replace the central widget and
 * destroy the old one.
 */
#include "gui/app/MainFrame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>

#include "gui/app/AboutDlg.h"
#include "app/AppMode.h"
#include "gui/app/Accelerators.h"
#include "gui/app/CommandIds.h"
#include "gui/app/CommandRegistry.h"
#include "gui/app/ZEPTSDoc.h"
#include "gui/app/EditPasswordDlg.h"
#include "gui/widgets/GuiText.h"
#include "gui/widgets/Icons.h"
#include "gui/app/MainMenu.h"
#include "gui/app/MainStatusBar.h"
#include "gui/help/HelpKeys.h"
#include "app/Settings.h"
#include "gui/app/Themes.h"
#include "gui/app/ZepToolsApp.h"
#include "gui/app/AppLink.h"

namespace zep::gui {
namespace {

// Each tick re-queries every action through the whole route, so a lower value means more work per
// second.
constexpr int kUpdateIntervalMs = 250;
// Settings section that holds the saved QMainWindow state blobs; the three names below are its
// keys.
constexpr const char* kLayoutSection = "Bar Layouts";
constexpr const char* kConfigurationLayout = "Device Configuration";
// The arrangement DockPanesDefault produces at the first Device Configuration activation;
// RestoreDefaultView returns to it.
constexpr const char* kConfigurationDefaultLayout = "Device Configuration Default";
constexpr const char* kDatalogLayout = "Datalog";

// Returns an empty array when the setting is absent, which every caller takes to mean that no
// layout is stored.
QByteArray ReadLayout(const char* name) {
  const auto bytes = GetSettingBinary(kLayoutSection, name);
  if (!bytes) return {};
  return QByteArray(reinterpret_cast<const char*>(bytes->data()), static_cast<qsizetype>(bytes->size()));
}

void WriteLayout(const char* name, const QByteArray& state) {
  WriteSettingBinary(kLayoutSection, name, state.constData(), static_cast<std::size_t>(state.size()));
}

// The left column of the Read Out Data splitter takes 45 % of the width.
void SetLeftColumn(QSplitter& splitter, int width) {
  // Integer arithmetic: for a width of 1000 the left column gets 450 and the right gets 1000 - 450
  // - handle width, clamped at zero so a narrow splitter never gets a negative size.
  const int left = width * 45 / 100;
  splitter.setSizes({left, std::max(0, width - left - splitter.handleWidth())});
}

}  // namespace

CMainFrame::CMainFrame(CZEPTOOLSApp& app) : app_(app) {
  setObjectName(QStringLiteral("mainFrame"));
  setWindowIcon(NamedIcon(QStringLiteral("zeptools")));
  setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks);
  // A sensible first size; the stored placement replaces it at the first activation.
  const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                        : QRect(0, 0, 1280, 800);
  // Each side is the smaller of a fixed size and 90 % of the screen: on a 1280 by 800 screen,
  // min(1100, 1152) = 1100 and min(760, 720) = 720.
  resize(std::min(1100, screen.width() * 9 / 10), std::min(760, screen.height() * 9 / 10));

  // Actions are created first because the menu built by SetTitleAndMenu and any toolbar only look
  // them up by id.
  CreateActions();
  menuBar()->setObjectName(QStringLiteral("menuBar"));
  menuBar()->setVisible(true);

  toolBar_ = new QToolBar(this);
  toolBar_->setObjectName(QStringLiteral("toolBar59392"));
  toolBar_->setIconSize(QSize(16, 16));
  toolBar_->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
  addToolBar(Qt::TopToolBarArea, toolBar_);
  // Stays hidden until LoadToolBar fills it for a mode.
  toolBar_->hide();

  statusBar_ = new MainStatusBar(this);
  setStatusBar(statusBar_);

  CreatePanes();
  DockPanesDefault();
  // The side panes belong to Device Configuration; ActivateFrame shows them in that mode.
  configurationPane_->hide();
  libraryPane_->hide();

  // Kept until the first ActivateFrame, which applies it once and then clears its showCommand.
  if (const auto placement = ReadWindowPlacement()) storedPlacement_ = FramePlacement::FromRecord(*placement);
  // An empty placeholder occupies the central area until SetView installs a view.
  setCentralWidget(new QWidget(this));
  setAcceptDrops(true);

  updateTimer_ = new QTimer(this);
  connect(updateTimer_, &QTimer::timeout, this, &CMainFrame::UpdateCommandUI);
  updateTimer_->start(kUpdateIntervalMs);
  SetTitleAndMenu(0);
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::CreateActions() {
  const CommandRegistry& commands = InstalledCommands();
  for (int id : AllMenuCommands()) {
    // Dereferenced without a check, because every id from AllMenuCommands comes from this same
    // registry.
    const Command& c = *commands.Find(id);
    auto* action = new QAction(CommandText(c), this);
    action->setObjectName(QStringLiteral("cmd%1").arg(id));
    if (c.icon) action->setIcon(NamedIcon(QString::fromLatin1(c.icon)));
    action->setIconVisibleInMenu(false);
    action->setStatusTip(CommandPrompt(c));
    action->setToolTip(CommandShortName(c));
    action->setProperty("commandId", id);
    if (c.help) action->setProperty(kHelpChapterKey, QString::fromLatin1(c.help));
    action->setCheckable(c.checkable);
    // Triggering goes through ExecuteCommand, so an action that fires while its command is
    // disabled or unhandled does nothing.
    connect(action, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
    actions_[id] = action;
  }
}

void CMainFrame::CreatePanes() {
  auto makePane = [this](int id) {
    // The pane title is the part of the command's string after its first newline.
    auto* pane = new QDockWidget(TextAfterNewline(id), this);
    pane->setObjectName(QStringLiteral("pane%1").arg(id));
    // Panes may dock only on the left, though they can still be floated.
    pane->setAllowedAreas(Qt::LeftDockWidgetArea);
    pane->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                      QDockWidget::DockWidgetFloatable);
    pane->setWidget(new QWidget(pane));
    return pane;
  };
  configurationPane_ = makePane(cmd::kViewConfiguration);
  libraryPane_ = makePane(cmd::kViewLibrary);
}

void CMainFrame::DockPanesDefault() {
  for (QDockWidget* pane : {configurationPane_, libraryPane_}) {
    // Floating panes are docked back before being added, so this also undoes any arrangement the
    // user made.
    pane->setFloating(false);
    addDockWidget(Qt::LeftDockWidgetArea, pane);
  }
  // Stacks the library pane below the configuration pane.
  splitDockWidget(configurationPane_, libraryPane_, Qt::Vertical);
  // Each pane is two fifths of the client width wide and half its height high.
  const QSize client = size();
  // For a 1100 by 760 frame, each pane asks for 440 pixels of width and 380 of height; Qt may
  // adjust these to the space available.
  resizeDocks({configurationPane_, libraryPane_}, {client.width() * 2 / 5, client.width() * 2 / 5}, Qt::Horizontal);
  resizeDocks({configurationPane_, libraryPane_}, {client.height() / 2, client.height() / 2}, Qt::Vertical);
}

void CMainFrame::SetPaneContents(QWidget* configuration, QWidget* library) {
  // A null argument leaves that pane's current widget in place.
  if (configuration) configurationPane_->setWidget(configuration);
  if (library) libraryPane_->setWidget(library);
}

void CMainFrame::SetTitleAndMenu(int appMode) {
  setWindowTitle(Qs(FrameTitle(appMode)));
  // Each rebuild adds menus; UniqueConnection keeps any menu connected only once, however often
  // this runs.
  BuildMainMenu(*menuBar(), [this](int id) { return Action(id); }, appMode, true);
  for (QMenu* menu : menuBar()->findChildren<QMenu*>())
    connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI, Qt::UniqueConnection);
  // Refreshes the states at once, so the new menu does not wait for the next timer tick.
  UpdateCommandUI();
}

void CMainFrame::LoadToolBar(int toolbarId) {
  FillToolBar(*toolBar_, [this](int id) { return Action(id); }, toolbarId);
  toolBar_->show();
}

void CMainFrame::ActivateFrame() {
  const int mode = app_.Mode();
  if (mode == kModeDeviceConfiguration) {
    configurationPane_->show();
    libraryPane_->show();
  }
  // An activation that has a stored placement only applies it and returns; the mode's bar layout
  // is loaded at the next activation.
  if (storedPlacement_.showCommand != FramePlacement::kNone) {
    storedPlacement_.ApplyTo(*this);
    // Cleared so that the placement is applied a single time.
    storedPlacement_.showCommand = FramePlacement::kNone;
    return;
  }
  // The bar layout of the mode is loaded once; later activations keep what the user arranged.
  if (!layoutLoaded_ && mode != kModeNone) {
    layoutLoaded_ = true;
    if (mode == kModeDeviceConfiguration) {
      // The frame is shown first so the docks get real geometry before the default layout is
      // captured.
      if (!isVisible()) show();
      DockPanesDefault();
      // Lets the docks settle to their sizes before saveState records them as the default.
      QApplication::processEvents();
      // The default is captured before the user's stored layout is restored, so RestoreDefaultView
      // can return to it later.
      WriteLayout(kConfigurationDefaultLayout, saveState());
      const QByteArray layout = ReadLayout(kConfigurationLayout);
      // An empty result means no layout is stored, and the default arrangement stays.
      if (!layout.isEmpty()) restoreState(layout);
    } else {
      const QByteArray layout = ReadLayout(kDatalogLayout);
      if (!layout.isEmpty()) restoreState(layout);
    }
  }
  if (!isVisible()) show();
}

void CMainFrame::SetView(QWidget* view) {
  // Cleared because the splitter, when it is the current view, is deleted below.
  splitter_.clear();
  // A null view becomes an empty widget, so the central area always has a widget.
  if (!view) view = new QWidget(this);
  // Taking the old widget out first keeps it alive until the new one is installed; it is then
  // deleted here.
  QWidget* old = takeCentralWidget();
  setCentralWidget(view);
  delete old;
}

QWidget* CMainFrame::View() const { return centralWidget(); }

QSplitter* CMainFrame::CreateSplitter(QWidget* left, QWidget* right) {
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->setObjectName(QStringLiteral("splitter59648"));
  splitter->setChildrenCollapsible(false);
  splitter->addWidget(left);
  splitter->addWidget(right);
  // SetView clears splitter_, so the pointer is set only after the splitter is installed.
  SetView(splitter);
  splitter_ = splitter;
  // A splitter that has just been created has no laid-out width yet, so the frame's width is used
  // when it is larger.
  SetLeftColumn(*splitter, std::max(splitter->width(), this->width()));
  return splitter;
}

QSplitter* CMainFrame::Splitter() const { return splitter_; }

void CMainFrame::InstallAccelerators(int tableId) {
  // The previous shortcuts are deleted, so switching tables leaves no key of the old table active.
  for (QShortcut* s : accelerators_) delete s;
  accelerators_.clear();
  for (const Accelerator& acc : AcceleratorTable(tableId)) {
    auto* shortcut = new QShortcut(acc.key, this);
    // The key works anywhere in this window, the docked panes included.
    shortcut->setContext(Qt::WindowShortcut);
    const int id = acc.commandId;
    // Goes through ExecuteCommand, so a disabled command ignores its key.
    connect(shortcut, &QShortcut::activated, this, [this, id] { ExecuteCommand(id); });
    accelerators_.push_back(shortcut);
  }
}

// No duplicate check is made here; RouteTargets drops repeats when it builds the route.
void CMainFrame::AddCommandTarget(CommandTarget* target) { extraTargets_.push_back(target); }

void CMainFrame::RemoveCommandTarget(CommandTarget* target) {
  // Removes every occurrence of the target.
  extraTargets_.erase(std::remove(extraTargets_.begin(), extraTargets_.end(), target), extraTargets_.end());
}

// The order decides which target answers a command first; add skips nulls and targets already
// listed, so a focused view that also sits in the central area appears once.
std::vector<CommandTarget*> CMainFrame::RouteTargets() const {
  std::vector<CommandTarget*> targets;
  auto add = [&targets](CommandTarget* t) {
    if (t && std::find(targets.begin(), targets.end(), t) == targets.end()) targets.push_back(t);
  };
  // Walks up from the focused widget to the nearest enclosing ZEPTSView and takes only that first
  // one.
  std::vector<ZEPTSView*> views;
  // The view that has the focus comes first, then every view of the view area.
  for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
    if (auto* v = qobject_cast<ZEPTSView*>(w)) {
      views.push_back(v);
      break;
    }
  // findChildren searches recursively, so views inside a splitter are included.
  if (QWidget* area = centralWidget()) {
    if (auto* v = qobject_cast<ZEPTSView*>(area)) views.push_back(v);
    for (ZEPTSView* v : area->findChildren<ZEPTSView*>()) views.push_back(v);
  }
  for (ZEPTSView* v : views) add(v);
  // Documents come after all views, so a view's own handler answers before its document's; views
  // sharing one document add it once.
  for (ZEPTSView* v : views) add(v->GetDocument());
  for (CommandTarget* t : extraTargets_) add(t);
  // const_cast is needed because the frame is itself a command target while this method is const.
  add(const_cast<CMainFrame*>(this));
  // The application is the last target asked.
  add(&app_);
  return targets;
}

namespace {

// Whether `id` is handled now, and its state: the command's own update rule, else the first target
// of the route that knows it.
bool QueryState(int id, const CommandRoute& route, CommandState& state) {
  // A registry update rule takes over completely: its result is returned even when false, and no
  // target is asked.
  const Command* c = InstalledCommands().Find(id);
  if (c && c->update) return c->update(route, state);
  for (CommandTarget* t : route.Targets())
    if (t->OnUpdateCommand(id, state)) return true;
  return false;
}

}  // namespace

void CMainFrame::UpdateCommandUI() {
  // One route is built per refresh and shared by every action.
  const CommandRoute route(RouteTargets());
  for (auto& [id, action] : actions_) {
    CommandState state;
    // A command that nobody handles is disabled.
    const bool handled = QueryState(id, route, state);
    action->setEnabled(handled && state.enabled);
    // An unhandled checkable command is shown unchecked.
    if (action->isCheckable()) action->setChecked(handled && state.checked);
  }
}

bool CMainFrame::ExecuteCommand(int id) {
  const CommandRoute route(RouteTargets());
  CommandState state;
  // A command runs only when it is handled and enabled, the same rule that disables its action, so
  // keys and menus agree.
  if (!QueryState(id, route, state) || !state.enabled) return false;
  bool done = false;
  const Command* c = InstalledCommands().Find(id);
  // A registry run function replaces dispatch to targets and always counts as done.
  if (c && c->run) {
    c->run(route);
    done = true;
  } else {
    // done is assigned inside the condition; the loop stops at the first target that handles the
    // command.
    for (CommandTarget* t : route.Targets())
      if ((done = t->OnCommand(id))) break;
  }
  // States are refreshed at once because the command may have changed them.
  UpdateCommandUI();
  return done;
}

QAction* CMainFrame::Action(int id) const {
  auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

bool CMainFrame::OnUpdateCommand(int id, CommandState& state) {
  AppLink* link = app_.Link();
  // Busy only when a link exists and cannot start an action; with no link, nothing counts as busy.
  const bool busy = link && !link->CanStartAction();
  switch (id) {
    case cmd::kChangeTheme:
    case cmd::kAppAbout:
    case cmd::kAppExit:
      // These are always handled, with state left as it was constructed.
      return true;
    case cmd::kEditPassword:
      state.enabled = app_.Mode() != kModeNone;
      return true;
    case cmd::kRestoreDefaultView:
      state.enabled = !busy;
      return true;
    case cmd::kViewConfiguration:
      // isHidden reflects the pane's own flag, so the check is right even while the frame itself
      // is not shown.
      state.checked = !configurationPane_->isHidden();
      return true;
    case cmd::kViewLibrary:
      state.checked = !libraryPane_->isHidden();
      return true;
    case cmd::kViewToolBar:
      state.checked = !toolBar_->isHidden();
      return true;
    case cmd::kViewStatusBar:
      state.checked = !statusBar_->isHidden();
      return true;
    default:
      return false;
  }
}

bool CMainFrame::OnCommand(int id) {
  switch (id) {
    case cmd::kChangeTheme: ChangeTheme(); return true;
    case cmd::kRestoreDefaultView: RestoreDefaultView(); return true;
    // Toggles: a hidden pane is shown and a shown one is hidden.
    case cmd::kViewConfiguration: configurationPane_->setVisible(configurationPane_->isHidden()); return true;
    case cmd::kViewLibrary: libraryPane_->setVisible(libraryPane_->isHidden()); return true;
    case cmd::kViewToolBar: toolBar_->setVisible(toolBar_->isHidden()); return true;
    case cmd::kViewStatusBar: statusBar_->setVisible(statusBar_->isHidden()); return true;
    case cmd::kAppExit: close(); return true;
    case cmd::kAppAbout: {
      // Runs modally; exec returns once the dialog closes.
      AboutDlg about(this);
      about.exec();
      return true;
    }
    case cmd::kEditPassword: {
      CEditPasswordDlg dialog(app_.Mode(), this);
      dialog.exec();
      return true;
    }
    default:
      return false;
  }
}

void CMainFrame::RestoreDefaultView() {
  const int mode = app_.Mode();
  if (mode == kModeDeviceConfiguration) {
    const QByteArray layout = ReadLayout(kConfigurationDefaultLayout);
    // Falls back to the built-in arrangement when no default was stored or restoring it fails.
    if (layout.isEmpty() || !restoreState(layout)) DockPanesDefault();
    // Whatever the stored layout holds, both panes come back docked on the left.
    for (QDockWidget* pane : {configurationPane_, libraryPane_}) {
      if (pane->isFloating()) pane->setFloating(false);
      pane->show();
    }
  } else if (mode == kModeReadOutData) {
    // One read of the guarded pointer: the splitter may have gone with its view.
    if (QSplitter* splitter = splitter_.data()) SetLeftColumn(*splitter, splitter->width());
  }
  // The initial layout has both bars.
  if (mode != kModeNone) {
    toolBar_->show();
    statusBar_->show();
  }
}

void CMainFrame::ChangeTheme() {
  // Toggles between two themes; any theme other than Studio2005 switches to Studio2005.
  InstallTheme(CurrentTheme() == Theme::Studio2005 ? Theme::XP : Theme::Studio2005);
  update();
  // Tells the rest of the application through a ThemeChanged hint.
  app_.BroadcastUpdate(UpdateHint::ThemeChanged);
}

bool CMainFrame::event(QEvent* event) {
  if (event->type() == QEvent::StatusTip) {
    // Menu prompts go to the message pane, which keeps a failed command's text while one is shown.
    statusBar_->ShowPrompt(static_cast<QStatusTipEvent*>(event)->tip());
    // Returning true stops QMainWindow's own handling, which would show the tip as a temporary
    // status bar message.
    return true;
  }
  return QMainWindow::event(event);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // The application may refuse the close; the event is then ignored and nothing is stored.
  if (!app_.CanCloseFrame()) {
    event->ignore();
    return;
  }
  StoreOnDestroy();
  event->accept();
}

void CMainFrame::StoreOnDestroy() {
  // stored_ makes the saving happen once, even if this is reached again.
  if (stored_) return;
  stored_ = true;
  menuBar()->setVisible(true);
  WriteWindowPlacement(FramePlacement::Of(*this).ToRecord());
  // Only the two modes that have layouts save one; in any other mode only the placement is
  // written.
  if (app_.Mode() == kModeDeviceConfiguration)
    WriteLayout(kConfigurationLayout, saveState());
  else if (app_.Mode() == kModeReadOutData)
    WriteLayout(kDatalogLayout, saveState());
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  // Only drags carrying URLs are accepted; any other drag is refused because it is never accepted.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
  const auto urls = event->mimeData()->urls();
  // The drop is accepted before opening, and only local files are opened; other URLs are skipped
  // without notice.
  event->acceptProposedAction();
  for (const QUrl& url : urls)
    if (url.isLocalFile()) app_.OpenDocumentFile(url.toLocalFile());
  // Brings the frame forward after the drop.
  activateWindow();
}

}  // namespace zep::gui
