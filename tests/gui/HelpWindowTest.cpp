// Help Topics: F1 opens the guide at the chapter of the window or dialog in front (the main window
// of each mode, the export wizard), the contents and the search move through the chapters, and
// Back returns.
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTimer>
#include <QWhatsThis>
#include <QtTest>

#include "DatasetFixture.h"
#include "GuiTestSupport.h"
#include "app/Settings.h"
#include "gui/app/CommandIds.h"
#include "gui/app/MainFrame.h"
#include "gui/widgets/MessageHook.h"
#include "gui/app/QtDispatcher.h"
#include "gui/app/ZepToolsApp.h"
#include "gui/datalog/ExportWizard.h"
#include "gui/help/HelpKeys.h"
#include "gui/help/HelpWindow.h"
#include "gui/widgets/GenericWizardDlg.h"
#include "gui/widgets/WizardPage.h"
#include "archive/MeasurementArchive.h"
#include "gui/app/ModeDlg.h"
#include "gui/app/PasswordDlg.h"
#include "gui/archive/ArchiveDlg.h"
#include "gui/config_editor/CompareDlg.h"
#include "gui/config_editor/ConfigHistoryDlg.h"
#include "gui/config_editor/SendDiffDlg.h"
#include "gui/diagnostics/DeviceDiagnosticsDlg.h"
#include "gui/link/CommDlg.h"
#include "gui/report/ConfFileTypeSelectionRadioDlg.h"
#include "gui/report/MeasurementReportDlg.h"

using namespace zep;
using namespace zep::gui;

namespace {

constexpr const char* kGeneral = "General Settings";

// F1 as a user presses it on the widget that has the focus.
void PressF1(QWidget* window) {
  QWidget* target = window->focusWidget() ? window->focusWidget() : window;
  QTest::keyClick(target, Qt::Key_F1);
}

void CloseHelp() {
  if (HelpWindow* w = HelpWindow::Instance()) w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Help is the start page of the guide, rendered (headings, not the Markdown source).
void ExpectRendered(HelpWindow& help) {
  const QString text = help.Browser()->toPlainText();
  QVERIFY2(!text.contains(QStringLiteral("# ")), qPrintable(text.left(200)));
  QVERIFY(!text.trimmed().isEmpty());
}

// Keys through the window system, as a user types them: a window that a modal dialog blocks gets none.
void TypeInto(QWindow* window, const char* text) {
  for (const char* c = text; *c; ++c) QTest::keyClick(window, *c);
}

// The windows and dialogs that are made on their own, each with the chapter F1 must open in it.
struct WindowCase {
  const char* name;
  std::function<QWidget*()> make;
  const char* chapter;
};

std::vector<WindowCase> Windows(MeasurementArchive& archive) {
  return {
      {"Open From Archive", [&archive] { return new CArchiveDlg(archive); }, "archive"},
      {"Measurement Report", [] { return new MeasurementReportDlg({}); }, "measurement-report"},
      {"Configuration History", [] { return new CConfigHistoryDlg({}); }, "configuration-history"},
      {"Changes on the Meter", [] { return new CSendDiffDlg(ConfigComparison{}, QString()); }, "configuration-history"},
      {"Compare", [] { return new CCompareDlg({}); }, "configuration-history"},
      {"Communication Settings", [] { return new CCommDlg(nullptr, {"/dev/ttyS0"}); }, "connecting"},
      {"Device Diagnostics", [] { return new CDeviceDiagnosticsDlg({}, "ZEP.txt"); }, "diagnostics"},
      {"Document Selection", [] { return new CConfFileTypeSelectionRadioDlg(false); }, "printing"},
      {"Mode", [] { return new CModeDlg(1); }, "getting-started"},
      {"Enter Password", [] { return new CPasswordDlg(CPasswordDlg::kModePassword, 1); }, "getting-started"},
  };
}

}  // namespace

class HelpWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { CloseHelp(); }

  void f1InTheMainWindowOpensTheChapterOfTheMode_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("chapter");
    QTest::newRow("read out data") << 2 << QStringLiteral("reading-out");
    QTest::newRow("device configuration") << 1 << QStringLiteral("configuration-editor");
  }
  void f1InTheMainWindowOpensTheChapterOfTheMode() {
    QFETCH(int, mode);
    QFETCH(QString, chapter);
    test::TempSettings settings;
    test::StartInMode(mode);
    CZEPTOOLSApp app;
    QVERIFY(app.InitInstance({}));
    CMainFrame* frame = app.Frame();
    QVERIFY(QTest::qWaitForWindowExposed(frame));

    PressF1(frame);
    HelpWindow* help = HelpWindow::Instance();
    QVERIFY(help->isVisible());
    QCOMPARE(help->Chapter(), chapter);
    ExpectRendered(*help);
    // The contents show where the reader is.
    QVERIFY(help->Contents()->currentItem());
    QCOMPARE(help->Contents()->currentItem()->data(Qt::UserRole).toString(), chapter);

    // The menu's Help Topics does the same as F1.
    CloseHelp();
    frame->activateWindow();
    app.OnCommand(cmd::kHelpFinder);
    QCOMPARE(HelpWindow::Instance()->Chapter(), chapter);

    frame->close();
    app.ExitInstance();
  }

  void f1InTheExportWizardOpensTheExportChapter() {
    test::TempSettings settings;
    CDatasetTree store;
    test::AddDataset(store, {"VAL", "2,OK,OK,-12.5,OK,0"});
    InstallHelpKeys();
    QString chapter;
    bool helpOverWizard = false;
    bool whatsThisMode = false;
    bool whatsThisLeft = false;
    QString clickedChapter;
    QtDispatcher dispatcher;
    GuiPrompts prompts;
    QTimer::singleShot(0, [&] {
      auto* wizard = qobject_cast<CGenericWizardDlg*>(QApplication::activeModalWidget());
      if (!wizard) return;
      // On the first page, and again on the next one after moving with the keyboard's focus.
      PressF1(wizard);
      chapter = HelpWindow::Instance()->Chapter();
      helpOverWizard = HelpWindow::Instance()->isVisible() && wizard->isVisible();
      CloseHelp();
      wizard->NextButton()->setFocus();
      PressF1(wizard);
      if (HelpWindow::Instance()->Chapter() != chapter) chapter += QStringLiteral(" then ") + HelpWindow::Instance()->Chapter();
      CloseHelp();
      // Shift+F1 starts What's This mode; a click on a control of the page opens its chapter.
      QTest::keyClick(wizard->NextButton(), Qt::Key_F1, Qt::ShiftModifier);
      whatsThisMode = QWhatsThis::inWhatsThisMode();
      QWidget* control = wizard->CurrentPage()->focusWidget() ? wizard->CurrentPage()->focusWidget() : wizard->CurrentPage();
      QHelpEvent click(QEvent::WhatsThis, QPoint(2, 2), control->mapToGlobal(QPoint(2, 2)));
      QApplication::sendEvent(control, &click);
      clickedChapter = HelpWindow::Instance()->Chapter();
      whatsThisLeft = !QWhatsThis::inWhatsThisMode();
      wizard->reject();
    });
    RunExportWizard(nullptr, store, dispatcher, prompts);
    QCOMPARE(chapter, QStringLiteral("exporting"));
    QVERIFY(helpOverWizard);
    QVERIFY(whatsThisMode);
    QCOMPARE(clickedChapter, QStringLiteral("exporting"));
    QVERIFY(whatsThisLeft);
  }

  // Each window names its chapter itself: F1 on whatever has the focus in it opens that chapter.
  void f1InEveryWindowOpensItsChapter() {
    test::TempSettings settings;
    InstallHelpKeys();
    MeasurementArchive archive;
    for (const WindowCase& c : Windows(archive)) {
      std::unique_ptr<QWidget> window(c.make());
      window->show();
      QVERIFY2(QTest::qWaitForWindowExposed(window.get()), c.name);
      PressF1(window.get());
      QVERIFY2(HelpWindow::Instance()->isVisible(), c.name);
      QCOMPARE(HelpWindow::Instance()->Chapter() + QLatin1Char(' ') + QLatin1String(c.name),
               QLatin1String(c.chapter) + QLatin1Char(' ') + QLatin1String(c.name));
      CloseHelp();
    }
  }

  // While a modal dialog is open, the help opened from it takes the keys typed into it, and the
  // dialog still works; the help stays open when the dialog closes.
  void helpTakesInputBesideAModalDialog() {
    test::TempSettings settings;
    InstallHelpKeys();
    MeasurementArchive archive;
    CArchiveDlg dialog(archive);
    QString typedIntoSearch, typedIntoFilter, chapter;
    bool dialogStillModal = false;
    QTimer::singleShot(0, [&] {
      PressF1(&dialog);
      HelpWindow* help = HelpWindow::Instance();
      chapter = help->Chapter();
      if (!QTest::qWaitForWindowExposed(help)) return;
      help->SearchField()->setFocus();
      TypeInto(help->windowHandle(), "history");
      typedIntoSearch = help->SearchField()->text();
      TypeInto(dialog.windowHandle(), "roof");
      typedIntoFilter = dialog.Filter()->text();
      dialogStillModal = QApplication::activeModalWidget() == &dialog;
      dialog.reject();
    });
    dialog.Filter()->setFocus();
    dialog.exec();
    QCOMPARE(chapter, QStringLiteral("archive"));
    QCOMPARE(typedIntoSearch, QStringLiteral("history"));
    QCOMPARE(typedIntoFilter, QStringLiteral("roof"));
    QVERIFY(dialogStillModal);
    // The help outlives the dialog, as a window of its own.
    QTRY_VERIFY(HelpWindow::Instance()->parentWidget() == nullptr);
    QVERIFY(HelpWindow::Instance()->isVisible());

    // A help window already open when a modal dialog starts moves beside it.
    HelpWindow* help = HelpWindow::ShowChapter(QStringLiteral("index"));
    QString typed;
    QTimer::singleShot(0, [&] {
      QTRY_VERIFY(help->parentWidget() == &dialog);
      help->SearchField()->clear();
      help->SearchField()->setFocus();
      TypeInto(help->windowHandle(), "restore");
      typed = help->SearchField()->text();
      dialog.reject();
    });
    dialog.exec();
    QCOMPARE(typed, QStringLiteral("restore"));
  }

  // Searching the words of the new chapters finds them.
  void searchFindsTheArchiveHistoryAndReportChapters_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("chapter");
    QTest::newRow("archive") << QStringLiteral("Open From Archive") << QStringLiteral("archive");
    QTest::newRow("history") << QStringLiteral("Configuration History") << QStringLiteral("configuration-history");
    QTest::newRow("restore") << QStringLiteral("restore") << QStringLiteral("configuration-history");
    QTest::newRow("report") << QStringLiteral("Include plots") << QStringLiteral("measurement-report");
  }
  void searchFindsTheArchiveHistoryAndReportChapters() {
    QFETCH(QString, word);
    QFETCH(QString, chapter);
    HelpWindow* help = HelpWindow::ShowChapter(QStringLiteral("index"));
    help->SearchField()->setText(word);
    QTest::keyClick(help->SearchField(), Qt::Key_Return);
    bool listed = false;
    for (int i = 0; i < help->Contents()->count(); ++i) {
      QListWidgetItem* item = help->Contents()->item(i);
      if (item->data(Qt::UserRole).toString() == chapter) listed = !item->isHidden();
    }
    QVERIFY(listed);
  }

  void contentsSearchAndBackMoveThroughTheGuide() {
    HelpWindow* help = HelpWindow::ShowChapter(QStringLiteral("exporting"));
    QCOMPARE(help->Chapter(), QStringLiteral("exporting"));
    // Every chapter of the contents is built in and has a heading.
    for (int i = 0; i < help->Contents()->count(); ++i) {
      QListWidgetItem* item = help->Contents()->item(i);
      QVERIFY2(item->text() != item->data(Qt::UserRole).toString(), qPrintable(item->text()));
    }

    // A word of one chapter only: the contents keep that chapter, which opens with the word selected.
    help->SearchField()->setText(QStringLiteral("ModemManager"));
    QTest::keyClick(help->SearchField(), Qt::Key_Return);
    QCOMPARE(help->Chapter(), QStringLiteral("connecting"));
    QCOMPARE(help->Browser()->textCursor().selectedText(), QStringLiteral("ModemManager"));
    int shown = 0;
    for (int i = 0; i < help->Contents()->count(); ++i) shown += help->Contents()->item(i)->isHidden() ? 0 : 1;
    QVERIFY(shown >= 1 && shown < help->Contents()->count());

    // Back returns to the chapter read before, Forward goes on again.
    help->Browser()->backward();
    QCOMPARE(help->Chapter(), QStringLiteral("exporting"));
    help->Browser()->forward();
    QCOMPARE(help->Chapter(), QStringLiteral("connecting"));

    // A link in a chapter opens the chapter it names.
    HelpWindow::ShowChapter(QStringLiteral("index"));
    help->Browser()->setSource(QUrl(QStringLiteral("firmware.md")));
    QCOMPARE(help->Chapter(), QStringLiteral("firmware"));
    ExpectRendered(*help);

    // An empty search shows every chapter again.
    help->SearchField()->clear();
    QTest::keyClick(help->SearchField(), Qt::Key_Return);
    for (int i = 0; i < help->Contents()->count(); ++i) QVERIFY(!help->Contents()->item(i)->isHidden());

    // The picture of the guide (scripts/screenshots).
    HelpWindow::ShowChapter(QStringLiteral("exporting"));
    QVERIFY(QTest::qWaitForWindowExposed(help));
    if (const QByteArray dir = qgetenv("ZEP_SCREENSHOT_DIR"); !dir.isEmpty())
      QVERIFY(help->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/help-window.png")));
  }

  void everyLinkAndPictureOfTheGuideIsBuiltIn() {
    const QRegularExpression link(QStringLiteral(R"(\]\(([^)#:]+)(#[^)]*)?\))"));
    for (const QString& chapter : HelpWindow::Chapters()) {
      QFile file(QStringLiteral(":/guide/") + chapter + QStringLiteral(".md"));
      QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(chapter));
      const QString text = QString::fromUtf8(file.readAll());
      for (auto it = link.globalMatch(text); it.hasNext();) {
        const QString target = it.next().captured(1);
        QVERIFY2(QFile::exists(QStringLiteral(":/guide/") + target), qPrintable(chapter + QStringLiteral(": ") + target));
      }
    }
    QWidget plain;
    QCOMPARE(HelpChapterFor(&plain), QString());
  }
};

QTEST_MAIN(HelpWindowTest)
#include "HelpWindowTest.moc"
