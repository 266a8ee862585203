#include "gui/help/HelpKeys.h"

#include <QApplication>
#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>
#include <QMetaClassInfo>
#include <QVariant>
#include <QPointer>
#include <QWhatsThis>
#include <QWidget>

#include "gui/help/HelpWindow.h"

namespace zep::gui {

namespace {

// A window, page or dialog names its guide chapter itself: its class declares
// Q_CLASSINFO("helpChapter", "...") (a subclass has its parent's), or one made without a class of
// its own carries the property "helpChapter".
QString ChapterOfWidget(const QWidget* w) {
  const QVariant property = w->property(kHelpChapterKey);
  if (property.isValid()) return property.toString();
  const QMetaObject* meta = w->metaObject();
  const int index = meta->indexOfClassInfo(kHelpChapterKey);
  return index < 0 ? QString() : QString::fromLatin1(meta->classInfo(index).value());
}

// A menu with an item under the mouse, or a tool bar button: the chapter of its command.
QString ChapterOfCommand(const QWidget* w) {
  const QAction* action = nullptr;
  if (auto* menu = qobject_cast<const QMenu*>(w)) action = menu->activeAction();
  if (auto* button = qobject_cast<const QToolButton*>(w)) action = button->defaultAction();
  return action ? action->property(kHelpChapterKey).toString() : QString();
}

// F1 and Shift+F1 are taken before any shortcut, so that they also work in modal dialogs.
class HelpKeyFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::ShortcutOverride:
      case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1) return false;
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (mods != Qt::NoModifier && mods != Qt::ShiftModifier) return false;
        if (event->type() == QEvent::ShortcutOverride) {
          event->accept();
          return true;
        }
        if (mods == Qt::ShiftModifier) {
          QWhatsThis::enterWhatsThisMode();
        } else {
          QWidget* focus = QApplication::focusWidget();
          ShowHelpFor(focus ? focus : qobject_cast<QWidget*>(watched));
        }
        return true;
      }
      case QEvent::QueryWhatsThis:
      case QEvent::WhatsThis: {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !widget->whatsThis().isEmpty()) return false;
        if (qobject_cast<HelpWindow*>(widget->window())) return false;
        const QString chapter = HelpChapterFor(widget);
        if (chapter.isEmpty()) return false;
        if (event->type() == QEvent::QueryWhatsThis) {
          event->accept();
          return true;
        }
        QWhatsThis::leaveWhatsThisMode();
        HelpWindow::ShowChapter(chapter);
        return true;
      }
      default:
        return false;
    }
  }
};

}  // namespace

QString HelpChapterFor(const QWidget* widget) {
  if (!widget) return {};
  if (const QString chapter = ChapterOfCommand(widget); !chapter.isEmpty()) return chapter;
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    const QString chapter = ChapterOfWidget(w);
    if (!chapter.isEmpty()) return chapter;
  }
  // A control outside the pages (a wizard's Next, the frame's tool bar): the page or view shown
  // in the same window.
  const QWidget* top = widget->window();
  for (const QWidget* child : top->findChildren<QWidget*>()) {
    if (!child->isVisible()) continue;
    const QString chapter = ChapterOfWidget(child);
    if (!chapter.isEmpty()) return chapter;
  }
  return {};
}

void ShowHelpFor(const QWidget* widget) {
  if (widget && qobject_cast<const HelpWindow*>(widget->window())) {
    HelpWindow::ShowChapter(QString());
    return;
  }
  HelpWindow::ShowChapter(HelpChapterFor(widget));
}

void InstallHelpKeys() {
  static QPointer<HelpKeyFilter> filter;
  if (filter || !qApp) return;
  filter = new HelpKeyFilter(qApp);
  qApp->installEventFilter(filter);
}

}  // namespace zep::gui
