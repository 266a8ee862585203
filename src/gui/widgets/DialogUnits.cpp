#include "gui/widgets/DialogUnits.h"

#include <QFontMetrics>

namespace zep::gui {

DialogUnits::DialogUnits(const QFont& font) {
  const QFontMetrics fm(font);
  // The average width of the 52 letters, rounded, is the horizontal base unit.
  const int letters = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  baseX_ = (letters / 26 + 1) / 2;
  if (baseX_ < 1) baseX_ = 1;
  baseY_ = fm.height();
  if (baseY_ < 1) baseY_ = 1;
}

}  // namespace zep::gui
