#include "config_editor/RowEditing.h"

namespace zep::gui {

bool EditItemRows(QWidget* parent, zep::CConfigItem& item, int table, int row) {
  (void)parent;
  (void)item;
  (void)table;
  (void)row;
  return false;
}

bool ImportItemRows(QWidget* parent, zep::CConfigItem& item, int table, const QString& path) {
  (void)parent;
  (void)item;
  (void)table;
  (void)path;
  return false;
}

}  // namespace zep::gui
