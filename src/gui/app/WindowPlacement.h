#pragma once
// The stored window placement: eleven 32-bit little-endian integers (44 bytes): length, flags, show
// command, minimised x/y, maximised x/y, normal rectangle left/top/right/bottom.
#include <QRect>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class QWidget;

namespace zep::gui {

struct WindowPlacement {
  static constexpr int kBytes = 44;
  enum ShowCommand : std::int32_t { kNone = 0, kNormal = 1, kMinimized = 2, kMaximized = 3 };

  std::int32_t flags = 0;
  std::int32_t showCommand = kNone;
  QPoint minPosition{-1, -1};
  QPoint maxPosition{-1, -1};
  QRect normal;

  std::vector<std::uint8_t> ToBytes() const;
  // Nothing unless exactly 44 bytes are given.
  static std::optional<WindowPlacement> FromBytes(const std::vector<std::uint8_t>& bytes);

  // The placement of a top-level window as it is now.
  static WindowPlacement Of(const QWidget& window);
  // Moves and shows the window as the placement says.
  void ApplyTo(QWidget& window) const;
};

}  // namespace zep::gui
