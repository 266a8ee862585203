/*
 * Carries out the configuration window's edit commands on the items of the active pane. Every
 * change runs through view_.Change with a lambda that reports whether the document really changed.
 * Insertions from paste, drop and copy-to-other all go through InsertInto. dragSource_ is set only
 * while a drag started here is running, and CanDrop compares it with the drop target.
 */
#include "gui/config_editor/ItemEditCommands.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QMimeData>

#include "app/Strings.h"
#include "config/BinaryStream.h"
#include "config/TableEditing.h"
#include "gui/config_editor/ConfigDocuments.h"
#include "gui/config_editor/ConfigView.h"
#include "gui/config_editor/ItemClipboard.h"
#include "gui/widgets/GuiText.h"
#include "gui/widgets/MessageHook.h"

namespace zep::gui {

// A null document is not writable.
bool IsWritable(const ConfigDocument* doc) { return doc && !doc->Core().IsReadOnly(); }

ItemEditCommands::ItemEditCommands(CConfigView& view) : view_(view) {}

// ---- drag and drop ----

void ItemEditCommands::StartDrag(CConfigurationModeTabDlg& pane) {
  // Without a selection no drag starts.
  const auto items = SelectedItems(pane);
  if (items.empty()) return;
  view_.SetLastFocused(&pane);
  // Set for the length of exec so that CanDrop can tell a drop back onto the same pane. The
  // QPointer turns null if the pane is destroyed meanwhile.
  dragSource_ = &pane;
  auto* drag = new QDrag(pane.CurrentGrid());
  drag->setMimeData(MakeItemMimeData(static_cast<TableKind>(pane.CurrentTab()), items));
  // exec blocks until the drag ends; Move is the default action.
  drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
  dragSource_ = nullptr;
}

bool ItemEditCommands::CanDrop(CConfigurationModeTabDlg& target, const QMimeData* mime, bool ctrl) {
  // A busy view, or a pane without a document, refuses every drop.
  if (view_.Busy() || !target.Document()) return false;
  const auto kind = static_cast<TableKind>(target.CurrentTab());
  if (!HasItemFormat(mime, kind)) return false;
  // DropAllowed is told whether the Ctrl key is held and whether the drop lands on its own source
  // pane.
  return CanInsertInto(target.Document()->Core(), kind) && DropAllowed(ctrl, dragSource_ == &target);
}

bool ItemEditCommands::DropItems(CConfigurationModeTabDlg& target, const QMimeData& mime, bool ctrl,
                                 CConfigurationModeTabDlg* source) {
  // The caller's source temporarily replaces the running drag's source, so CanDrop judges against
  // it. The old value is restored before returning.
  QPointer<CConfigurationModeTabDlg> saved = dragSource_;
  dragSource_ = source;
  const bool allowed = CanDrop(target, &mime, ctrl);
  dragSource_ = saved;
  if (!allowed) return false;
  const auto kind = static_cast<TableKind>(target.CurrentTab());
  std::vector<std::unique_ptr<CConfigItem>> items;
  try {
    // Unreadable data shows an internal-error message, and nothing is inserted.
    items = ReadItemMimeData(mime, kind);
  } catch (const FileFormatError&) {
    ShowProgramMessage(Text("config.InternalError"), mb::kIconStop);
    return false;
  }
  // Only drops with a source can move. DropMoves weighs Ctrl, whether the panes differ, and
  // whether the source may be changed.
  const bool move = source && DropMoves(ctrl, source != &target, IsWritable(source->Document()));
  // The source rows are taken before the insert, so the removal uses the rows that were selected
  // when the drop began.
  const std::vector<int> dragged = source ? source->SelectedRows() : std::vector<int>{};
  InsertInto(target, std::move(items));
  if (move && !dragged.empty()) {
    ConfigDocument& from = *source->Document();
    // The removal is its own change on the source document, made after the insert into the target.
    view_.Change(from, kind, [&] { return !from.Core().RemoveItems(kind, dragged).empty(); });
  }
  return true;
}

// ---- the Edit commands ----

bool ItemEditCommands::InsertInto(CConfigurationModeTabDlg& pane, std::vector<std::unique_ptr<CConfigItem>> items) {
  ConfigDocument* doc = pane.Document();
  if (!doc) return false;
  const auto kind = static_cast<TableKind>(pane.CurrentTab());
  CAbstractConfigDoc& core = doc->Core();
  bool all = true;
  // Items go to the end (position -1); the change counts as made whenever the item count moved,
  // even if not all items fitted.
  view_.Change(*doc, kind, [&] {
    const int before = core.ItemCount(kind);
    all = core.InsertItems(kind, -1, std::move(items));
    return core.ItemCount(kind) != before;
  });
  // The limit message appears only when some items were left out and the document has a limit
  // (non-negative).
  if (!all && core.GetMaxItemsPerTable() >= 0)
    ShowProgramMessage(Qs(Substitute(LoadString("config.InsertLimit"), {std::to_string(core.GetMaxItemsPerTable())})),
                       mb::kIconExclamation);
  return all;
}

void ItemEditCommands::OnNewItem() {
  CConfigurationModeTabDlg* pane = view_.ActivePane();
  if (!pane || !pane->Document()) return;
  CAbstractConfigDoc& core = pane->Document()->Core();
  // A null result from AddNewItem means no item was made, so the change is not recorded.
  view_.Change(*pane->Document(), static_cast<TableKind>(pane->CurrentTab()), [&core] { return core.AddNewItem() != nullptr; });
}

void ItemEditCommands::OnCopy() {
  CConfigurationModeTabDlg* pane = view_.ActivePane();
  if (!pane) return;
  const auto items = SelectedItems(*pane);
  if (items.empty()) return;
  QApplication::clipboard()->setMimeData(MakeItemMimeData(static_cast<TableKind>(pane->CurrentTab()), items));
}

void ItemEditCommands::OnCut() {
  // Cut copies, then deletes without asking; with no selection both steps return early.
  OnCopy();
  OnDelete(false);
}

void ItemEditCommands::OnPaste() {
  CConfigurationModeTabDlg* pane = view_.ActivePane();
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  if (!pane || !mime) return;
  std::vector<std::unique_ptr<CConfigItem>> items;
  try {
    items = ReadItemMimeData(*mime, static_cast<TableKind>(pane->CurrentTab()));
  } catch (const FileFormatError&) {
    ShowProgramMessage(Text("config.InternalError"), mb::kIconStop);
    return;
  }
  InsertInto(*pane, std::move(items));
}

void ItemEditCommands::OnDelete(bool ask) {
  CConfigurationModeTabDlg* pane = view_.ActivePane();
  if (!pane || !pane->Document()) return;
  const std::vector<int> rows = pane->SelectedRows();
  if (rows.empty()) return;
  // With ask set, any answer other than Yes cancels the delete.
  if (ask && ShowProgramMessage(Text("cfged.DeleteQuestion"), mb::kYesNo | mb::kIconQuestion) != id::kYes) return;
  CAbstractConfigDoc& core = pane->Document()->Core();
  const auto kind = static_cast<TableKind>(pane->CurrentTab());
  view_.Change(*pane->Document(), kind, [&] { return !core.RemoveItems(kind, rows).empty(); });
}

void ItemEditCommands::OnMove(bool up) {
  CConfigurationModeTabDlg* pane = view_.ActivePane();
  // The move is refused when the selected block cannot shift further in that direction.
  if (!pane || !pane->Document() || !IsBlockMovable(*pane, up)) return;
  const std::vector<int> rows = pane->SelectedRows();
  const auto kind = static_cast<TableKind>(pane->CurrentTab());
  CAbstractConfigDoc& core = pane->Document()->Core();
  view_.Change(*pane->Document(), kind, [&] { return MoveBlock(core, kind, rows, up); });
}

void ItemEditCommands::OnCopyToOther(CConfigurationModeTabDlg& from) {
  CConfigurationModeTabDlg* to = view_.OtherPane(&from);
  if (!to || !to->Document()) return;
  std::vector<std::unique_ptr<CConfigItem>> clones;
  // The target gets its own clones, because SelectedItems returns pointers into the source
  // document.
  for (const CConfigItem* item : SelectedItems(from)) clones.push_back(item->Clone());
  if (clones.empty()) return;
  InsertInto(*to, std::move(clones));
  // The copy is the target's change: its pane becomes the active one, so Undo takes the copy back.
  to->CurrentGrid()->setFocus(Qt::OtherFocusReason);
  view_.SetLastFocused(to);
}

// Rows for which the document has no item are skipped; a pane without a document yields an empty
// list.
std::vector<const CConfigItem*> ItemEditCommands::SelectedItems(const CConfigurationModeTabDlg& pane) const {
  std::vector<const CConfigItem*> items;
  if (!pane.Document()) return items;
  const auto kind = static_cast<TableKind>(pane.CurrentTab());
  for (int row : pane.SelectedRows())
    if (const CConfigItem* item = pane.Document()->Core().GetItem(kind, row)) items.push_back(item);
  return items;
}

bool ItemEditCommands::IsBlockMovable(const CConfigurationModeTabDlg& pane, bool up) const {
  // Decided from the selected rows and the pane's row count alone.
  return CanMoveBlock(pane.SelectedRows(), pane.RowCount(), up);
}

}  // namespace zep::gui
