/*
 * Paints the placeholder view by filling its whole rectangle with the palette's Dark colour.
 */
#include "gui/app/InitView.h"

#include <QPainter>

namespace zep::gui {

CInitView::CInitView(QWidget* parent) : ZEPTSView(parent) { setObjectName(QStringLiteral("initView")); }

void CInitView::paintEvent(QPaintEvent* event) {
  (void)event;
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Dark));
}

}  // namespace zep::gui
