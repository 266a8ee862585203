#pragma once
// F1 and Shift+F1 everywhere in the program, also in modal dialogs: F1 opens the help window at
// the chapter of the window or dialog that has the focus; Shift+F1 starts What's This mode, and a
// click on a control opens the chapter of that control.
class QWidget;
class QString;

namespace zep::gui {

// The name of the class information (and of the property) that holds a window's chapter: the
// guide file's name without ".md".
inline constexpr char kHelpChapterKey[] = "helpChapter";

// The guide chapter for a widget: the first window, page or dialog above it (itself included)
// that has one; "" when none has.
QString HelpChapterFor(const QWidget* widget);

// Opens the help window at the chapter of `widget` (the start page when it has none).
void ShowHelpFor(const QWidget* widget);

// Installs the keys on the application (once; later calls do nothing).
void InstallHelpKeys();

}  // namespace zep::gui
