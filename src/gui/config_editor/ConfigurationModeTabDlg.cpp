/*
 * Builds one side pane of the configuration editor: a tab widget with one row-selecting grid and
 * model per table kind, plus a copy button, and forwards the user's gestures to the PaneHost given
 * to Bind. The grids take over right-click, drag start, drag-over and drop, so the host decides on
 * menus, drags and what a drop means. Tab and selection changes made by the program run inside a
 * QuietScope that sets quiet_, which silences OnSelectionChanged and the tab lambda, so the host
 * hears only the user's own changes. Until Bind sets a host, Host() is null and each forward is
 * skipped.
 */
#include "gui/config_editor/ConfigurationModeTabDlg.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/widgets/GuiText.h"
#include "gui/config_editor/ConfigDocuments.h"
#include "gui/config_editor/ItemListModel.h"

namespace zep::gui {

namespace {
// Text keys in TableKind order: entry k names tab k, grid k and model k.
const char* const kTabNames[kTableKindCount] = {"config.TabAntennas",      "config.TabCables",
                                                "config.TabStandards",     "config.TabServiceTables",
                                                "config.TabCellNameTables", "config.TabSetups"};

// Updates made by the program do not count as the user's selection changes.
class QuietScope {
 public:
  // Keeps the previous value and restores it in the destructor, so nested scopes (RebuildCurrent
  // calling SelectRows) leave quiet_ set until the outermost one ends, and an exception still
  // restores it.
  explicit QuietScope(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
  ~QuietScope() { flag_ = old_; }
  QuietScope(const QuietScope&) = delete;
  QuietScope& operator=(const QuietScope&) = delete;

 private:
  bool& flag_;
  bool old_;
};
}  // namespace

ItemListView::ItemListView(CConfigurationModeTabDlg& pane, QWidget* parent) : QTableView(parent), pane_(pane) {
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  horizontalHeader()->hide();
  horizontalHeader()->setStretchLastSection(true);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  setShowGrid(false);
  setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDropIndicatorShown(false);
  setTabKeyNavigation(false);
}

void ItemListView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    // The right button makes this grid's document the active one; the menu opens on release.
    setFocus(Qt::MouseFocusReason);
    // A right press on an unselected row replaces the selection with that row; on a row already
    // selected it keeps a multi-row selection for the menu to act on. The base handler is not
    // called, so no rubber band starts.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && !selectionModel()->isRowSelected(index.row(), QModelIndex()))
      selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    event->accept();
    return;
  }
  // The press position and left-button flag arm the drag check in mouseMoveEvent.
  leftPressed_ = event->button() == Qt::LeftButton;
  pressPos_ = event->position().toPoint();
  QTableView::mousePressEvent(event);
}

void ItemListView::mouseReleaseEvent(QMouseEvent* event) {
  leftPressed_ = false;
  if (event->button() == Qt::RightButton) {
    if (pane_.Host()) pane_.Host()->OnPaneContextMenu(pane_, event->globalPosition().toPoint());
    event->accept();
    return;
  }
  QTableView::mouseReleaseEvent(event);
}

void ItemListView::mouseMoveEvent(QMouseEvent* event) {
  // With a drag distance of 10, a move of 6 right and 5 down (Manhattan length 11) starts a drag;
  // 4 and 5 (length 9) does not.
  if (leftPressed_ && (event->buttons() & Qt::LeftButton) &&
      (event->position().toPoint() - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
    // Cleared before the host call, so one press starts at most one drag.
    leftPressed_ = false;
    if (pane_.Host() && pane_.HasSelection()) pane_.Host()->StartDrag(pane_);
    return;
  }
  // No rubber-band selection while the button is held: the drag above owns the gesture.
  if (!(event->buttons() & Qt::LeftButton)) QTableView::mouseMoveEvent(event);
}

// Entering is the first move: the same answer.
void ItemListView::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void ItemListView::dragMoveEvent(QDragMoveEvent* event) {
  // Ctrl picks copy and anything else picks move, the same rule dropEvent uses, so the cursor
  // shown matches the action taken.
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  if (pane_.Host() && pane_.Host()->CanDrop(pane_, event->mimeData(), ctrl)) {
    event->setDropAction(ctrl ? Qt::CopyAction : Qt::MoveAction);
    event->accept();
  } else {
    event->ignore();
  }
}

void ItemListView::dropEvent(QDropEvent* event) {
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  // The null check comes first because Drop takes the data by reference.
  if (pane_.Host() && event->mimeData() && pane_.Host()->Drop(pane_, *event->mimeData(), ctrl)) {
    event->setDropAction(ctrl ? Qt::CopyAction : Qt::MoveAction);
    event->accept();
  } else {
    event->ignore();
  }
}

void ItemListView::focusInEvent(QFocusEvent* event) {
  QTableView::focusInEvent(event);
  // Runs after the base handler so the host learns which pane now holds the focus.
  if (pane_.Host()) pane_.Host()->OnPaneFocus(pane_);
}

void ItemListView::contextMenuEvent(QContextMenuEvent* event) {
  // The menu key and Shift+F10 open the same menu as the right button, at the current row.
  if (event->reason() != QContextMenuEvent::Keyboard) return;
  QPoint at = visualRect(currentIndex()).center();
  // With no current row the rect is empty, so the menu opens near the top middle of the grid
  // instead.
  if (!currentIndex().isValid()) at = QPoint(width() / 2, 8);
  if (pane_.Host()) pane_.Host()->OnPaneContextMenu(pane_, viewport()->mapToGlobal(at));
  event->accept();
}

CConfigurationModeTabDlg::CConfigurationModeTabDlg(bool library, QWidget* parent) : QWidget(parent), library_(library) {
  setObjectName(library ? QStringLiteral("libraryTabDlg") : QStringLiteral("configurationTabDlg"));
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("tabs"));
  tabs_->setAccessibleName(Text(library ? "app.PaneLibrary" : "app.PaneConfiguration"));
  for (int kind = 0; kind < kTableKindCount; ++kind) {
    auto* model = new ItemListModel(static_cast<TableKind>(kind), this);
    auto* grid = new ItemListView(*this, tabs_);
    grid->setObjectName(QStringLiteral("grid%1").arg(kind));
    grid->setModel(model);
    grid->setAccessibleName(Text(kTabNames[kind]));
    connect(grid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CConfigurationModeTabDlg::OnSelectionChanged);
    tabs_->addTab(grid, Text(kTabNames[kind]));
    // addTab appends in loop order, so tab index, grids_ index and models_ index all equal the
    // table kind.
    grids_[static_cast<size_t>(kind)] = grid;
    models_[static_cast<size_t>(kind)] = model;
  }
  // The new tab index is passed to the host directly as a table kind.
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int kind) {
    if (!quiet_ && host_) host_->OnPaneTabChanged(*this, kind);
  });
  copyButton_ = new QPushButton(Text(library ? "cfged.CopyToConfiguration" : "cfged.CopyToLibrary"), this);
  copyButton_->setObjectName(QStringLiteral("copyButton"));
  copyButton_->setEnabled(false);
  connect(copyButton_, &QPushButton::clicked, this, [this] {
    // Pressing the button puts the focus into its pane, making its document the active one.
    CurrentGrid()->setFocus(Qt::OtherFocusReason);
    if (host_) host_->OnPaneCopyButton(*this);
  });
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(tabs_, 1);
  layout->addWidget(copyButton_, 0, Qt::AlignRight);
}

void CConfigurationModeTabDlg::Bind(ConfigDocument* doc, PaneHost* host) {
  doc_ = doc;
  host_ = host;
  // A null document unbinds every model; RebuildAll then empties the grids and clears their
  // selections.
  for (ItemListModel* model : models_) model->SetDocument(doc ? &doc->Core() : nullptr);
  RebuildAll();
}

// currentIndex is -1 when no tab is current; clamping to 0 keeps Grid(CurrentTab()) in range.
int CConfigurationModeTabDlg::CurrentTab() const { return std::max(0, tabs_->currentIndex()); }

void CConfigurationModeTabDlg::SetCurrentTab(int kind) {
  // Invalid kinds and the tab already shown are ignored; a real change is made quietly, so the
  // host is not told of it.
  if (!IsValidTableKind(kind) || kind == tabs_->currentIndex()) return;
  QuietScope quiet(quiet_);
  tabs_->setCurrentIndex(kind);
}

std::vector<int> CConfigurationModeTabDlg::SelectedRows() const {
  std::vector<int> rows;
  // selectedRows comes in selection order; sorting makes picking row 5 and then row 2 yield {2,
  // 5}.
  for (const QModelIndex& index : CurrentGrid()->selectionModel()->selectedRows()) rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

int CConfigurationModeTabDlg::RowCount() const { return models_[static_cast<size_t>(CurrentTab())]->rowCount(); }

void CConfigurationModeTabDlg::SelectRows(const std::vector<int>& rows) {
  ItemListView* grid = CurrentGrid();
  QItemSelection selection;
  auto* model = grid->model();
  for (int row : rows)
    if (row >= 0 && row < model->rowCount()) selection.select(model->index(row, 0), model->index(row, 0));
  {
    QuietScope quiet(quiet_);
    grid->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (!rows.empty() && rows.front() < model->rowCount()) {
      // NoUpdate moves the current row without touching the selection just made.
      grid->selectionModel()->setCurrentIndex(model->index(rows.front(), 0), QItemSelectionModel::NoUpdate);
      grid->scrollTo(model->index(rows.front(), 0));
    }
  }
}

void CConfigurationModeTabDlg::ClearSelection() {
  QuietScope quiet(quiet_);
  // Every grid is cleared, not just the current one, so hidden tabs keep no old selection.
  for (ItemListView* grid : grids_) grid->selectionModel()->clearSelection();
}

void CConfigurationModeTabDlg::SelectAll() {
  QuietScope quiet(quiet_);
  CurrentGrid()->selectAll();
}

void CConfigurationModeTabDlg::RebuildCurrent() {
  const int kind = CurrentTab();
  QuietScope quiet(quiet_);
  // Rebuild returns the rows of the new items, which become the selection; an empty result clears
  // it.
  const std::vector<int> added = models_[static_cast<size_t>(kind)]->Rebuild();
  SelectRows(added);
}

void CConfigurationModeTabDlg::RebuildAll() {
  QuietScope quiet(quiet_);
  for (ItemListModel* model : models_) model->Rebuild();
  // No selection survives a full rebuild.
  ClearSelection();
}

void CConfigurationModeTabDlg::RefreshTexts() {
  for (ItemListModel* model : models_) model->RefreshTexts();
}

void CConfigurationModeTabDlg::SetBusy(bool busy) {
  tabs_->setEnabled(!busy);
  for (ItemListView* grid : grids_) grid->setEnabled(!busy);
}

void CConfigurationModeTabDlg::OnSelectionChanged() {
  // The only path by which selection changes reach the host.
  if (!quiet_ && host_) host_->OnPaneSelectionChanged(*this);
}

}  // namespace zep::gui
