/*
 * Puts configuration items into QMimeData under a MIME type derived from each table kind's
 * clipboard format name, and reads them back. Writing and reading use the same ItemMimeType, so
 * only data of the same kind is found.
 */
#include "gui/config_editor/ItemClipboard.h"

#include <QMimeData>

#include "gui/widgets/GuiText.h"
#include "config/ConfigFile.h"

namespace zep::gui {

QString ItemMimeType(TableKind kind) {
  QString guid = Qs(ClipboardFormatName(kind));
  // Braces are stripped and the text lowered; for example, "{A1B2}" becomes "a1b2".
  guid.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
  return QStringLiteral("application/x-zeptools-") + guid.toLower();
}

QMimeData* MakeItemMimeData(TableKind kind, const std::vector<const CConfigItem*>& items) {
  const std::string bytes = WriteClipboardBytes(items);
  // The caller owns the returned object until it hands it to the clipboard or a drag.
  auto* data = new QMimeData;
  data->setData(ItemMimeType(kind), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
  return data;
}

// Null data counts as not having the format.
bool HasItemFormat(const QMimeData* data, TableKind kind) { return data && data->hasFormat(ItemMimeType(kind)); }

std::vector<std::unique_ptr<CConfigItem>> ReadItemMimeData(const QMimeData& data, TableKind kind) {
  const QByteArray bytes = data.data(ItemMimeType(kind));
  return ReadClipboardBytes(kind, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

}  // namespace zep::gui
