/*
 * Converts a window's placement between Qt geometry and an eleven-integer record whose first value
 * is the byte length 44. It also captures a live window's placement and restores it.
 */
#include "gui/app/WindowPlacement.h"

#include <QWidget>

namespace zep::gui {

// Right and bottom are stored as left plus width and top plus height. A 300×200 rectangle at (10,
// 20) becomes 10, 20, 310, 220, and FromRecord gets the width back as 310 − 10 = 300.
zep::WindowPlacement FramePlacement::ToRecord() const {
  return {44,
          flags,
          showCommand,
          minPosition.x(),
          minPosition.y(),
          maxPosition.x(),
          maxPosition.y(),
          normal.left(),
          normal.top(),
          normal.left() + normal.width(),
          normal.top() + normal.height()};
}

FramePlacement FramePlacement::FromRecord(const zep::WindowPlacement& r) {
  FramePlacement p;
  p.flags = r[1];
  p.showCommand = r[2];
  p.minPosition = QPoint(r[3], r[4]);
  p.maxPosition = QPoint(r[5], r[6]);
  p.normal = QRect(r[7], r[8], r[9] - r[7], r[10] - r[8]);
  return p;
}

FramePlacement FramePlacement::Of(const QWidget& window) {
  FramePlacement p;
  if (window.isMinimized())
    p.showCommand = kMinimized;
  else if (window.isMaximized())
    p.showCommand = kMaximized;
  else
    p.showCommand = kNormal;
  // A minimised or maximised window reports its restored geometry. If that is invalid, the current
  // geometry is used instead.
  p.normal = window.isMinimized() || window.isMaximized() ? window.normalGeometry() : window.geometry();
  if (!p.normal.isValid()) p.normal = window.geometry();
  return p;
}

void FramePlacement::ApplyTo(QWidget& window) const {
  if (normal.isValid() && normal.width() > 0 && normal.height() > 0) window.setGeometry(normal);
  switch (showCommand) {
    case kMinimized: window.showMinimized(); break;
    case kMaximized: window.showMaximized(); break;
    default: window.showNormal(); break;
  }
}

}  // namespace zep::gui
