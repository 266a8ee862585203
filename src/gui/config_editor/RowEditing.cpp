/*
 * Opens the row dialog or the import dialog for one row table of a configuration item.
 * MakeRowDialog picks the dialog class from the item's table kind and casts the item to the
 * matching type. EditItemRows runs that dialog modally and answers whether any row was stored.
 * ImportItemRows takes a file from the caller, a drop or a file dialog, reads its lines up to the
 * item's row limit, and shows them in CConfTableImportDlg, whose Tokens are added to the table.
 */
#include "gui/config_editor/RowEditing.h"

#include <QFileDialog>
#include <QMimeData>
#include <QUrl>
#include <memory>

#include "gui/widgets/GuiText.h"
#include "gui/widgets/MessageHook.h"
#include "app/Prompts.h"
#include "app/Strings.h"
#include "app/ValueFormat.h"
#include "gui/config_editor/ConfTableImportDlg.h"
#include "gui/config_editor/EditAntDlg.h"
#include "gui/config_editor/EditCblDlg.h"
#include "gui/config_editor/EditClnDlg.h"
#include "gui/config_editor/EditSrvDlg.h"
#include "gui/config_editor/EditStnDlg.h"

namespace zep::gui {
namespace {

// Answers null for a table index outside the item's row tables and for setups, which have no row
// dialog here. A dynamic_cast to a reference throws std::bad_cast if the item is not the class its
// table kind names. Only the standards dialog is given the table index.
std::unique_ptr<RowEditDlg> MakeRowDialog(QWidget* parent, CConfigItem& item, int table, int row) {
  if (table < 0 || table >= item.RowTableCount()) return nullptr;
  switch (item.GetTableKind()) {
    case TableKind::Antennas: return std::make_unique<CEditAntDlg>(dynamic_cast<CAntennaItem&>(item), row, parent);
    case TableKind::Cables: return std::make_unique<CEditCblDlg>(dynamic_cast<CCableItem&>(item), row, parent);
    case TableKind::Standards:
      return std::make_unique<CEditStnDlg>(dynamic_cast<CStandardItem&>(item), table, row, parent);
    case TableKind::ServiceTables:
      return std::make_unique<CEditSrvDlg>(dynamic_cast<CServiceTableItem&>(item), row, parent);
    case TableKind::CellNameTables:
      return std::make_unique<CEditClnDlg>(dynamic_cast<CCellNameTableItem&>(item), row, parent);
    case TableKind::Setups: break;
  }
  return nullptr;
}

// Loads the named message and puts the file's short name into it.
QString FileMessage(std::string_view name, const QString& path) {
  return Qs(Substitute(LoadString(name), {ShortFileName(Ss(path))}));
}

// "All Files (*.*)|*.*||" -> "All Files (*)": every file, with or without an extension.
QString ImportFilter() {
  QString filter = Text("config.ImportFilter");
  const auto bar = filter.indexOf(QLatin1Char('|'));
  if (bar >= 0) filter.truncate(bar);
  return filter.replace(QStringLiteral("*.*"), QStringLiteral("*"));
}

}  // namespace

bool EditItemRows(QWidget* parent, CConfigItem& item, int table, int row) {
  return EditItemRows(parent, item, table, row, {});
}

// The unique_ptr owns the dialog and deletes it on return. Changed() is true once any Add or Edit
// stored a row, whichever way the dialog was closed.
bool EditItemRows(QWidget* parent, CConfigItem& item, int table, int row, const std::function<void(int row)>& rowChanged) {
  std::unique_ptr<RowEditDlg> dialog = MakeRowDialog(parent, item, table, row);
  if (!dialog) return false;
  dialog->SetRowChanged(rowChanged);
  dialog->exec();
  return dialog->Changed();
}

// Only the first local-file URL counts; other URLs are skipped, and null data or data without URLs
// gives an empty string.
QString DroppedImportFile(const QMimeData* data) {
  if (!data || !data->hasUrls()) return {};
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) return url.toLocalFile();
  return {};
}

// Answers false without a message when the item has no row table at that index or the table is
// already full.
bool ImportItemRows(QWidget* parent, CConfigItem& item, int table, const QString& path) {
  auto* tableItem = dynamic_cast<CTableItem*>(&item);
  if (!tableItem || table < 0 || table >= item.RowTableCount()) return false;
  if (tableItem->RowCount(table) >= tableItem->GetMaxRows()) return false;
  QString file = path;
  if (file.isEmpty()) {
    file = QFileDialog::getOpenFileName(parent, QString(), QString(), ImportFilter(), nullptr,
                                        QFileDialog::DontUseNativeDialog);
    if (file.isEmpty()) return false;
  }
  // At most GetMaxRows lines are read. A null result means the file could not be read and an empty
  // one that it held no lines; each is reported with a stop icon.
  auto lines = ReadImportLines(Ss(file), static_cast<size_t>(tableItem->GetMaxRows()));
  if (!lines) {
    ShowProgramMessage(FileMessage("config.ImportUnreadable", file), mb::kIconStop);
    return false;
  }
  if (lines->empty()) {
    ShowProgramMessage(FileMessage("config.ImportNoLines", file), mb::kIconStop);
    return false;
  }
  CConfTableImportDlg dialog(*tableItem, table, std::move(*lines), parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  // The count message is shown even when nothing was added; the answer is true only if some rows
  // were.
  const int added = tableItem->ImportRows(dialog.Tokens(), table);
  ShowProgramMessage(Qs(ImportResultMessage(added)), mb::kOk);
  return added > 0;
}

}  // namespace zep::gui
