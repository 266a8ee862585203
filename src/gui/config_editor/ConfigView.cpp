/*
 * Runs the configuration window: the item editor in its centre and two docked panes, index 0 the
 * configuration and index 1 the library, each bound to its template document. Document hints reach
 * the panes through Hint. The item editor, the copy buttons, Undo and Redo are kept in step with
 * selection and focus. Menu commands go to helper objects for files, transfers, history and item
 * edits. Change wraps each item change into an undo command that holds before and after snapshots
 * of the table.
 */
#include "gui/config_editor/ConfigView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/app/CommandIds.h"
#include "gui/config_editor/ConfigCommands.h"
#include "gui/widgets/GuiText.h"
#include "gui/app/MainFrame.h"
#include "gui/widgets/MessageHook.h"
#include "gui/app/PasswordDlg.h"
#include "gui/app/ZepToolsApp.h"
#include "archive/ConfigHistory.h"
#include "gui/config_editor/ConfigDocuments.h"
#include "gui/config_editor/ConfigFileCommands.h"
#include "gui/config_editor/ConfigHistoryCommands.h"
#include "gui/config_editor/ItemEditCommands.h"
#include "gui/config_editor/TransferCommands.h"
#include "gui/config_editor/TableChangeCommand.h"
#include "gui/config_editor/ItemClipboard.h"
#include "gui/link/DeviceLink.h"
#include "gui/report/ReportPrint.h"

namespace zep::gui {

namespace {
constexpr int kConfigurationToolbar = 129;
constexpr int kConfigurationTemplate = 0;
constexpr int kLibraryTemplate = 1;

// Null when there is no application, no such template, or its document is not a ConfigDocument.
ConfigDocument* TemplateDocument(int index) {
  CZEPTOOLSApp* app = CZEPTOOLSApp::Instance();
  CZEPTSDocTemplate* t = app ? app->Template(index) : nullptr;
  return t ? qobject_cast<ConfigDocument*>(t->Document()) : nullptr;
}

}  // namespace

CConfigView::CConfigView(CMainFrame& frame, QWidget* parent) : ZEPTSView(parent), frame_(frame) {
  setObjectName(QStringLiteral("configView"));
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);
  editor_ = new CConfigEditTableDlg(*this, this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(editor_);

  undo_ = new QAction(Text("cfged.Undo"), this);
  undo_->setObjectName(QStringLiteral("cmdUndo"));
  undo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  redo_ = new QAction(Text("cfged.Redo"), this);
  redo_->setObjectName(QStringLiteral("cmdRedo"));
  redo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
  // With a window shortcut context on the frame, Ctrl+Z and Ctrl+Y work whichever frame widget has
  // the focus; the destructor removes the actions again.
  for (QAction* a : {undo_, redo_}) {
    a->setShortcutContext(Qt::WindowShortcut);
    frame_.addAction(a);
  }
  connect(undo_, &QAction::triggered, this, [this] { OnUndoRedo(true); });
  connect(redo_, &QAction::triggered, this, [this] { OnUndoRedo(false); });
  edits_ = std::make_unique<ItemEditCommands>(*this);
  files_ = std::make_unique<ConfigFileCommands>(*this, frame_);
  transfers_ = std::make_unique<TransferCommands>(*this, frame_);
  // History is made after transfers because it keeps a reference to them; the destructor frees the
  // two in the reverse order.
  history_ = std::make_unique<ConfigHistoryCommands>(*this, frame_, *transfers_);
  // Undo and Redo act on the document of the pane with the focus.
  connect(qApp, &QApplication::focusChanged, this, &CConfigView::UpdateCopyButtons);
}

CConfigView::~CConfigView() {
  // History and transfers are freed before the view stops observing the documents, history first
  // since it refers to transfers.
  history_.reset();
  transfers_.reset();
  for (ConfigDocument* doc : {Configuration(), Library()})
    if (doc) {
      doc->Core().RemoveObserver(this);
      doc->RemoveView(this);
    }
  for (QAction* a : {undo_, redo_}) frame_.removeAction(a);
}

namespace {

// A QPointer is read once: each read may give another answer.
ConfigDocument* DocumentOf(CConfigurationModeTabDlg* pane) { return pane ? pane->Document() : nullptr; }

}  // namespace

// Falls back to the template's document before Bind has set the panes, or when the pane has no
// document.
ConfigDocument* CConfigView::Configuration() const {
  if (ConfigDocument* doc = DocumentOf(panes_[0])) return doc;
  return TemplateDocument(kConfigurationTemplate);
}

ConfigDocument* CConfigView::Library() const {
  if (ConfigDocument* doc = DocumentOf(panes_[1])) return doc;
  return TemplateDocument(kLibraryTemplate);
}

void CConfigView::OnInitialUpdate() {
  frame_.LoadToolBar(kConfigurationToolbar);
  Bind();
  // Undo and Redo head the Edit menu.
  for (QMenu* menu : frame_.menuBar()->findChildren<QMenu*>())
    if (menu->objectName() == QLatin1String("gui.MenuEdit") && !menu->actions().contains(undo_)) {
      // The actions are inserted before the first existing entry only when they are not already
      // there, so repeated initial updates do not add them twice.
      QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().front();
      menu->insertAction(first, undo_);
      menu->insertAction(first, redo_);
      menu->insertSeparator(first);
    }
  ZEPTSView::OnInitialUpdate();
}

void CConfigView::Bind() {
  ConfigDocument* config = TemplateDocument(kConfigurationTemplate);
  ConfigDocument* library = TemplateDocument(kLibraryTemplate);
  if (!config || !library) return;
  CConfigurationModeTabDlg* panes[2] = {};
  for (int i = 0; i < 2; ++i) {
    QDockWidget* dock = i == 0 ? frame_.ConfigurationPane() : frame_.LibraryPane();
    auto* pane = qobject_cast<CConfigurationModeTabDlg*>(dock->widget());
    // A pane widget is created only when the dock does not already hold one.
    if (!pane) {
      pane = new CConfigurationModeTabDlg(i == 1);
      dock->setWidget(pane);
    }
    panes_[i] = pane;
    panes[i] = pane;
  }
  // Rebinding is skipped when the panes already show the same documents; UniqueConnection keeps
  // repeated Bind calls from connecting the same signals twice.
  if (bound_ && panes[0]->Document() == config && panes[1]->Document() == library) return;
  bound_ = true;
  LinkDocuments(config->Core(), library->Core());
  for (ConfigDocument* doc : {config, library}) {
    doc->AddView(this);
    doc->Core().AddObserver(this);
    connect(doc, &ConfigDocument::CaptionChanged, this, &CConfigView::UpdateCaptions, Qt::UniqueConnection);
    connect(&doc->UndoStack(), &QUndoStack::indexChanged, this, &CConfigView::UpdateCaptions, Qt::UniqueConnection);
  }
  panes[0]->Bind(config, this);
  panes[1]->Bind(library, this);
  // Both documents start on the first table, and the editor is hidden because nothing is selected
  // yet.
  config->Core().SetCurrentTable(0);
  library->Core().SetCurrentTable(0);
  editor_->HideItem();
  UpdateCaptions();
  UpdateCopyButtons();
}

// ---- documents and panes ----

CConfigurationModeTabDlg* CConfigView::PaneOf(const ConfigDocument* doc) const {
  for (CConfigurationModeTabDlg* pane : panes_)
    if (pane && doc && pane->Document() == doc) return pane;
  return nullptr;
}

CConfigurationModeTabDlg* CConfigView::PaneOf(const CAbstractConfigDoc& doc) const {
  for (CConfigurationModeTabDlg* pane : panes_)
    if (pane && pane->Document() && &pane->Document()->Core() == &doc) return pane;
  return nullptr;
}

CConfigurationModeTabDlg* CConfigView::OtherPane(const CConfigurationModeTabDlg* pane) const {
  return pane == panes_[0] ? panes_[1] : panes_[0];
}

CConfigurationModeTabDlg* CConfigView::ActivePane() const {
  QWidget* focus = QApplication::focusWidget();
  // Without an active window, the widget that gets the focus when the frame is activated counts.
  if (!focus) focus = frame_.focusWidget();
  if (!focus) return lastFocused_;
  // Walks from the focus widget up its parents to a pane; focus outside both panes gives null.
  for (QWidget* w = focus; w; w = w->parentWidget())
    for (CConfigurationModeTabDlg* pane : panes_)
      if (pane && w == pane) return pane;
  return nullptr;
}

ConfigDocument* CConfigView::ActiveDocument() const {
  CConfigurationModeTabDlg* pane = ActivePane();
  return pane ? pane->Document() : nullptr;
}

// A send is busy from its backup read to its end, also between its connections.
bool CConfigView::Busy() const {
  // Busy while a send runs, or while the link cannot start another action; without an application
  // or a link, only the send counts.
  CZEPTOOLSApp* app = CZEPTOOLSApp::Instance();
  if (transfers_->Sending()) return true;
  return app && app->Link() && !app->Link()->CanStartAction();
}

// ---- hints ----

void CConfigView::OnUpdate(ZEPTSView* sender, UpdateHint hint, const HintSubject& subject) {
  (void)sender;
  CConfigurationModeTabDlg* pane = nullptr;
  // A hint about a document neither pane shows is ignored; a hint without a document goes to both
  // panes.
  if (subject.document) {
    for (CConfigurationModeTabDlg* p : panes_)
      if (p && static_cast<CZEPTSDoc*>(p->Document()) == subject.document) pane = p;
    if (!pane) return;
  }
  Hint(hint, pane);
  if (hint == UpdateHint::ConnectionEnded) transfers_->OnConnectionEnded();
}

void CConfigView::OnConfigDocUpdate(CAbstractConfigDoc& doc, UpdateHint hint, const CConfigItem* item) {
  (void)item;
  // Core document hints reach only the pane showing that document.
  if (CConfigurationModeTabDlg* pane = PaneOf(doc)) Hint(hint, pane);
}

void CConfigView::Hint(UpdateHint hint, CConfigurationModeTabDlg* pane) {
  // Nothing is updated until Bind has made both panes.
  if (!panes_[0] || !panes_[1]) return;
  std::vector<CConfigurationModeTabDlg*> targets;
  if (pane)
    targets.push_back(pane);
  else
    targets = {panes_[0], panes_[1]};
  // The item editor lets go of its item before a table is rebuilt.
  if (hint == UpdateHint::ItemsChanged || hint == UpdateHint::DocumentOpened) editor_->HideItem();
  for (CConfigurationModeTabDlg* p : targets) {
    switch (hint) {
      case UpdateHint::Connected:
      case UpdateHint::OperationStarted:
        p->SetBusy(true);
        break;
      // Also sent when an attempt failed or a shown result was closed: the link says whether a
      // run is still going.
      case UpdateHint::ConnectRequested:
        // A pending connection keeps the pane busy even before any action runs.
        p->SetBusy(transfers_->ConnectPending() || Busy());
        break;
      case UpdateHint::ConnectionEnded:
      case UpdateHint::OperationEnded:
        p->SetBusy(Busy());
        break;
      case UpdateHint::TabChanged:
        if (p->Document()) p->SetCurrentTab(p->Document()->Core().CurrentTable());
        break;
      case UpdateHint::SelectionChanged: p->ClearSelection(); break;
      case UpdateHint::ItemsChanged:
        p->RebuildCurrent();
        // After a rebuild, a selection in this pane clears the other's, so at most one pane
        // selects.
        if (p->HasSelection()) OtherPane(p)->ClearSelection();
        break;
      case UpdateHint::DocumentOpened: p->RebuildAll(); break;
      case UpdateHint::SelectAll: p->SelectAll(); break;
      case UpdateHint::ItemChanged:
        // An item edit marks the document modified only when exactly one row is selected, the only
        // case in which the editor shows an item.
        if (p->SelectedRows().size() == 1 && p->Document()) p->Document()->Core().SetModifiedFlag();
        break;
      case UpdateHint::NameEdited: p->RefreshTexts(); break;
      default: break;
    }
  }
  // Only hints from TabChanged to SelectAll, in the enum's order, reshow the editor, so this
  // depends on the order of those UpdateHint values.
  if (hint >= UpdateHint::TabChanged && hint <= UpdateHint::SelectAll) UpdateEditor();
  UpdateCaptions();
  UpdateCopyButtons();
}

void CConfigView::UpdateEditor() {
  // The configuration pane is looked at first.
  for (CConfigurationModeTabDlg* pane : panes_) {
    // The first pane with a selection decides: one row shows that item, more rows hide the editor.
    if (!pane || !pane->HasSelection()) continue;
    const std::vector<int> rows = pane->SelectedRows();
    if (rows.size() == 1)
      editor_->ShowItem(pane->Document(), static_cast<TableKind>(pane->CurrentTab()), rows.front());
    else
      editor_->HideItem();
    return;
  }
  editor_->HideItem();
}

void CConfigView::UpdateCaptions() {
  if (ConfigDocument* config = Configuration()) frame_.ConfigurationPane()->setWindowTitle(config->PaneCaption());
  if (ConfigDocument* library = Library()) frame_.LibraryPane()->setWindowTitle(library->PaneCaption());
}

bool CConfigView::CopyButtonEnabled(const CConfigurationModeTabDlg& pane) const {
  // Copying to the other pane needs no busy state, a selection, a writable target and room in the
  // target's table of the current kind.
  if (Busy() || !pane.HasSelection()) return false;
  CConfigurationModeTabDlg* other = OtherPane(&pane);
  ConfigDocument* target = other ? other->Document() : nullptr;
  if (!IsWritable(target)) return false;
  return !target->Core().IsTableFull(static_cast<TableKind>(pane.CurrentTab()));
}

void CConfigView::UpdateCopyButtons() {
  for (CConfigurationModeTabDlg* pane : panes_)
    if (pane) pane->CopyButton()->setEnabled(CopyButtonEnabled(*pane));
  const ConfigDocument* doc = ActiveDocument();
  if (!doc) doc = DocumentOf(lastFocused_);
  // Undo and Redo follow the active pane's document, or the last focused pane's when the focus is
  // elsewhere.
  undo_->setEnabled(!Busy() && IsWritable(doc) && const_cast<ConfigDocument*>(doc)->UndoStack().canUndo());
  redo_->setEnabled(!Busy() && IsWritable(doc) && const_cast<ConfigDocument*>(doc)->UndoStack().canRedo());
}

// ---- pane events ----

void CConfigView::OnPaneTabChanged(CConfigurationModeTabDlg& pane, int kind) {
  // Both panes always show the same table.
  for (CConfigurationModeTabDlg* p : panes_)
    if (p && p->Document()) p->Document()->Core().SetCurrentTable(kind);
  // The other pane's selection is cleared and it is told to switch tabs, since its table kind
  // changes too.
  OtherPane(&pane)->ClearSelection();
  Hint(UpdateHint::TabChanged, OtherPane(&pane));
}

void CConfigView::OnPaneSelectionChanged(CConfigurationModeTabDlg& pane) {
  // A selection in one pane clears the other's through the SelectionChanged hint.
  Hint(UpdateHint::SelectionChanged, OtherPane(&pane));
}

void CConfigView::OnPaneFocus(CConfigurationModeTabDlg& pane) {
  lastFocused_ = &pane;
  UpdateCopyButtons();
}

void CConfigView::OnPaneContextMenu(CConfigurationModeTabDlg& pane, const QPoint& globalPos) {
  lastFocused_ = &pane;
  // Command states are refreshed before the menu shows the frame's shared actions.
  frame_.UpdateCommandUI();
  using namespace cmd;
  // The Edit menu without the copy command toward the pane's own document.
  const int ownCopy = pane.IsLibrary() ? kCopyToLibrary : kCopyToConfiguration;
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("contextMenu"));
  for (int id : {kNewItem, 0, kEditCut, kEditCopy, kEditPaste, 0, kDeleteSelection, kSelectAll, 0, kMoveUp, kMoveDown, 0,
                 kCopyToLibrary, kCopyToConfiguration}) {
    // A zero in the id list stands for a separator.
    if (id == 0)
      menu.addSeparator();
    else if (id != ownCopy)
      if (QAction* a = frame_.Action(id)) menu.addAction(a);
  }
  menu.exec(globalPos);
}

void CConfigView::OnPaneCopyButton(CConfigurationModeTabDlg& pane) {
  lastFocused_ = &pane;
  // Copies only when the same test that enables the button passes.
  if (CopyButtonEnabled(pane)) edits_->OnCopyToOther(pane);
}

// ---- drag and drop ----

// ---- drag and drop, changes and undo ----

void CConfigView::StartDrag(CConfigurationModeTabDlg& pane) { edits_->StartDrag(pane); }

bool CConfigView::CanDrop(CConfigurationModeTabDlg& target, const QMimeData* mime, bool ctrl) {
  return edits_->CanDrop(target, mime, ctrl);
}

bool CConfigView::Drop(CConfigurationModeTabDlg& target, const QMimeData& mime, bool ctrl) {
  return edits_->DropItems(target, mime, ctrl, edits_->DragSource());
}

bool CConfigView::DropItems(CConfigurationModeTabDlg& target, const QMimeData& mime, bool ctrl,
                            CConfigurationModeTabDlg* source) {
  return edits_->DropItems(target, mime, ctrl, source);
}

bool CConfigView::Change(ConfigDocument& doc, TableKind kind, const std::function<bool()>& change) {
  CAbstractConfigDoc& core = doc.Core();
  CConfigurationModeTabDlg* pane = PaneOf(&doc);
  // The selection counts only while the pane shows the changed table; otherwise it is empty.
  auto selection = [pane, kind] {
    return pane && pane->CurrentTab() == ToInt(kind) ? pane->SelectedRows() : std::vector<int>{};
  };
  // The before snapshot and selection are taken before change runs; when change returns false
  // nothing is pushed, so an unchanged table adds no undo step.
  TableSnapshot before = TakeTableSnapshot(core, kind);
  const std::vector<int> rowsBefore = selection();
  if (!change()) return false;
  // QUndoStack::push runs the command's redo at once, while the table already holds the after
  // state; the callback lets the command restore selections through Reselect.
  doc.UndoStack().push(new TableChangeCommand(
      doc, std::move(before), TakeTableSnapshot(core, kind), rowsBefore, selection(),
      [this](ConfigDocument& d, TableKind k, const std::vector<int>& rows) { Reselect(d, k, rows); }));
  UpdateCaptions();
  UpdateCopyButtons();
  return true;
}

bool CConfigView::ChangeItem(ConfigDocument& doc, TableKind kind, int index, const std::function<bool()>& change) {
  (void)index;
  // The index is not needed because the whole table is snapshotted.
  return Change(doc, kind, change);
}

void CConfigView::Reselect(ConfigDocument& doc, TableKind kind, const std::vector<int>& rows) {
  // Both panes switch to the changed table so they keep showing the same kind.
  for (CConfigurationModeTabDlg* p : panes_)
    if (p && p->Document()) {
      p->Document()->Core().SetCurrentTable(ToInt(kind));
      p->SetCurrentTab(ToInt(kind));
    }
  CConfigurationModeTabDlg* pane = PaneOf(&doc);
  if (!pane) return;
  pane->SelectRows(rows);
  if (!rows.empty()) OtherPane(pane)->ClearSelection();
  UpdateEditor();
  UpdateCaptions();
  UpdateCopyButtons();
}

void CConfigView::OnUndoRedo(bool undo) {
  ConfigDocument* doc = ActiveDocument();
  if (!doc) doc = DocumentOf(lastFocused_);
  // Undo and Redo are refused while busy or on a read-only document, leaving the stack untouched.
  if (Busy() || !IsWritable(doc)) return;
  if (undo)
    doc->UndoStack().undo();
  else
    doc->UndoStack().redo();
  UpdateCopyButtons();
}

// ---- commands ----

bool CConfigView::OnUpdateCommand(int id, CommandState& state) {
  using namespace cmd;
  // Returns true with the state filled for ids this view handles, and false for the rest.
  const bool busy = Busy();
  CConfigurationModeTabDlg* pane = ActivePane();
  ConfigDocument* doc = pane ? pane->Document() : nullptr;
  const bool writable = IsWritable(doc);
  const auto kind = static_cast<TableKind>(pane ? pane->CurrentTab() : 0);
  const bool selection = pane && pane->HasSelection();
  ConfigDocument* config = Configuration();
  ConfigDocument* library = Library();
  switch (id) {
    case kFileNew:
    case kFileOpen:
    case kFileSaveAs:
    case kFilePrint:
    case kFilePrintPreview:
    case kFileExportPdf:
    case kTransferToDevice:
      state.enabled = !busy;
      return true;
    case kFileSave:
      state.enabled = !busy && ((config && config->Core().IsModified()) || (library && library->Core().IsModified()));
      return true;
    case kTransferFromDevice:
      state.enabled = !busy && IsWritable(config);
      return true;
    case kConfigHistory:
    case kCompareConfigurations:
      state.enabled = !busy;
      return true;
    case kBackUpBeforeSend:
      state.enabled = true;
      state.checked = BackUpBeforeSend();
      return true;
    case kNewItem:
      // New Item is never offered for Setups, nor when the current table is full.
      state.enabled = !busy && writable && kind != TableKind::Setups && !doc->Core().IsTableFull(kind);
      return true;
    case kEditCut:
    case kDeleteSelection:
      state.enabled = !busy && writable && selection;
      return true;
    case kEditCopy:
      state.enabled = !busy && selection;
      return true;
    case kEditPaste:
      // Paste needs clipboard data in the item format of the current table kind and room in that
      // table.
      state.enabled = !busy && writable && HasItemFormat(QApplication::clipboard()->mimeData(), kind) &&
                      !doc->Core().IsTableFull(kind);
      return true;
    case kSelectAll:
      state.enabled = !busy && pane && pane->RowCount() > 0;
      return true;
    case kMoveUp:
    case kMoveDown:
      state.enabled = !busy && writable && edits_->IsBlockMovable(*pane, id == kMoveUp);
      return true;
    case kCopyToLibrary:
      // Copy to Library is offered only from the configuration pane, and Copy to Configuration
      // only from the library pane.
      state.enabled = pane == panes_[0] && pane && CopyButtonEnabled(*pane);
      return true;
    case kCopyToConfiguration:
      state.enabled = pane == panes_[1] && pane && CopyButtonEnabled(*pane);
      return true;
    case kServiceUnlock:
      state.enabled = true;
      return true;
    default:
      return false;
  }
}

bool CConfigView::OnCommand(int id) {
  using namespace cmd;
  switch (id) {
    case kFileNew: files_->OnFileNew(); break;
    case kFileOpen: files_->OnFileOpen(); break;
    case kFileSave: files_->OnFileSave(); break;
    case kFileSaveAs: files_->OnFileSaveAs(); break;
    case kTransferFromDevice: transfers_->FromDevice(); break;
    case kTransferToDevice: transfers_->ToDevice(); break;
    case kConfigHistory: history_->OnConfigHistory(); break;
    case kCompareConfigurations: history_->OnCompare(); break;
    case kBackUpBeforeSend: SetBackUpBeforeSend(!BackUpBeforeSend()); break;
    case kFilePrint: OnFilePrint(); break;
    case kFilePrintPreview: OnFilePrintPreview(); break;
    case kFileExportPdf: files_->OnReport(ReportOutput::Pdf); break;
    case kNewItem: edits_->OnNewItem(); break;
    case kEditCut: edits_->OnCut(); break;
    case kEditCopy: edits_->OnCopy(); break;
    case kEditPaste: edits_->OnPaste(); break;
    case kDeleteSelection: edits_->OnDelete(true); break;
    case kSelectAll:
      if (CConfigurationModeTabDlg* pane = ActivePane()) {
        // Select All selects in the active pane, clears the other pane and reshows the editor.
        Hint(UpdateHint::SelectAll, pane);
        OtherPane(pane)->ClearSelection();
        UpdateEditor();
      }
      break;
    case kMoveUp: edits_->OnMove(true); break;
    case kMoveDown: edits_->OnMove(false); break;
    case kCopyToLibrary: edits_->OnCopyToOther(*panes_[0]); break;
    case kCopyToConfiguration: edits_->OnCopyToOther(*panes_[1]); break;
    case kServiceUnlock: OnServiceUnlock(); break;
    default: return false;
  }
  // Every handled command refreshes the copy buttons, Undo and Redo, since it may change the
  // selection, the contents or the busy state.
  UpdateCopyButtons();
  return true;
}

void CConfigView::OnFilePrint() { files_->OnReport(ReportOutput::Print); }

void CConfigView::OnFilePrintPreview() { files_->OnReport(ReportOutput::Preview); }

void CConfigView::OnServiceUnlock() {
  CZEPTOOLSApp* app = CZEPTOOLSApp::Instance();
  // The password dialog uses the application's mode, or device configuration mode without an
  // application.
  CPasswordDlg dialog(CPasswordDlg::kServicePassword, app ? app->Mode() : kModeDeviceConfiguration, &frame_);
  if (dialog.exec() != id::kOk) return;
  // An accepted password unlocks both documents, and the editor then shows its item again.
  for (ConfigDocument* doc : {Configuration(), Library()})
    if (doc) doc->Core().SetUnlocked(true);
  UpdateEditor();
}

}  // namespace zep::gui
