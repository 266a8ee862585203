#pragma once
// The program's pictures are SVG files compiled into the program as Qt resources.
#include <QIcon>
#include <QPixmap>

namespace zep::gui {

// Icon of a command id (toolbar and menu), or a null icon when it has none.
QIcon CommandIcon(int commandId);
// A named picture (":/icons/<name>.svg") drawn at `size`.
QPixmap LoadPicture(const QString& name, QSize size);
QIcon NamedIcon(const QString& name);

}  // namespace zep::gui
