#pragma once
// The row commands of the item editor's row lists: the row dialog of a row table, and the import
// of rows from a text file.
#include <QString>
#include <functional>

namespace zep {
class CConfigItem;
}

class QMimeData;
class QWidget;

namespace zep::gui {

// Row dialog for row table `table` of `item`: row < 0 opens it empty (Add), else on that row.
// True when the item changed.
bool EditItemRows(QWidget* parent, zep::CConfigItem& item, int table, int row);
// The same, calling `rowChanged` with the stored row's index after each Add or Edit (and when the
// antenna's input form changes), so that the row list behind the dialog follows at once.
bool EditItemRows(QWidget* parent, zep::CConfigItem& item, int table, int row,
                  const std::function<void(int row)>& rowChanged);
// The import command of a row table: file dialog when `path` is empty (else that file, e.g. dropped),
// the import dialog, the count message. True when rows were added.
bool ImportItemRows(QWidget* parent, zep::CConfigItem& item, int table, const QString& path = {});

// The local file a drag onto a row list carries (the first one), or empty: what the row list's
// drop passes to ImportItemRows.
QString DroppedImportFile(const QMimeData* data);

}  // namespace zep::gui
