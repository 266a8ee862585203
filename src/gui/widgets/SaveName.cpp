/*
 * Builds the default save path: the documents folder, or home when Qt reports none or it does not
 * exist, joined with the name SuggestedFileName makes from device type, serial, today's date parts
 * and extension.
 */
#include "gui/widgets/SaveName.h"

#include <QDir>
#include <QStandardPaths>

#include "base/OleDate.h"
#include "datalog/DatasetExport.h"
#include "gui/widgets/GuiText.h"

namespace zep::gui {

QString SuggestedSavePath(const std::string& deviceType, const std::string& serial, const char* extension) {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
  // When Now yields no date parts, a default-constructed DateTimeParts goes into the name.
  const DateTimeParts today = OleDate::Now().Parts().value_or(DateTimeParts{});
  return QDir(folder).filePath(Qs(SuggestedFileName(deviceType, serial, today, extension)));
}

}  // namespace zep::gui
