// The wizard frame and its two ready pages, driven as a user would.
#include <QAccessible>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "GuiTestSupport.h"
#include "gui/widgets/MessageDlg.h"
#include "app/Prompts.h"
#include "gui/widgets/FileSelectionPage.h"
#include "gui/widgets/FinishPage.h"
#include "gui/widgets/GenericWizardDlg.h"

using namespace zep;
using namespace zep::gui;

namespace {

// A page whose answers the test sets.
class TestPage : public CWizardPage {
 public:
  // The id is what NextPage and PreviousPage answers refer to when the wizard picks the next page
  // to show.
  explicit TestPage(int id) : CWizardPage(id) {}
  // Every answer comes from a public field the test sets. The counters record how often the wizard
  // called each hook.
  bool CanGoNext() const override { return canNext; }
  int PreviousPage() override { return previous; }
  int NextPage() override {
    ++nextCalls;
    return next;
  }
  void OnActivate() override { ++activations; }
  void OnCreatePage() override { ++creations; }
  // An empty onCancel does nothing, so pages that don't set it cancel at once.
  void OnWizardCancel() override {
    if (onCancel) onCancel();
  }
  bool canNext = true;
  int previous = 0;
  int next = 0;
  int nextCalls = 0;
  int activations = 0;
  int creations = 0;
  std::function<void()> onCancel;
};

// Opens the wizard without blocking; the test then clicks as a user.
void Open(CGenericWizardDlg& wizard) {
  // Made non-modal so show returns and the test keeps control. activateWindow gives the wizard
  // focus, which the focus checks rely on.
  wizard.setModal(false);
  wizard.show();
  QVERIFY(QTest::qWaitForWindowExposed(&wizard));
  wizard.activateWindow();
}

// Casts without a check, so it is used only in handlers registered for CMessageDlg.
QString MessageText(QWidget* w) { return static_cast<CMessageDlg*>(w)->Text(); }

}  // namespace

class WizardTest : public QObject {
  Q_OBJECT
 private slots:
  void pagesDecideTheButtonsAndTheWay() {
    // Pages are known by the ids 100, 200 and 300. first.next leads to the second page, while
    // second.next answers its own id.
    TestPage first(100), second(200), third(300);
    first.next = 200;
    second.previous = 100;
    second.next = 200;  // refuses to move on
    CGenericWizardDlg wizard;
    wizard.SetTitle(323);
    wizard.AddPage(&first, 230, 9);
    wizard.AddPage(&second, 10, 0);
    wizard.AddPage(&third, 325, 326);
    Open(wizard);
    QCOMPARE(wizard.windowTitle(), QStringLiteral("Export Datasets"));
    // Each page's OnCreatePage ran exactly once by the time the wizard is shown.
    QCOMPARE(first.creations + second.creations + third.creations, 3);
    QCOMPARE(wizard.CurrentPage(), &first);
    QCOMPARE(wizard.PageTitle(), QStringLiteral("Export Single Datasets Or Complete Database"));
    QVERIFY(first.isVisible() && !second.isVisible() && !third.isVisible());
    QCOMPARE(wizard.focusWidget(), wizard.NextButton());

    wizard.NextButton()->click();
    QCOMPARE(wizard.CurrentPage(), &second);
    QCOMPARE(wizard.PageSubtitle(), QString());  // subtitle 0 is empty
    QVERIFY(second.isVisible() && !first.isVisible());
    // NextPage was asked once and answered the current id, so the page is neither left nor
    // activated again.
    wizard.NextButton()->click();  // its own number: nothing changes
    QCOMPARE(second.nextCalls, 1);
    QCOMPARE(second.activations, 1);
    QCOMPARE(wizard.CurrentPage(), &second);
    QVERIFY(wizard.isVisible());

    // Back follows second.previous to the first page, and Next there leads again to the second
    // page, activated a second time. Because CanGoNext is now false, Next is disabled and focus
    // lands on Cancel.
    second.canNext = false;
    wizard.BackButton()->click();
    wizard.NextButton()->click();
    QCOMPARE(wizard.CurrentPage(), &second);
    QCOMPARE(second.activations, 2);
    QVERIFY(!wizard.NextButton()->isEnabled());
    QCOMPARE(wizard.focusWidget(), wizard.CancelButton());
  }

  // The page's next id stays 0, and Next with that answer closes the wizard as accepted.
  void nextOnPageZeroEndsWithOk() {
    TestPage only(100);
    CGenericWizardDlg wizard;
    wizard.AddPage(&only, 10, 11);
    // The zero-delay timer fires only after exec has started its event loop, so the click reaches
    // a running dialog.
    QTimer::singleShot(0, &wizard, [&wizard] { wizard.NextButton()->click(); });
    QCOMPARE(wizard.exec(), int(QDialog::Accepted));
  }

  void finishPageEndsTheWizard() {
    TestPage work(100);
    // Answering CFinishPage::kTemplate moves the wizard to the finish page.
    work.next = CFinishPage::kTemplate;
    CFinishPage finish;
    CGenericWizardDlg wizard;
    wizard.AddPage(&work, 10, 11);
    wizard.AddPage(&finish, 215, 16);
    QTimer::singleShot(0, &wizard, [&] {
      wizard.NextButton()->click();
      QCOMPARE(wizard.CurrentPage(), static_cast<CWizardPage*>(&finish));
      QCOMPARE(wizard.NextButton()->text(), QStringLiteral("&Finish"));
      QVERIFY(!wizard.BackButton()->isEnabled());
      QVERIFY(!wizard.CancelButton()->isEnabled());
      QCOMPARE(wizard.PageSubtitle(), QStringLiteral("All selected datasets have been successfully exported."));
      QTest::keyClick(&wizard, Qt::Key_Escape);  // Cancel is disabled: Esc does nothing
      QVERIFY(wizard.isVisible());
      // On the finish page, the Finish button closes the wizard as accepted.
      wizard.NextButton()->click();
    });
    QCOMPARE(wizard.exec(), int(QDialog::Accepted));
  }

  void cancelWaitsForRunningWork() {
    TestPage busy(100);
    std::atomic<bool> stop{false};
    std::atomic<bool> workEnded{false};
    // The worker loops until stop is set, then sleeps another 50 ms before marking its work as
    // ended.
    std::thread worker([&] {
      while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      workEnded = true;
    });
    bool endedBeforeClose = false;
    // The cancel hook sets stop and joins the worker, so the hook returns only once the work is
    // over.
    busy.onCancel = [&] {
      stop = true;
      worker.join();
    };
    CGenericWizardDlg wizard;
    wizard.AddPage(&busy, 10, 11);
    // finished is emitted as the dialog closes. Saving workEnded at that moment shows whether
    // cancelling waited for the worker.
    connect(&wizard, &QDialog::finished, this, [&] { endedBeforeClose = workEnded; });
    QTimer::singleShot(0, &wizard, [&wizard] { wizard.CancelButton()->click(); });
    QCOMPARE(wizard.exec(), int(QDialog::Rejected));
    QVERIFY(endedBeforeClose);
  }

  void buttonsAreNamedForScreenReaders() {
    TestPage page(100);
    CGenericWizardDlg wizard;
    wizard.AddPage(&page, 10, 11);
    Open(wizard);
    // Each button's accessible name is its visible text.
    QStringList names;
    for (QPushButton* b : {wizard.BackButton(), wizard.NextButton(), wizard.CancelButton()})
      names << QAccessible::queryAccessibleInterface(b)->text(QAccessible::Name);
    QCOMPARE(names, (QStringList{QStringLiteral("< Back"), QStringLiteral("Next >"), QStringLiteral("Cancel")}));
  }

  void fileNamesAreCheckedAgainstTheFilters() {
    test::TempSettings settings;
    struct Case {
      QList<int> filters;
      QString name;
      QString expected;  // the edit after Next; empty: refused with the filters' message
    };
    // An empty expected value means the name is refused and the page stays. Otherwise the edit
    // must hold the expected name afterwards, as when "run" with filter 21 gains ".xlsx".
    const Case cases[] = {
        {{18, 19}, QStringLiteral("run.dat"), {}},
        {{18, 19}, QStringLiteral("run.csv.bak"), QStringLiteral("run.csv.bak")},
        {{18, 19}, QStringLiteral("run.TXT"), {}},  // the extension is compared case-sensitively
        {{21}, QStringLiteral("run"), QStringLiteral("run.xlsx")},
    };
    for (const Case& c : cases) {
      TestPage after(285);
      CFileSelectionPage page;
      const QString dir = settings.Dir() + QLatin1Char('/');
      page.Configure({0, 285, false, false, true, c.filters, 20, {}});
      CGenericWizardDlg wizard;
      wizard.AddPage(&page, 330, 332);
      wizard.AddPage(&after, 331, 333);
      Open(wizard);
      QVERIFY(!wizard.BackButton()->isEnabled());  // no previous page
      // The file name edit has focus when the page first shows.
      QCOMPARE(wizard.focusWidget(), static_cast<QWidget*>(page.FileNameEdit()));
      page.SetFileNameText(dir + c.name);
      test::ModalWatcher watcher;
      QString message;
      watcher.Expect("zep::gui::CMessageDlg", [&](QWidget* w) {
        message = MessageText(w);
        // Answering OK closes the message, so the click on Next returns and the checks below can
        // run.
        test::ClickButtonId(w, id::kOk);
      });
      wizard.NextButton()->click();
      if (c.expected.isEmpty()) {
        QCOMPARE(message, QStringLiteral("Only file names ending with \".csv\" or \".txt\" are allowed."));
        QCOMPARE(wizard.CurrentPage(), static_cast<CWizardPage*>(&page));
      } else {
        QCOMPARE(watcher.Seen(), 0);
        QCOMPARE(page.FileNameText(), dir + c.expected);
        QCOMPARE(wizard.CurrentPage(), static_cast<CWizardPage*>(&after));
      }
    }
  }

  void existingFileInSaveModeIsOverwrittenOnlyOnYes() {
    test::TempSettings settings;
    const QString file = settings.Dir() + QStringLiteral("/run.csv");
    test::WriteFile(file, "old");
    // The first pass answers No and the second Yes, both with the same file already on disk.
    for (int answer : {id::kNo, id::kYes}) {
      TestPage after(285);
      CFileSelectionPage page;
      page.Configure({283, 285, false, false, true, {18, 19}, 20, {}});
      CGenericWizardDlg wizard;
      wizard.AddPage(&page, 330, 332);
      wizard.AddPage(&after, 331, 333);
      Open(wizard);
      page.SetFileNameText(file);
      test::ModalWatcher watcher;
      QString question;
      watcher.Expect("zep::gui::CMessageDlg", [&](QWidget* w) {
        question = MessageText(w);
        test::ClickButtonId(w, answer);
      });
      wizard.NextButton()->click();
      // The trailing spaces are part of the expected question text.
      QCOMPARE(question, QStringLiteral("The selected file already exists. Overwrite?    "));
      QCOMPARE(wizard.CurrentPage(), answer == id::kYes ? static_cast<CWizardPage*>(&after) : &page);
    }
  }

  void filesToReadMustExistAndHoldData() {
    test::TempSettings settings;
    const QString empty = settings.Dir() + QStringLiteral("/empty.bin");
    const QString full = settings.Dir() + QStringLiteral("/full.bin");
    // An empty byte array writes a file of zero length.
    test::WriteFile(empty, {});
    test::WriteFile(full, "x");
    struct Case {
      QString name;
      QString message;  // empty: accepted
    };
    // The empty file and the missing file are each refused with their own message, and so is an
    // empty name. Only the file holding one byte is accepted.
    const Case cases[] = {
        {empty, QStringLiteral("The file \"%1\" does not contain any data.").arg(empty)},
        {settings.Dir() + QStringLiteral("/missing.bin"),
         QStringLiteral("The file \"%1\" could not be found.").arg(settings.Dir() + QStringLiteral("/missing.bin"))},
        {QString(), QStringLiteral("Please enter a file name.")},
        {full, {}},
    };
    for (const Case& c : cases) {
      TestPage after(179);
      CFileSelectionPage page(548);
      QStringList hooked;
      // The hook stores the names it is given and returns true. It runs only for accepted names:
      // for every refused case, hooked stays empty.
      page.Configure({202, 179, true, false, false, {3, 4}, 8, [&](const QStringList& names) {
                        hooked = names;
                        return true;
                      }});
      CGenericWizardDlg wizard;
      wizard.AddPage(&page, 179, 198);
      wizard.AddPage(&after, 180, 181);
      Open(wizard);
      page.SetFileNameText(c.name);
      // Next stays enabled while the edit is empty, so the empty-name message can be reached.
      QVERIFY(wizard.NextButton()->isEnabled());  // an empty edit still holds one (empty) name
      test::ModalWatcher watcher;
      QString message;
      watcher.Expect("zep::gui::CMessageDlg", [&](QWidget* w) {
        message = MessageText(w);
        test::ClickButtonId(w, id::kOk);
      });
      wizard.NextButton()->click();
      QCOMPARE(message, c.message);
      QCOMPARE(wizard.CurrentPage(), c.message.isEmpty() ? static_cast<CWizardPage*>(&after) : &page);
      QCOMPARE(hooked, c.message.isEmpty() ? QStringList{full} : QStringList{});
    }
  }

  void hookAnsweringFalseEndsTheWizard() {
    test::TempSettings settings;
    TestPage after(285);
    CFileSelectionPage page;
    // This hook answers false for any names it is given.
    page.Configure({0, 285, false, false, true, {21}, 22, [](const QStringList&) { return false; }});
    CGenericWizardDlg wizard;
    wizard.AddPage(&page, 330, 332);
    wizard.AddPage(&after, 331, 333);
    // The name is set and Next clicked only once exec is running.
    QTimer::singleShot(0, &wizard, [&] {
      page.SetFileNameText(settings.Dir() + QStringLiteral("/book"));
      wizard.NextButton()->click();
    });
    QCOMPARE(wizard.exec(), int(QDialog::Accepted));
    // The hook's false answer closes the wizard as accepted without ever activating the following
    // page.
    QCOMPARE(after.activations, 0);
  }

  void browseOffersTheFilters() {
    CFileSelectionPage single;
    // With the single filter 21, the file dialog is set to save, with that filter and its suffix
    // as the default.
    single.Configure({0, 285, false, false, true, {21}, 22, {}});
    single.SetFileNameText(QStringLiteral("/tmp/book.xlsx"));
    QFileDialog dialog;
    single.SetUpFileDialog(dialog);
    QCOMPARE(dialog.nameFilters(), QStringList{QStringLiteral("Microsoft Excel Files (*.xlsx)")});
    QCOMPARE(dialog.defaultSuffix(), QStringLiteral("xlsx"));
    QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptSave);

    CFileSelectionPage two(548);
    // With filters 3 and 4 the dialog offers two filters, has no default suffix, and opens an
    // existing file.
    two.Configure({202, 179, true, false, false, {3, 4}, 8, {}});
    QFileDialog open;
    two.SetUpFileDialog(open);
    QCOMPARE(open.nameFilters().size(), 2);
    QCOMPARE(open.defaultSuffix(), QString());
    QCOMPARE(open.fileMode(), QFileDialog::ExistingFile);
    QCOMPARE(open.acceptMode(), QFileDialog::AcceptOpen);
    // The file name edit is announced to screen readers as "File Name".
    QCOMPARE(QAccessible::queryAccessibleInterface(two.FileNameEdit())->text(QAccessible::Name),
             QStringLiteral("File Name"));
  }
};

QTEST_MAIN(WizardTest)
#include "WizardTest.moc"
