#include "gui/widgets/Icons.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

// The pictures live in a static library; its resource data is registered on first use.
static void InitZepToolsResources() { Q_INIT_RESOURCE(zeptools); }

namespace zep::gui {
namespace {

void EnsureResources() {
  static const bool done = [] {
    InitZepToolsResources();
    return true;
  }();
  (void)done;
}

}  // namespace

QIcon CommandIcon(int commandId) {
  EnsureResources();
  const QString path = QStringLiteral(":/icons/cmd_%1.svg").arg(commandId);
  return QFile::exists(path) ? QIcon(path) : QIcon();
}

QIcon NamedIcon(const QString& name) {
  EnsureResources();
  return QIcon(QStringLiteral(":/icons/%1.svg").arg(name));
}

QPixmap LoadPicture(const QString& name, QSize size) {
  EnsureResources();
  QSvgRenderer renderer(QStringLiteral(":/icons/%1.svg").arg(name));
  QPixmap pixmap(size);
  pixmap.fill(Qt::transparent);
  if (!renderer.isValid()) return pixmap;
  // Keep the picture's proportions inside the requested box.
  QSizeF box = renderer.defaultSize();
  box.scale(size, Qt::KeepAspectRatio);
  QPainter painter(&pixmap);
  renderer.render(&painter, QRectF(QPointF((size.width() - box.width()) / 2, (size.height() - box.height()) / 2), box));
  return pixmap;
}

}  // namespace zep::gui
