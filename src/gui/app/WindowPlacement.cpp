#include "app/WindowPlacement.h"

#include <QWidget>

namespace zep::gui {
namespace {

void Put(std::vector<std::uint8_t>& out, std::int32_t value) {
  const auto u = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(u >> shift));
}

std::int32_t Get(const std::vector<std::uint8_t>& in, int index) {
  std::uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = (u << 8) | in[static_cast<size_t>(index * 4 + i)];
  return static_cast<std::int32_t>(u);
}

}  // namespace

std::vector<std::uint8_t> WindowPlacement::ToBytes() const {
  std::vector<std::uint8_t> out;
  out.reserve(kBytes);
  Put(out, kBytes);
  Put(out, flags);
  Put(out, showCommand);
  Put(out, minPosition.x());
  Put(out, minPosition.y());
  Put(out, maxPosition.x());
  Put(out, maxPosition.y());
  Put(out, normal.left());
  Put(out, normal.top());
  Put(out, normal.left() + normal.width());
  Put(out, normal.top() + normal.height());
  return out;
}

std::optional<WindowPlacement> WindowPlacement::FromBytes(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() != kBytes) return std::nullopt;
  WindowPlacement p;
  p.flags = Get(bytes, 1);
  p.showCommand = Get(bytes, 2);
  p.minPosition = QPoint(Get(bytes, 3), Get(bytes, 4));
  p.maxPosition = QPoint(Get(bytes, 5), Get(bytes, 6));
  const int left = Get(bytes, 7);
  const int top = Get(bytes, 8);
  p.normal = QRect(left, top, Get(bytes, 9) - left, Get(bytes, 10) - top);
  return p;
}

WindowPlacement WindowPlacement::Of(const QWidget& window) {
  WindowPlacement p;
  if (window.isMinimized())
    p.showCommand = kMinimized;
  else if (window.isMaximized())
    p.showCommand = kMaximized;
  else
    p.showCommand = kNormal;
  p.normal = window.isMinimized() || window.isMaximized() ? window.normalGeometry() : window.geometry();
  if (!p.normal.isValid()) p.normal = window.geometry();
  return p;
}

void WindowPlacement::ApplyTo(QWidget& window) const {
  if (normal.isValid() && normal.width() > 0 && normal.height() > 0) window.setGeometry(normal);
  switch (showCommand) {
    case kMinimized: window.showMinimized(); break;
    case kMaximized: window.showMaximized(); break;
    default: window.showNormal(); break;
  }
}

}  // namespace zep::gui
