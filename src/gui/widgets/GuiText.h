#pragma once
// Bridges between the core's UTF-8 texts and Qt strings.
#include <QString>
#include <string>
#include <string_view>

namespace zep::gui {

inline QString Qs(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string Ss(const QString& text) { return text.toStdString(); }
// The UTF-16 units of a Qt string, as they are (passwords compare unit for unit).
inline std::u16string Units(const QString& text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

// String-table text by number or by name.
QString Text(int id);
QString Text(std::string_view name);
// The part of a command's string after "\n" (the short name shown as tool tip or caption).
QString TextAfterNewline(int id);
QString TextAfterNewline(std::string_view name);
// The part before "\n" (the status-bar prompt).
QString TextBeforeNewline(int id);

// A control's visible text as a screen reader should say it: without the mnemonic "&" ("&&" is
// one "&") and without a label's closing ":".
QString AccessibleText(const QString& visible);

}  // namespace zep::gui
