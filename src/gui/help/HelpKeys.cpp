#include "gui/help/HelpKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWhatsThis>
#include <QWidget>

#include "gui/help/HelpWindow.h"

namespace zep::gui {

namespace {

// Windows, pages and dialogs with a chapter of their own, by class (a subclass has its parent's).
struct ChapterOfClass {
  const char* className;
  const char* chapter;
};
constexpr ChapterOfClass kChapters[] = {
    {"zep::gui::CDeviceSelectionPage", "exporting"},
    {"zep::gui::CDatasetSelectionPage", "exporting"},
    {"zep::gui::CFileTypePage", "exporting"},
    {"zep::gui::CExportFormatPage", "exporting"},
    {"zep::gui::CExportFilePage", "exporting"},
    {"zep::gui::CDatasetExportProgressPage", "exporting"},
    {"zep::gui::CSubDatasetDlg", "exporting"},
    {"zep::gui::FirmwareTextPage", "firmware"},
    {"zep::gui::CFirmwarePage2", "firmware"},
    {"zep::gui::CFirmwarePage3", "firmware"},
    {"zep::gui::CDeviceDiagnosticsDlg", "diagnostics"},
    {"zep::gui::CCommDlg", "connecting"},
    {"zep::gui::CConfFileTypeSelectionRadioDlg", "printing"},
    {"zep::gui::CConfigView", "configuration-editor"},
    {"zep::gui::CConfigurationModeTabDlg", "configuration-editor"},
    {"zep::gui::CConfigEditListDlg", "configuration-editor"},
    {"zep::gui::CConfigEditTableDlg", "configuration-editor"},
    {"zep::gui::CConfTableImportDlg", "configuration-editor"},
    {"zep::gui::CConfFileTypeSelectionDlg", "configuration-editor"},
    {"zep::gui::CEditAntDlg", "configuration-editor"},
    {"zep::gui::CEditCblDlg", "configuration-editor"},
    {"zep::gui::CEditClnDlg", "configuration-editor"},
    {"zep::gui::CEditSrvDlg", "configuration-editor"},
    {"zep::gui::CEditStnDlg", "configuration-editor"},
    {"zep::gui::RowEditDlg", "configuration-editor"},
    {"zep::gui::CMainDlg", "viewing"},
    {"zep::gui::CDatasetDlg", "reading-out"},
    {"zep::gui::CDatalogDatabaseView", "reading-out"},
    {"zep::gui::CDatalogDatasetView", "reading-out"},
    {"zep::gui::CModeDlg", "getting-started"},
    {"zep::gui::CInitView", "getting-started"},
};

QString ChapterOfWidget(const QWidget* w) {
  for (const ChapterOfClass& entry : kChapters)
    if (w->inherits(entry.className)) return QString::fromLatin1(entry.chapter);
  return {};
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
