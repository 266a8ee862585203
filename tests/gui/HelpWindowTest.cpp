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
