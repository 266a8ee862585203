/*
 * Switches the whole application between two looks by installing Qt's Fusion style and a
 * hand-built palette. The chosen look is kept in a file-level variable, which CurrentTheme and
 * StoreThemeSetting read.
 */
#include "gui/app/Themes.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>


namespace zep::gui {
namespace {

// InstallTheme records the theme here even when Fusion is unavailable. Until a theme is installed,
// the value is Studio2005.
Theme g_theme = Theme::Studio2005;

// Starts from a default palette and sets the colour roles for the chosen look, then the text
// colours that both looks share.
QPalette MakePalette(Theme theme) {
  QPalette p;
  if (theme == Theme::XP) {
    // The beige and blue of the XP look.
    const QColor face(236, 233, 216);
    p.setColor(QPalette::Window, face);
    p.setColor(QPalette::Button, face);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, QColor(247, 246, 239));
    p.setColor(QPalette::Highlight, QColor(49, 106, 197));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Mid, QColor(172, 168, 153));
    p.setColor(QPalette::Dark, QColor(128, 128, 128));
    p.setColor(QPalette::Light, Qt::white);
    p.setColor(QPalette::Midlight, QColor(241, 239, 226));
    p.setColor(QPalette::Shadow, QColor(113, 111, 100));
    p.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
  } else {
    // The cool grey-blue of the Studio 2005 look.
    const QColor face(238, 238, 242);
    p.setColor(QPalette::Window, face);
    p.setColor(QPalette::Button, QColor(245, 245, 248));
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, QColor(246, 246, 250));
    p.setColor(QPalette::Highlight, QColor(51, 153, 255));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Mid, QColor(190, 195, 203));
    p.setColor(QPalette::Dark, QColor(156, 156, 170));
    p.setColor(QPalette::Light, Qt::white);
    p.setColor(QPalette::Midlight, QColor(248, 248, 250));
    p.setColor(QPalette::Shadow, QColor(120, 120, 135));
    p.setColor(QPalette::ToolTipBase, QColor(255, 255, 231));
  }
  // Calls without a colour group set every group. The disabled greys come after them, so they
  // change only the Disabled group and are not overwritten.
  p.setColor(QPalette::WindowText, Qt::black);
  p.setColor(QPalette::ButtonText, Qt::black);
  p.setColor(QPalette::Text, Qt::black);
  p.setColor(QPalette::ToolTipText, Qt::black);
  p.setColor(QPalette::PlaceholderText, QColor(128, 128, 128));
  p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(150, 150, 150));
  p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(150, 150, 150));
  p.setColor(QPalette::Disabled, QPalette::Text, QColor(150, 150, 150));
  return p;
}

}  // namespace

void InstallTheme(Theme theme) {
  g_theme = theme;
  // If Fusion cannot be created, the current style stays, but the palette is still applied.
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
  QApplication::setPalette(MakePalette(theme));
}

Theme CurrentTheme() { return g_theme; }

// Reads the stored look and installs it at once; StoreThemeSetting writes back whatever was last
// installed.
void LoadThemeSetting() { InstallTheme(ReadTheme()); }

void StoreThemeSetting() { WriteTheme(g_theme); }

}  // namespace zep::gui
