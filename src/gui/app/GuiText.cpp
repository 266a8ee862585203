/*
 * Looks up interface strings by numeric id or by name as QString, and splits one at its first
 * newline.
 */
#include "app/GuiText.h"

#include "app/Strings.h"

namespace zep::gui {

QString Text(int id) { return Qs(LoadString(id)); }
QString Text(std::string_view name) { return Qs(LoadString(name)); }

QString TextAfterNewline(int id) {
  const QString text = Text(id);
  const auto pos = text.indexOf(QLatin1Char('\n'));
  // A text with no newline comes back whole; "a\nb" gives "b".
  return pos < 0 ? text : text.mid(pos + 1);
}

QString TextBeforeNewline(int id) {
  const QString text = Text(id);
  const auto pos = text.indexOf(QLatin1Char('\n'));
  return pos < 0 ? text : text.left(pos);
}

}  // namespace zep::gui
