#pragma once
// The stored window placement (the core keeps its 44-byte form) and a Qt window.
#include <QRect>
#include <cstdint>
#include <optional>

#include "app/ShellSettings.h"

class QWidget;

namespace zep::gui {

struct FramePlacement {
  enum ShowCommand : std::int32_t { kNone = 0, kNormal = 1, kMinimized = 2, kMaximized = 3 };

  std::int32_t flags = 0;
  std::int32_t showCommand = kNone;
  QPoint minPosition{-1, -1};
  QPoint maxPosition{-1, -1};
  QRect normal;

  zep::WindowPlacement ToRecord() const;
  static FramePlacement FromRecord(const zep::WindowPlacement& record);

  // The placement of a top-level window as it is now.
  static FramePlacement Of(const QWidget& window);
  // Moves and shows the window as the placement says.
  void ApplyTo(QWidget& window) const;
};

}  // namespace zep::gui
