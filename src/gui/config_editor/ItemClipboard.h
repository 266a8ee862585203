#pragma once
// Items on the clipboard and in drags: one MIME type per table kind, carrying the item count and
// the items' file records.
#include <QString>
#include <memory>
#include <vector>

#include "config/ConfigItem.h"

class QMimeData;

namespace zep::gui {

// "application/x-zeptools-<format GUID>" of the table's registered format.
QString ItemMimeType(TableKind kind);
QMimeData* MakeItemMimeData(TableKind kind, const std::vector<const CConfigItem*>& items);
bool HasItemFormat(const QMimeData* data, TableKind kind);
// New items read from the data; throws FileFormatError when they cannot be read.
std::vector<std::unique_ptr<CConfigItem>> ReadItemMimeData(const QMimeData& data, TableKind kind);

}  // namespace zep::gui
