/*
 * Tests CMessageDlg and CReplaceFileDlg: which buttons and default button a type word gives, that
 * each button ends the dialog with its id, when Escape and the close box may close it, how the
 * dialog grows past its template size to fit the text, and how ShowProgramMessage either shows a
 * message or answers it itself. Dialogs run with exec are answered from a zero-delay timer or a
 * ModalWatcher, because exec blocks until the dialog ends.
 */
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "GuiTestSupport.h"
#include "gui/widgets/MessageDlg.h"
#include "gui/widgets/MessageHook.h"
#include "app/Prompts.h"
#include "gui/widgets/ReplaceFileDlg.h"

using namespace zep;
using namespace zep::gui;

namespace {

// Reads each button's buttonId property in the order findChildren returns the buttons, so the
// expected lists also fix that order.
QList<int> ButtonIds(const QWidget& dialog) {
  QList<int> ids;
  for (auto* b : dialog.findChildren<QPushButton*>()) ids.append(b->property("buttonId").toInt());
  return ids;
}

// Gives 0 when no button is default.
int DefaultButtonId(const QWidget& dialog) {
  for (auto* b : dialog.findChildren<QPushButton*>())
    if (b->isDefault()) return b->property("buttonId").toInt();
  return 0;
}

}  // namespace

class MessageDlgTest : public QObject {
  Q_OBJECT
 private slots:
  void buttonSets_data() {
    QTest::addColumn<unsigned>("type");
    QTest::addColumn<int>("templateId");
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<int>("defaultId");
    // Each row pairs a type word with the template id and the button ids it must produce, plus the
    // id of the default button.
    QTest::newRow("ok") << 0x10u << 152 << QList<int>{id::kOk} << id::kOk;
    QTest::newRow("ok cancel") << 0x11u << 153 << QList<int>{id::kOk, id::kCancel} << id::kOk;
    QTest::newRow("yes no cancel") << 0x23u << 155 << QList<int>{id::kYes, id::kNo, id::kCancel} << id::kYes;
    QTest::newRow("yes no") << 0x24u << 154 << QList<int>{id::kYes, id::kNo} << id::kYes;
  }
  void buttonSets() {
    QFETCH(unsigned, type);
    QFETCH(int, templateId);
    QFETCH(QList<int>, ids);
    QFETCH(int, defaultId);
    CMessageDlg dialog(QStringLiteral("Text"), QStringLiteral("ZEP-Tools"), type);
    QCOMPARE(CMessageDlg::TemplateFor(type), templateId);
    QCOMPARE(ButtonIds(dialog), ids);
    QCOMPARE(DefaultButtonId(dialog), defaultId);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("ZEP-Tools"));
  }

  void buttonsEndWithTheirIds() {
    for (int id : {id::kYes, id::kNo, id::kCancel}) {
      CMessageDlg dialog(QStringLiteral("Save?"), QStringLiteral("ZEP-Tools"), 0x23);
      // The click is queued so that it runs inside exec's event loop, once the dialog is already
      // running.
      QTimer::singleShot(0, &dialog, [&dialog, id] { test::ClickButtonId(&dialog, id); });
      QCOMPARE(dialog.exec(), id);
    }
  }

  void escapeRules_data() {
    QTest::addColumn<unsigned>("type");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("result");
    QTest::newRow("ok gives ok") << 0x10u << true << id::kOk;
    QTest::newRow("ok cancel gives cancel") << 0x11u << true << id::kCancel;
    QTest::newRow("yes no cancel gives cancel") << 0x33u << true << id::kCancel;
    // Without a Cancel button, Escape is ignored, so the dialog stays open and its result is still
    // 0.
    QTest::newRow("yes no stays open") << 0x24u << false << 0;
  }
  void escapeRules() {
    QFETCH(unsigned, type);
    QFETCH(bool, closes);
    QFETCH(int, result);
    CMessageDlg dialog(QStringLiteral("Text"), QStringLiteral("ZEP-Tools"), type);
    dialog.open();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QCOMPARE(dialog.isVisible(), !closes);
    if (closes) QCOMPARE(dialog.result(), result);
    // The close box follows the same rule.
    if (!closes) {
      // The close box is refused in the same way and its hint is removed, so here only a real
      // button such as No ends the dialog.
      dialog.close();
      QVERIFY(dialog.isVisible());
      QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
      test::ClickButtonId(&dialog, id::kNo);
      QCOMPARE(dialog.result(), id::kNo);
    }
  }

  void sizeRuleCountsAnEmptyLineWithTheHeightOfADash() {
    const QString text = QStringLiteral("First line\n\nThird line");
    CMessageDlg dialog(text, QStringLiteral("ZEP-Tools"), 0x10);
    const QFontMetrics fm(dialog.findChild<QLabel*>(QStringLiteral("messageText"))->font());
    // All three lines count, the empty one included, each at the font's height: with a height of
    // 16 and a template label 30 high, the dialog grows by 48 - 30 = 18.
    const int extraHeight = std::max(0, 3 * fm.height() - dialog.TemplateLabelSize().height());
    QVERIFY(extraHeight > 0);
    QCOMPARE(dialog.height() - dialog.TemplateSize().height(), extraHeight);
    const int w = std::max(fm.horizontalAdvance(QStringLiteral("First line")), fm.horizontalAdvance(QStringLiteral("Third line")));
    // The widest line gets a 5% margin in integer steps: w = 60 gives 60 + 3 = 63, and only the
    // amount above the label's template width is added.
    const int extraWidth = std::max(0, w + w * 5 / 100 - dialog.TemplateLabelSize().width());
    QCOMPARE(dialog.width() - dialog.TemplateSize().width(), extraWidth);
    // The label grows with the dialog; the buttons keep their place at the bottom centre.
    QLabel* label = dialog.findChild<QLabel*>(QStringLiteral("messageText"));
    QCOMPARE(label->height(), dialog.TemplateLabelSize().height() + extraHeight);
    QPushButton* ok = dialog.findChild<QPushButton*>();
    // The tolerance of one pixel allows for the integer halving of the width.
    QVERIFY(qAbs(ok->geometry().center().x() - dialog.width() / 2) <= 1);
  }

  void oneWordKeepsTheTemplateSize() {
    CMessageDlg dialog(QStringLiteral("OK."), QStringLiteral("ZEP-Tools"), 0x30);
    // Text that fits inside the template label grows nothing, and the minimum size stays at the
    // template size as well.
    QCOMPARE(dialog.size(), dialog.TemplateSize());
    QCOMPARE(dialog.minimumSize(), dialog.TemplateSize());
  }

  void hookGivesAMessageWithoutIconTheExclamationIcon() {
    test::ModalWatcher watcher;
    unsigned shownType = 0;
    QString caption;
    watcher.Expect("zep::gui::CMessageDlg", [&](QWidget* w) {
      auto* dialog = static_cast<CMessageDlg*>(w);
      shownType = dialog->TypeWord();
      caption = dialog->windowTitle();
      test::ClickButtonId(dialog, id::kNo);
    });
    QCOMPARE(ShowProgramMessage(QStringLiteral("Go on?"), 0x04), id::kNo);
    // The hook passes 0x04 on as 0x34, adding the 0x30 that the test's name calls the exclamation
    // icon, and shows the program's caption.
    QCOMPARE(shownType, 0x34u);
    QCOMPARE(caption, QStringLiteral("ZEP-Tools"));
  }

  void hookAnswersAbortRetryWithoutShowingAnything_data() {
    QTest::addColumn<unsigned>("type");
    QTest::newRow("abort retry ignore") << 0x02u;
    QTest::newRow("retry cancel") << 0x05u;
  }
  void hookAnswersAbortRetryWithoutShowingAnything() {
    QFETCH(unsigned, type);
    test::ModalWatcher watcher;
    // These types are answered with Cancel at once, so the watcher must see no dialog at all.
    QCOMPARE(ShowProgramMessage(QStringLiteral("Retry?"), type), id::kCancel);
    QCOMPARE(watcher.Seen(), 0);
    // Nor is anything left open.
    for (QWidget* w : QApplication::topLevelWidgets()) QVERIFY2(!w->isVisible(), w->metaObject()->className());
  }

  void replaceQuestionShortensTheName() {
    // This builds a 43-character name that starts with "BEGINNING-12345"; the question must keep
    // only those 15 characters and add "...".
    const QString path = QStringLiteral("/data/exports/") + QString(43, QLatin1Char('a')).replace(0, 15, "BEGINNING-12345") + ".csv";
    CReplaceFileDlg dialog(path);
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    QVERIFY(dialog.Text().startsWith(QStringLiteral("The file \"") + name.left(15) + QStringLiteral("...")));
    // The expected text ends in four spaces, which are part of the required question text.
    QVERIFY(dialog.Text().endsWith(QStringLiteral("\" already exists.\nDo you want to replace it?    ")));
    QCOMPARE(ButtonIds(dialog), (QList<int>{id::kYes, id::kYesToAll, id::kNo, id::kCancel}));
    dialog.open();
    // Escape answers Cancel here, unlike the Yes/No message, which ignores it.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QCOMPARE(dialog.result(), id::kCancel);
  }
};

QTEST_MAIN(MessageDlgTest)
#include "MessageDlgTest.moc"
