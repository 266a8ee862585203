/*
 * Looks up string-table texts by number or name and turns the core's UTF-8 into QString. It also
 * splits a command's two-part text at its first newline and turns visible control text into a
 * label for screen readers.
 */
#include "gui/widgets/GuiText.h"

#include "app/Strings.h"
#include "base/Text.h"

namespace zep::gui {

QString Text(int id) { return Qs(LoadString(id)); }
QString Text(std::string_view name) { return Qs(LoadString(name)); }

QString TextAfterNewline(int id) {
  const QString text = Text(id);
  const auto pos = text.indexOf(QLatin1Char('\n'));
  // Only the first newline splits, so "Prompt\nTip\nMore" gives "Tip\nMore"; a text without a
  // newline comes back whole.
  return pos < 0 ? text : text.mid(pos + 1);
}

QString TextAfterNewline(std::string_view name) {
  const QString text = Text(name);
  const auto pos = text.indexOf(QLatin1Char('\n'));
  return pos < 0 ? text : text.mid(pos + 1);
}

QString TextBeforeNewline(int id) {
  const QString text = Text(id);
  const auto pos = text.indexOf(QLatin1Char('\n'));
  return pos < 0 ? text : text.left(pos);
}

QString AccessibleText(const QString& visible) {
  // Trimming before the colon check lets "&Name: " lose its colon too, and the second trim turns
  // "Name :" into "Name".
  QString plain = Qs(StripMnemonic(Ss(visible))).trimmed();
  if (plain.endsWith(QLatin1Char(':'))) plain.chop(1);
  return plain.trimmed();
}

}  // namespace zep::gui
