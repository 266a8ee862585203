#pragma once
// Dialog layouts are given in dialog units, as the program's dialog templates were; this converts
// them to pixels with the dialog's own font, the way the templates were scaled.
#include <QFont>
#include <QRect>
#include <QSize>

namespace zep::gui {

class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font);
  int X(int dlu) const { return dlu * baseX_ / 4; }
  int Y(int dlu) const { return dlu * baseY_ / 8; }
  QSize Size(int w, int h) const { return {X(w), Y(h)}; }
  QRect Rect(int x, int y, int w, int h) const { return {X(x), Y(y), X(w), Y(h)}; }

 private:
  int baseX_;
  int baseY_;
};

}  // namespace zep::gui
