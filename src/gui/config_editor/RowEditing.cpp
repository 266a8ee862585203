#include "config_editor/RowEditing.h"

namespace zep::gui {

// Placeholders until the row dialogs exist.
bool EditItemRows(QWidget*, zep::CConfigItem&, int, int) { return false; }

bool ImportItemRows(QWidget*, zep::CConfigItem&, int, const QString&) { return false; }

}  // namespace zep::gui
