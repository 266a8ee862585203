#include "gui/widgets/GuiText.h"

#include "app/Strings.h"

namespace zep::gui {

QString Text(int id) { return Qs(LoadString(id)); }
QString Text(std::string_view name) { return Qs(LoadString(name)); }

QString TextAfterNewline(int id) {
  const QString text = Text(id);
  const auto pos = text.indexOf(QLatin1Char('\n'));
  return pos < 0 ? text : text.mid(pos + 1);
}

QString TextBeforeNewline(int id) {
  const QString text = Text(id);
  const auto pos = text.indexOf(QLatin1Char('\n'));
  return pos < 0 ? text : text.left(pos);
}

QString AccessibleText(const QString& visible) {
  QString plain;
  plain.reserve(visible.size());
  for (qsizetype i = 0; i < visible.size(); ++i) {
    if (visible[i] == QLatin1Char('&')) {
      if (i + 1 < visible.size() && visible[i + 1] == QLatin1Char('&')) plain += visible[++i];
      continue;
    }
    plain += visible[i];
  }
  plain = plain.trimmed();
  if (plain.endsWith(QLatin1Char(':'))) plain.chop(1);
  return plain.trimmed();
}

}  // namespace zep::gui
