/*
 * Shows one row table of an item: RowListModel holds a copy of every cell text and header, read
 * again on each Reload, and CConfigEditListDlg shows them in a grid that cannot be edited in
 * place, with New, Import, Edit and Remove buttons. Every change goes through the Change callback
 * given by the owner, which runs it as one undoable step. Afterwards AfterChange reloads, selects
 * the first row whose texts are new and emits RowsChanged. A text file dropped on the grid is
 * imported the same way as with the Import button.
 */
#include "gui/config_editor/ConfigEditListDlg.h"

#include <QApplication>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPalette>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/widgets/GuiText.h"
#include "gui/widgets/MessageHook.h"
#include "config/CableItem.h"
#include "config/ConfigNumbers.h"
#include "config/RowListText.h"
#include "gui/config_editor/RowEditing.h"
#include "gui/widgets/ZEPTSGridDelegate.h"

namespace zep::gui {

void RowListModel::SetItem(const CConfigItem* item, int table, bool greyed) {
  item_ = item;
  table_ = table;
  greyed_ = greyed;
  // With a null item the model ends up empty: no rows and no columns.
  Reload();
}

void RowListModel::Reload() {
  beginResetModel();
  rows_.clear();
  columns_.clear();
  if (item_) {
    // Read once, so that the headers and every row use the same viewing form.
    const int viewingType = AntennaViewingType();
    columns_ = RowListColumns(*item_, table_, viewingType);
    for (int r = 0; r < item_->RowCount(table_); ++r) rows_.push_back(RowListCells(*item_, table_, r, viewingType));
  }
  endResetModel();
}

// A copy, so callers can keep it as the state before a change and compare it with the state after.
std::vector<std::vector<std::string>> RowListModel::Texts() const { return rows_; }

int RowListModel::rowCount(const QModelIndex& parent) const {
  // A flat table: a valid parent has no children.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int RowListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant RowListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
  const auto& row = rows_[static_cast<size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      // A row shorter than the header list shows empty cells instead of reading past its end.
      return static_cast<size_t>(index.column()) < row.size() ? Qs(row[static_cast<size_t>(index.column())]) : QString();
    case Qt::ForegroundRole:
      // Rows of a list that cannot be edited are drawn with the disabled text brush.
      if (greyed_) return QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
      return {};
    case cellrole::kDataRow:
      return true;
    default:
      return {};
  }
}

QVariant RowListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) return {};
  if (section < 0 || section >= columnCount()) return {};
  return Qs(columns_[static_cast<size_t>(section)]);
}

Qt::ItemFlags RowListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // Never editable in the grid; rows change only through the row dialog, import or Remove.
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

CConfigEditListDlg::CConfigEditListDlg(CConfigItem& item, int table, bool editable, Change change, QWidget* parent)
    : QGroupBox(parent), item_(item), table_(table), editable_(editable), change_(std::move(change)) {
  // One name per table, for example "rowList1" for table 1.
  setObjectName(QStringLiteral("rowList%1").arg(table));
  setTitle(Qs(item.RowTableCaption(table)));
  model_ = new RowListModel(this);
  model_->SetItem(&item, table, !editable);
  grid_ = new QTableView(this);
  grid_->setObjectName(QStringLiteral("rows"));
  grid_->setModel(model_);
  grid_->setAccessibleName(title());
  grid_->setItemDelegate(new ZEPTSGridDelegate(grid_));
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->verticalHeader()->hide();
  grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
  grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  grid_->setTabKeyNavigation(false);
  grid_->setAcceptDrops(true);
  // The drag events arrive at the viewport, which is why the event filter is installed there.
  grid_->viewport()->setAcceptDrops(true);
  grid_->viewport()->installEventFilter(this);
  connect(grid_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &CConfigEditListDlg::UpdateButtons);
  connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    // Ignored in lists that cannot be edited, and while the right button is held.
    if (editable_ && index.isValid() && (QApplication::mouseButtons() & Qt::RightButton) == 0) OnEdit(index.row());
  });

  auto makeButton = [this](const char* name) {
    auto* button = new QPushButton(Text(name), this);
    // The part after the first dot: "cfged.RowNew" becomes "RowNew".
    button->setObjectName(QString::fromLatin1(name).section(QLatin1Char('.'), 1));
    return button;
  };
  new_ = makeButton("cfged.RowNew");
  import_ = makeButton("cfged.RowImport");
  edit_ = makeButton("cfged.RowEdit");
  remove_ = makeButton("cfged.RowRemove");
  connect(new_, &QPushButton::clicked, this, &CConfigEditListDlg::OnNew);
  connect(import_, &QPushButton::clicked, this, &CConfigEditListDlg::OnImport);
  connect(edit_, &QPushButton::clicked, this, [this] {
    const auto rows = SelectedRows();
    // Acts only on exactly one selected row, the same rule that enables the button.
    if (rows.size() == 1) OnEdit(rows.front());
  });
  connect(remove_, &QPushButton::clicked, this, &CConfigEditListDlg::OnRemove);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* b : {new_, import_, edit_, remove_}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(grid_, 1);
  layout->addLayout(buttons);
  UpdateButtons();
}

void CConfigEditListDlg::Reload() {
  model_->Reload();
  UpdateButtons();
}

std::vector<int> CConfigEditListDlg::SelectedRows() const {
  std::vector<int> rows;
  // selectedRows() comes in selection order; sorting hands DeleteRows and front() the lowest row
  // first.
  for (const QModelIndex& index : grid_->selectionModel()->selectedRows()) rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

void CConfigEditListDlg::SelectRow(int row) {
  // Out-of-range rows are ignored, which includes -1 when a caller clamps against an empty list.
  if (row < 0 || row >= model_->rowCount()) return;
  const QModelIndex index = model_->index(row, 0);
  grid_->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  // Moves the current index without changing the selection just made.
  grid_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
  grid_->scrollTo(index);
}

void CConfigEditListDlg::UpdateButtons() {
  const auto* tableItem = dynamic_cast<const CTableItem*>(&item_);
  // Only table items have a row limit; any other item leaves New and Import disabled.
  const bool room = tableItem && item_.RowCount(table_) < tableItem->GetMaxRows();
  const size_t selected = SelectedRows().size();
  new_->setEnabled(editable_ && room);
  import_->setEnabled(editable_ && room);
  edit_->setEnabled(editable_ && selected == 1);
  remove_->setEnabled(editable_ && selected > 0);
}

// For example, before {A, B} and after {A, C, B}, row 1 is selected. When no row is new, the
// fallback is clamped to the last row, and -1 selects nothing.
void CConfigEditListDlg::AfterChange(const std::vector<std::vector<std::string>>& before, int fallback) {
  Reload();
  const auto after = model_->Texts();
  int select = -1;
  for (size_t i = 0; i < after.size() && select < 0; ++i)
    if (std::find(before.begin(), before.end(), after[i]) == before.end()) select = static_cast<int>(i);
  if (select < 0) select = std::min(fallback, model_->rowCount() - 1);
  if (select >= 0) SelectRow(select);
  emit RowsChanged();
}

void CConfigEditListDlg::OnNew() {
  const auto before = model_->Texts();
  // Row -1 asks the dialog for a new row, and -1 as the fallback leaves nothing selected when no
  // row texts are new.
  if (change_([this] { return EditItemRows(window(), item_, table_, -1, FollowRow()); })) AfterChange(before, -1);
}

std::function<void(int)> CConfigEditListDlg::FollowRow() {
  // The list behind the row dialog follows each stored row at once.
  return [this](int row) {
    Reload();
    SelectRow(row);
    emit RowsChanged();
  };
}

void CConfigEditListDlg::OnImport() { Import(QString()); }

void CConfigEditListDlg::Import(const QString& path) {
  const auto before = model_->Texts();
  // OnImport passes an empty path; a drop passes the dropped file.
  if (change_([this, &path] { return ImportItemRows(window(), item_, table_, path); })) AfterChange(before, -1);
}

bool CConfigEditListDlg::eventFilter(QObject* watched, QEvent* event) {
  // A text file dropped onto the rows is imported, as the Import button would.
  if (watched == grid_->viewport() && (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove ||
                                      event->type() == QEvent::Drop)) {
    auto* drop = static_cast<QDropEvent*>(event);
    const QString path = DroppedImportFile(drop->mimeData());
    // Refused when no importable file is among the dropped data or Import is disabled (the list
    // cannot be edited or the table is full); the event is consumed either way.
    if (path.isEmpty() || !import_->isEnabled()) {
      drop->ignore();
      return true;
    }
    drop->acceptProposedAction();
    // Enter and move only accept; the import runs on the drop itself.
    if (event->type() == QEvent::Drop) Import(path);
    return true;
  }
  return QGroupBox::eventFilter(watched, event);
}

void CConfigEditListDlg::OnEdit(int row) {
  const auto before = model_->Texts();
  // The edited row is the fallback, so it stays selected when its texts did not change.
  if (change_([this, row] { return EditItemRows(window(), item_, table_, row, FollowRow()); })) AfterChange(before, row);
}

void CConfigEditListDlg::OnRemove() {
  const auto rows = SelectedRows();
  if (rows.empty()) return;
  if (ShowProgramMessage(Text("cfged.DeleteQuestion"), mb::kYesNo | mb::kIconQuestion) != id::kYes) return;
  auto* tableItem = dynamic_cast<CTableItem*>(&item_);
  if (!tableItem) return;
  // The step always reports a change, and the result of change_ is not used.
  change_([this, tableItem, &rows] {
    tableItem->DeleteRows(rows, table_);
    // A cable's frequency range is derived from its rows, so it is worked out again after they are
    // removed.
    if (auto* cable = dynamic_cast<CCableItem*>(tableItem)) cable->DeriveFrequencyRange();
    return true;
  });
  Reload();
  // After removing one row, the row now at its place (or the last) is selected.
  if (rows.size() == 1) SelectRow(std::min(rows.front(), model_->rowCount() - 1));
  emit RowsChanged();
}

}  // namespace zep::gui
