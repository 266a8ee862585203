#include "gui/config_editor/ConfigView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QDrag>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/app/CommandIds.h"
#include "gui/widgets/GuiText.h"
#include "gui/app/MainFrame.h"
#include "gui/widgets/MessageHook.h"
#include "gui/app/PasswordDlg.h"
#include "app/Strings.h"
#include "gui/app/ZepToolsApp.h"
#include "config/Archive.h"
#include "config/TableEditing.h"
#include "gui/config_editor/ConfFileTypeSelectionDlg.h"
#include "archive/ConfigHistory.h"
#include "gui/config_editor/ConfigDocuments.h"
#include "gui/config_editor/ConfigHistoryCommands.h"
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

ConfigDocument* TemplateDocument(int index) {
  CZEPTOOLSApp* app = CZEPTOOLSApp::Instance();
  CZEPTSDocTemplate* t = app ? app->Template(index) : nullptr;
  return t ? qobject_cast<ConfigDocument*>(t->Document()) : nullptr;
}

bool IsWritable(const ConfigDocument* doc) { return doc && !doc->Core().IsReadOnly(); }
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
  for (QAction* a : {undo_, redo_}) {
    a->setShortcutContext(Qt::WindowShortcut);
    frame_.addAction(a);
  }
  connect(undo_, &QAction::triggered, this, [this] { OnUndoRedo(true); });
  connect(redo_, &QAction::triggered, this, [this] { OnUndoRedo(false); });
  transfers_ = std::make_unique<TransferCommands>(*this, frame_);
  history_ = std::make_unique<ConfigHistoryCommands>(*this, frame_, *transfers_);
  // Undo and Redo act on the document of the pane with the focus.
  connect(qApp, &QApplication::focusChanged, this, &CConfigView::UpdateCopyButtons);
}

CConfigView::~CConfigView() {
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
    if (!pane) {
      pane = new CConfigurationModeTabDlg(i == 1);
      dock->setWidget(pane);
    }
    panes_[i] = pane;
    panes[i] = pane;
  }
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
  CZEPTOOLSApp* app = CZEPTOOLSApp::Instance();
  if (transfers_->Sending()) return true;
  return app && app->Link() && !app->Link()->CanStartAction();
}

std::vector<const CConfigItem*> CConfigView::SelectedItems(const CConfigurationModeTabDlg& pane) const {
  std::vector<const CConfigItem*> items;
  if (!pane.Document()) return items;
  const auto kind = static_cast<TableKind>(pane.CurrentTab());
  for (int row : pane.SelectedRows())
    if (const CConfigItem* item = pane.Document()->Core().GetItem(kind, row)) items.push_back(item);
  return items;
}

bool CConfigView::IsBlockMovable(const CConfigurationModeTabDlg& pane, bool up) const {
  return CanMoveBlock(pane.SelectedRows(), pane.RowCount(), up);
}

// ---- hints ----

void CConfigView::OnUpdate(ZEPTSView* sender, UpdateHint hint, const HintSubject& subject) {
  (void)sender;
  CConfigurationModeTabDlg* pane = nullptr;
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
  if (CConfigurationModeTabDlg* pane = PaneOf(doc)) Hint(hint, pane);
}

void CConfigView::Hint(UpdateHint hint, CConfigurationModeTabDlg* pane) {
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
        if (p->HasSelection()) OtherPane(p)->ClearSelection();
        break;
      case UpdateHint::DocumentOpened: p->RebuildAll(); break;
      case UpdateHint::SelectAll: p->SelectAll(); break;
      case UpdateHint::ItemChanged:
        if (p->SelectedRows().size() == 1 && p->Document()) p->Document()->Core().SetModifiedFlag();
        break;
      case UpdateHint::NameEdited: p->RefreshTexts(); break;
      default: break;
    }
  }
  if (hint >= UpdateHint::TabChanged && hint <= UpdateHint::SelectAll) UpdateEditor();
  UpdateCaptions();
  UpdateCopyButtons();
}

void CConfigView::UpdateEditor() {
  // The configuration pane is looked at first.
  for (CConfigurationModeTabDlg* pane : panes_) {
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
  undo_->setEnabled(!Busy() && IsWritable(doc) && const_cast<ConfigDocument*>(doc)->UndoStack().canUndo());
  redo_->setEnabled(!Busy() && IsWritable(doc) && const_cast<ConfigDocument*>(doc)->UndoStack().canRedo());
}

// ---- pane events ----

void CConfigView::OnPaneTabChanged(CConfigurationModeTabDlg& pane, int kind) {
  // Both panes always show the same table.
  for (CConfigurationModeTabDlg* p : panes_)
    if (p && p->Document()) p->Document()->Core().SetCurrentTable(kind);
  OtherPane(&pane)->ClearSelection();
  Hint(UpdateHint::TabChanged, OtherPane(&pane));
}

void CConfigView::OnPaneSelectionChanged(CConfigurationModeTabDlg& pane) {
  Hint(UpdateHint::SelectionChanged, OtherPane(&pane));
}

void CConfigView::OnPaneFocus(CConfigurationModeTabDlg& pane) {
  lastFocused_ = &pane;
  UpdateCopyButtons();
}

void CConfigView::OnPaneContextMenu(CConfigurationModeTabDlg& pane, const QPoint& globalPos) {
  lastFocused_ = &pane;
  frame_.UpdateCommandUI();
  using namespace cmd;
  // The Edit menu without the copy command toward the pane's own document.
  const int ownCopy = pane.IsLibrary() ? kCopyToLibrary : kCopyToConfiguration;
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("contextMenu"));
  for (int id : {kNewItem, 0, kEditCut, kEditCopy, kEditPaste, 0, kDeleteSelection, kSelectAll, 0, kMoveUp, kMoveDown, 0,
                 kCopyToLibrary, kCopyToConfiguration}) {
    if (id == 0)
      menu.addSeparator();
    else if (id != ownCopy)
      if (QAction* a = frame_.Action(id)) menu.addAction(a);
  }
  menu.exec(globalPos);
}

void CConfigView::OnPaneCopyButton(CConfigurationModeTabDlg& pane) {
  lastFocused_ = &pane;
  if (CopyButtonEnabled(pane)) OnCopyToOther(pane);
}

// ---- drag and drop ----

void CConfigView::StartDrag(CConfigurationModeTabDlg& pane) {
  const auto items = SelectedItems(pane);
  if (items.empty()) return;
  lastFocused_ = &pane;
  dragSource_ = &pane;
  auto* drag = new QDrag(pane.CurrentGrid());
  drag->setMimeData(MakeItemMimeData(static_cast<TableKind>(pane.CurrentTab()), items));
  drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
  dragSource_ = nullptr;
}

bool CConfigView::CanDrop(CConfigurationModeTabDlg& target, const QMimeData* mime, bool ctrl) {
  if (Busy() || !target.Document()) return false;
  const auto kind = static_cast<TableKind>(target.CurrentTab());
  if (!HasItemFormat(mime, kind)) return false;
  return CanInsertInto(target.Document()->Core(), kind) && DropAllowed(ctrl, dragSource_ == &target);
}

bool CConfigView::Drop(CConfigurationModeTabDlg& target, const QMimeData& mime, bool ctrl) {
  return DropItems(target, mime, ctrl, dragSource_);
}

bool CConfigView::DropItems(CConfigurationModeTabDlg& target, const QMimeData& mime, bool ctrl,
                            CConfigurationModeTabDlg* source) {
  QPointer<CConfigurationModeTabDlg> saved = dragSource_;
  dragSource_ = source;
  const bool allowed = CanDrop(target, &mime, ctrl);
  dragSource_ = saved;
  if (!allowed) return false;
  const auto kind = static_cast<TableKind>(target.CurrentTab());
  std::vector<std::unique_ptr<CConfigItem>> items;
  try {
    items = ReadItemMimeData(mime, kind);
  } catch (const ArchiveError&) {
    ShowProgramMessage(Text("config.InternalError"), mb::kIconStop);
    return false;
  }
  const bool move = source && DropMoves(ctrl, source != &target, IsWritable(source->Document()));
  const std::vector<int> dragged = source ? source->SelectedRows() : std::vector<int>{};
  InsertInto(target, std::move(items));
  if (move && !dragged.empty()) {
    ConfigDocument& from = *source->Document();
    Change(from, kind, [&] { return !from.Core().RemoveItems(kind, dragged).empty(); });
  }
  return true;
}

// ---- changes and undo ----

bool CConfigView::Change(ConfigDocument& doc, TableKind kind, const std::function<bool()>& change) {
  CAbstractConfigDoc& core = doc.Core();
  CConfigurationModeTabDlg* pane = PaneOf(&doc);
  auto selection = [pane, kind] {
    return pane && pane->CurrentTab() == ToInt(kind) ? pane->SelectedRows() : std::vector<int>{};
  };
  TableSnapshot before = TakeTableSnapshot(core, kind);
  const std::vector<int> rowsBefore = selection();
  if (!change()) return false;
  doc.UndoStack().push(new TableChangeCommand(
      doc, std::move(before), TakeTableSnapshot(core, kind), rowsBefore, selection(),
      [this](ConfigDocument& d, TableKind k, const std::vector<int>& rows) { Reselect(d, k, rows); }));
  UpdateCaptions();
  UpdateCopyButtons();
  return true;
}

bool CConfigView::ChangeItem(ConfigDocument& doc, TableKind kind, int index, const std::function<bool()>& change) {
  (void)index;
  return Change(doc, kind, change);
}

void CConfigView::Reselect(ConfigDocument& doc, TableKind kind, const std::vector<int>& rows) {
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
  if (Busy() || !IsWritable(doc)) return;
  if (undo)
    doc->UndoStack().undo();
  else
    doc->UndoStack().redo();
  UpdateCopyButtons();
}

bool CConfigView::InsertInto(CConfigurationModeTabDlg& pane, std::vector<std::unique_ptr<CConfigItem>> items) {
  ConfigDocument* doc = pane.Document();
  if (!doc) return false;
  const auto kind = static_cast<TableKind>(pane.CurrentTab());
  CAbstractConfigDoc& core = doc->Core();
  bool all = true;
  Change(*doc, kind, [&] {
    const int before = core.ItemCount(kind);
    all = core.InsertItems(kind, -1, std::move(items));
    return core.ItemCount(kind) != before;
  });
  if (!all && core.GetMaxItemsPerTable() >= 0)
    ShowProgramMessage(Qs(Substitute(LoadString("config.InsertLimit"), {std::to_string(core.GetMaxItemsPerTable())})),
                       mb::kIconExclamation);
  return all;
}

// ---- commands ----

bool CConfigView::OnUpdateCommand(int id, CommandState& state) {
  using namespace cmd;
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
      state.enabled = !busy && writable && HasItemFormat(QApplication::clipboard()->mimeData(), kind) &&
                      !doc->Core().IsTableFull(kind);
      return true;
    case kSelectAll:
      state.enabled = !busy && pane && pane->RowCount() > 0;
      return true;
    case kMoveUp:
    case kMoveDown:
      state.enabled = !busy && writable && IsBlockMovable(*pane, id == kMoveUp);
      return true;
    case kCopyToLibrary:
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
    case kFileNew: OnFileNew(); break;
    case kFileOpen: OnFileOpen(); break;
    case kFileSave: OnFileSave(); break;
    case kFileSaveAs: OnFileSaveAs(); break;
    case kTransferFromDevice: transfers_->FromDevice(); break;
    case kTransferToDevice: transfers_->ToDevice(); break;
    case kConfigHistory: history_->OnConfigHistory(); break;
    case kCompareConfigurations: history_->OnCompare(); break;
    case kBackUpBeforeSend: SetBackUpBeforeSend(!BackUpBeforeSend()); break;
    case kFilePrint: OnFilePrint(); break;
    case kFilePrintPreview: OnFilePrintPreview(); break;
    case kFileExportPdf: OutputDocumentReport(ReportOutput::Pdf); break;
    case kNewItem: OnNewItem(); break;
    case kEditCut: OnCut(); break;
    case kEditCopy: OnCopy(); break;
    case kEditPaste: OnPaste(); break;
    case kDeleteSelection: OnDelete(true); break;
    case kSelectAll:
      if (CConfigurationModeTabDlg* pane = ActivePane()) {
        Hint(UpdateHint::SelectAll, pane);
        OtherPane(pane)->ClearSelection();
        UpdateEditor();
      }
      break;
    case kMoveUp: OnMove(true); break;
    case kMoveDown: OnMove(false); break;
    case kCopyToLibrary: OnCopyToOther(*panes_[0]); break;
    case kCopyToConfiguration: OnCopyToOther(*panes_[1]); break;
    case kServiceUnlock: OnServiceUnlock(); break;
    default: return false;
  }
  UpdateCopyButtons();
  return true;
}

void CConfigView::AskForDocuments(CConfFileTypeSelectionDlg& dialog, const char* questionId) const {
  dialog.SetQuestion(Text(questionId));
  if (CConfigurationModeTabDlg* pane = ActivePane()) dialog.FocusBox(pane == panes_[1]);
}

void CConfigView::OnFileNew() {
  CConfFileTypeSelectionDlg dialog(false, false, &frame_);
  AskForDocuments(dialog, "cfged.NewQuestion");
  if (dialog.exec() != QDialog::Accepted) return;
  const bool chosen[2] = {dialog.Configuration(), dialog.Library()};
  for (int i = 0; i < 2; ++i) {
    ConfigDocument* doc = i == 0 ? Configuration() : Library();
    if (!chosen[i] || !doc || !doc->SaveModified()) continue;
    doc->OnNewDocument();
  }
}

void CConfigView::OnFileOpen() {
  const QString path = ConfigDocument::Chooser()(&frame_, false, Text("cfged.OpenFilter"), QString());
  if (path.isEmpty()) return;
  if (CZEPTOOLSApp* app = CZEPTOOLSApp::Instance()) app->OpenDocumentFile(path);
}

void CConfigView::OnFileSave() {
  ConfigDocument* config = Configuration();
  ConfigDocument* library = Library();
  bool saveConfig = config && config->Core().IsModified() && !config->Core().IsReadOnly();
  bool saveLibrary = library && library->Core().IsModified() && !library->Core().IsReadOnly();
  if (saveConfig && saveLibrary) {
    CConfFileTypeSelectionDlg dialog(true, true, &frame_);
    AskForDocuments(dialog, "cfged.SaveQuestion");
    if (dialog.exec() != QDialog::Accepted) return;
    saveConfig = dialog.Configuration();
    saveLibrary = dialog.Library();
  }
  if (saveConfig && !config->DoFileSave()) return;
  if (saveLibrary) library->DoFileSave();
  UpdateCaptions();
}

void CConfigView::OnFileSaveAs() {
  CConfFileTypeSelectionDlg dialog(false, false, &frame_);
  AskForDocuments(dialog, "cfged.SaveAsQuestion");
  if (dialog.exec() != QDialog::Accepted) return;
  if (dialog.Configuration() && !Configuration()->DoSaveAs()) return;
  if (dialog.Library()) Library()->DoSaveAs();
  UpdateCaptions();
}

void CConfigView::OnNewItem() {
  CConfigurationModeTabDlg* pane = ActivePane();
  if (!pane || !pane->Document()) return;
  CAbstractConfigDoc& core = pane->Document()->Core();
  Change(*pane->Document(), static_cast<TableKind>(pane->CurrentTab()), [&core] { return core.AddNewItem() != nullptr; });
}

void CConfigView::OnCopy() {
  CConfigurationModeTabDlg* pane = ActivePane();
  if (!pane) return;
  const auto items = SelectedItems(*pane);
  if (items.empty()) return;
  QApplication::clipboard()->setMimeData(MakeItemMimeData(static_cast<TableKind>(pane->CurrentTab()), items));
}

void CConfigView::OnCut() {
  OnCopy();
  OnDelete(false);
}

void CConfigView::OnPaste() {
  CConfigurationModeTabDlg* pane = ActivePane();
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  if (!pane || !mime) return;
  std::vector<std::unique_ptr<CConfigItem>> items;
  try {
    items = ReadItemMimeData(*mime, static_cast<TableKind>(pane->CurrentTab()));
  } catch (const ArchiveError&) {
    ShowProgramMessage(Text("config.InternalError"), mb::kIconStop);
    return;
  }
  InsertInto(*pane, std::move(items));
}

void CConfigView::OnDelete(bool ask) {
  CConfigurationModeTabDlg* pane = ActivePane();
  if (!pane || !pane->Document()) return;
  const std::vector<int> rows = pane->SelectedRows();
  if (rows.empty()) return;
  if (ask && ShowProgramMessage(Text("cfged.DeleteQuestion"), mb::kYesNo | mb::kIconQuestion) != id::kYes) return;
  CAbstractConfigDoc& core = pane->Document()->Core();
  const auto kind = static_cast<TableKind>(pane->CurrentTab());
  Change(*pane->Document(), kind, [&] { return !core.RemoveItems(kind, rows).empty(); });
}

void CConfigView::OnMove(bool up) {
  CConfigurationModeTabDlg* pane = ActivePane();
  if (!pane || !pane->Document() || !IsBlockMovable(*pane, up)) return;
  const std::vector<int> rows = pane->SelectedRows();
  const auto kind = static_cast<TableKind>(pane->CurrentTab());
  CAbstractConfigDoc& core = pane->Document()->Core();
  Change(*pane->Document(), kind, [&] { return MoveBlock(core, kind, rows, up); });
}

void CConfigView::OnCopyToOther(CConfigurationModeTabDlg& from) {
  CConfigurationModeTabDlg* to = OtherPane(&from);
  if (!to || !to->Document()) return;
  std::vector<std::unique_ptr<CConfigItem>> clones;
  for (const CConfigItem* item : SelectedItems(from)) clones.push_back(item->Clone());
  if (clones.empty()) return;
  InsertInto(*to, std::move(clones));
  // The copy is the target's change: its pane becomes the active one, so Undo takes the copy back.
  to->CurrentGrid()->setFocus(Qt::OtherFocusReason);
  lastFocused_ = to;
}

void CConfigView::OnServiceUnlock() {
  CZEPTOOLSApp* app = CZEPTOOLSApp::Instance();
  CPasswordDlg dialog(CPasswordDlg::kServicePassword, app ? app->Mode() : kModeDeviceConfiguration, &frame_);
  if (dialog.exec() != id::kOk) return;
  for (ConfigDocument* doc : {Configuration(), Library()})
    if (doc) doc->Core().SetUnlocked(true);
  UpdateEditor();
}

void CConfigView::OnFilePrint() { OutputDocumentReport(ReportOutput::Print); }

void CConfigView::OnFilePrintPreview() { OutputDocumentReport(ReportOutput::Preview); }

void CConfigView::OutputDocumentReport(ReportOutput output) {
  ConfigDocument* config = Configuration();
  ConfigDocument* library = Library();
  if (!config || !library) return;
  PrintConfiguration(this, config->Core(), library->Core(), ActiveDocument() == library, output);
}

}  // namespace zep::gui
