#pragma once
// The row commands of the item editor's row lists: the row dialogs and the table import.
#include <QString>

class QWidget;

namespace zep {
class CConfigItem;
}

namespace zep::gui {

// Row dialog for row table `table` of `item`: row < 0 opens it empty (Add), else on that row.
// True when the item changed.
bool EditItemRows(QWidget* parent, zep::CConfigItem& item, int table, int row);

// The import command of a row table: file dialog when `path` is empty (else that file, e.g. dropped),
// the import dialog, the count message. True when rows were added.
bool ImportItemRows(QWidget* parent, zep::CConfigItem& item, int table, const QString& path = {});

}  // namespace zep::gui
