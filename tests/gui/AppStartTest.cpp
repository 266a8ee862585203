/*
 * Drives the start of the desktop application. Each slot sets up temporary settings, often with a
 * stored start mode, and registers answers for the dialogs it expects with test::ModalWatcher,
 * matched by class name. It then calls InitInstance with a list of command-line arguments and
 * checks the chosen mode, the menus, the stored settings and the documents. Answers must be
 * registered before the call that opens the dialog. Shutdown is called only where the start
 * succeeded.
 */
#include <QDockWidget>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QRadioButton>
#include <QtTest>

#include "GuiTestSupport.h"
#include "gui/app/CommandIds.h"
#include "gui/app/MainFrame.h"
#include "gui/widgets/MessageDlg.h"
#include "gui/app/ModeDlg.h"
#include "gui/app/PasswordDlg.h"
#include "app/Passwords.h"
#include "app/Settings.h"
#include "gui/widgets/GuiText.h"
#include "gui/app/ZepToolsApp.h"
#include "config/ConfigFile.h"

using namespace zep;
using namespace zep::gui;

namespace {

// This is the settings section holding Default Mode, Default Mode Selected and the last opened
// files.
constexpr const char* kGeneral = "General Settings";

// The bytes of an empty configuration or library file.
QByteArray EmptyDocumentFile(bool library) {
  // The empty document is written through WriteConfigBytes, so the file has real content. That
  // sets it apart from the zero-byte file that produces "does not contain any data".
  std::string bytes;
  if (library) {
    CLibraryDoc doc;
    bytes = WriteConfigBytes(doc);
  } else {
    CConfigDoc doc;
    bytes = WriteConfigBytes(doc);
  }
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}
// This is the prefix of a spawn argument; spawnArgument appends word fields with underscores to
// it.
const QString kSpawn = QStringLiteral("SPAWN{B8C5AEA7-04AB-451d-86E8-A6580C673CB5}");

QStringList MenuTitles(CMainFrame& frame) {
  QStringList titles;
  for (QAction* a : frame.menuBar()->actions()) titles.append(a->text());
  return titles;
}

QStringList ViewMenuItems(CMainFrame& frame) {
  // The View menu is found by its exact text, including the "&" accelerator. Separators are left
  // out of the list.
  QStringList items;
  for (QAction* a : frame.menuBar()->actions())
    if (a->text() == QStringLiteral("&View"))
      for (QAction* item : a->menu()->actions())
        if (!item->isSeparator()) items.append(item->text());
  return items;
}

void Shutdown(CZEPTOOLSApp& app) {
  // Frame() is checked because it is only used here if it exists.
  if (app.Frame()) app.Frame()->close();
  app.ExitInstance();
}

}  // namespace

class AppStartTest : public QObject {
  Q_OBJECT
 private slots:
  // Stored mode 7 is treated as invalid, so the mode dialog opens with Configuration preselected.
  // Answering Read Out Data gives mode 2, stores 2 as the default and sets Default Mode Selected
  // to 0.
  void invalidDefaultModeShowsTheStartupDialog() {
    test::TempSettings settings;
    test::StartInMode(7);
    test::ModalWatcher watcher;
    bool configurationSelected = false;
    QStringList menusBeforeMode;
    CZEPTOOLSApp app;
    watcher.Expect("zep::gui::CModeDlg", [&](QWidget* w) {
      auto* dialog = static_cast<CModeDlg*>(w);
      configurationSelected = dialog->ConfigurationButton()->isChecked();
      // Menus are read while the dialog is still open. Before a mode is chosen, the frame has no
      // File, Edit or Datasets menu.
      menusBeforeMode = MenuTitles(*app.Frame());
      dialog->ReadOutButton()->setChecked(true);
      dialog->accept();
    });
    QVERIFY(app.InitInstance({}));
    QVERIFY(configurationSelected);
    QCOMPARE(menusBeforeMode, (QStringList{"ZEP-&Tools", "&View", "&Device", "&Help"}));
    QCOMPARE(app.Mode(), 2);
    QCOMPARE(GetSettingInt(kGeneral, "Default Mode", 0), 2);
    // 0 goes with Show Startup Screen checked, as showStartupScreenTogglesTheDefault shows.
    QCOMPARE(GetSettingInt(kGeneral, "Default Mode Selected", -1), 0);
    QCOMPARE(app.Frame()->windowTitle(), QStringLiteral("ZEP-Tools Read Out Data"));
    QCOMPARE(MenuTitles(*app.Frame()), (QStringList{"ZEP-&Tools", "&View", "Data&sets", "&Device", "&Help"}));
    QCOMPARE(ViewMenuItems(*app.Frame()),
             (QStringList{"&Restore Default View", "&Tool Bar", "Status &Bar"}));
    QVERIFY(app.Frame()->Splitter() != nullptr);
    // Read Out Data puts two panes in the frame's splitter.
    QCOMPARE(app.Frame()->Splitter()->count(), 2);
    Shutdown(app);
  }

  void storedDefaultModeSkipsTheDialog() {
    test::TempSettings settings;
    test::StartInMode(1);
    test::ModalWatcher watcher;
    CZEPTOOLSApp app;
    QVERIFY(app.InitInstance({}));
    // A valid stored mode opens no dialog at all.
    QCOMPARE(watcher.Seen(), 0);
    QCOMPARE(app.Mode(), 1);
    QCOMPARE(app.Frame()->windowTitle(), QStringLiteral("ZEP-Tools Device Configuration"));
    QCOMPARE(MenuTitles(*app.Frame()), (QStringList{"ZEP-&Tools", "&File", "&Edit", "&View", "&Device", "&Help"}));
    QVERIFY(app.Frame()->ConfigurationPane()->isVisible());
    QVERIFY(app.Frame()->LibraryPane()->isVisible());
    // Both documents of the mode exist together, untitled.
    QVERIFY(app.Template(0)->Document() && app.Template(1)->Document());
    // Template 2 is the Read Out Data document, and it is not created in mode 1.
    QVERIFY(!app.Template(2)->Document());
    Shutdown(app);
  }

  void cancelAtTheStartupDialogEndsTheStart() {
    test::TempSettings settings;
    test::ModalWatcher watcher;
    watcher.Expect("zep::gui::CModeDlg", [](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    CZEPTOOLSApp app;
    // Rejecting the mode dialog makes InitInstance fail and leaves Mode at 0.
    QVERIFY(!app.InitInstance({}));
    QCOMPARE(app.Mode(), 0);
  }

  void configurationFileOnTheCommandLineAsksOnlyForThePassword() {
    test::TempSettings settings;
    const QString file = settings.Dir() + QStringLiteral("/site.zep");
    test::WriteFile(file, EmptyDocumentFile(false));
    // Mode 1 gets a stored password. The .zep argument selects mode 1 without the mode dialog, so
    // only the password is asked for.
    QVERIFY(StoreModePassword(1, u"Secret"));
    test::ModalWatcher watcher;
    watcher.Expect("zep::gui::CPasswordDlg", [](QWidget* w) {
      auto* dialog = static_cast<CPasswordDlg*>(w);
      dialog->Edit()->setText(QStringLiteral("Secret"));
      dialog->OkButton()->click();
    });
    CZEPTOOLSApp app;
    QVERIFY(app.InitInstance({file}));
    // This exact list proves the mode dialog was skipped.
    QCOMPARE(watcher.SeenClasses(), QStringList{"zep::gui::CPasswordDlg"});
    QCOMPARE(app.Mode(), 1);
    QCOMPARE(app.Template(0)->Document()->PathName(), QFileInfo(file).absoluteFilePath());
    Shutdown(app);
  }

  void wrongPasswordEndsTheStart() {
    test::TempSettings settings;
    test::StartInMode(2);
    QVERIFY(StoreModePassword(2, u"pw"));
    test::ModalWatcher watcher;
    watcher.Expect("zep::gui::CPasswordDlg", [](QWidget* w) {
      auto* dialog = static_cast<CPasswordDlg*>(w);
      dialog->Edit()->setText(QStringLiteral("PW"));
      // "PW" differs from the stored "pw" only in case, and OK stays disabled for it. Rejecting is
      // then the only way out, and that ends the start.
      QVERIFY(!dialog->OkButton()->isEnabled());
      dialog->reject();
    });
    CZEPTOOLSApp app;
    QVERIFY(!app.InitInstance({}));
  }

  // Each row pairs an argument with the mode it should select, where 0 means none. Only
  // "_CONFIGURATION_" with both underscores selects mode 1; a missing closing underscore or
  // another word does not.
  void spawnArgument_data() {
    QTest::addColumn<QString>("argument");
    QTest::addColumn<int>("mode");
    QTest::newRow("configuration") << kSpawn + QStringLiteral("_CONFIGURATION_") << 1;
    QTest::newRow("configuration with more text") << kSpawn + QStringLiteral("_CONFIGURATION_more") << 1;
    QTest::newRow("another word") << kSpawn + QStringLiteral("_READOUT_") << 0;
    QTest::newRow("too few fields") << kSpawn + QStringLiteral("_CONFIGURATION") << 0;
  }
  void spawnArgument() {
    QFETCH(QString, argument);
    QFETCH(int, mode);
    test::TempSettings settings;
    test::ModalWatcher watcher;
    // Without a mode from the argument the start-up dialog comes; it is answered with Read Out Data.
    watcher.Expect("zep::gui::CModeDlg", [](QWidget* w) {
      static_cast<CModeDlg*>(w)->ReadOutButton()->setChecked(true);
      static_cast<QDialog*>(w)->accept();
    });
    CZEPTOOLSApp app;
    QVERIFY(app.InitInstance({argument}));
    // The argument is never opened as a file (that would show "could not be found").
    QVERIFY(!watcher.SeenClasses().contains(QStringLiteral("zep::gui::CMessageDlg")));
    QCOMPARE(watcher.SeenClasses().contains(QStringLiteral("zep::gui::CModeDlg")), mode == 0);
    // Without a mode from the argument, the dialog's Read Out Data answer gives mode 2.
    QCOMPARE(app.Mode(), mode == 0 ? 2 : mode);
    Shutdown(app);
  }

  void deletedLastConfigurationIsForgotten() {
    test::TempSettings settings;
    test::StartInMode(1);
    // The stored configuration path points at a file that is never written. It is dropped without
    // a dialog and its setting is cleared, while the library file that does exist is reopened.
    WriteSettingText(kGeneral, "Last Opened Configuration File", Ss(settings.Dir() + QStringLiteral("/gone.zep")));
    const QString library = settings.Dir() + QStringLiteral("/kept.zel");
    test::WriteFile(library, EmptyDocumentFile(true));
    WriteSettingText(kGeneral, "Last Opened Library File", Ss(library));
    test::ModalWatcher watcher;
    CZEPTOOLSApp app;
    QVERIFY(app.InitInstance({}));
    QCOMPARE(watcher.Seen(), 0);
    QVERIFY(app.Template(0)->Document()->PathName().isEmpty());
    QCOMPARE(GetSettingText(kGeneral, "Last Opened Configuration File"), std::string());
    QCOMPARE(app.Template(1)->Document()->PathName(), QFileInfo(library).absoluteFilePath());
    Shutdown(app);
  }

  void fileOfTheOtherModeIsRefused() {
    test::TempSettings settings;
    test::StartInMode(2);
    const QString library = settings.Dir() + QStringLiteral("/drop.zel");
    // The .zel library belongs to the configuration mode; in mode 2, OpenDocumentFile returns null
    // and shows a message.
    test::WriteFile(library, "library");
    CZEPTOOLSApp app;
    QVERIFY(app.InitInstance({}));
    // The watcher is created after InitInstance, so it sees only dialogs raised by
    // OpenDocumentFile.
    test::ModalWatcher watcher;
    QString text;
    watcher.Expect("zep::gui::CMessageDlg", [&text](QWidget* w) {
      text = static_cast<CMessageDlg*>(w)->Text();
      static_cast<QDialog*>(w)->reject();
    });
    QVERIFY(app.OpenDocumentFile(library) == nullptr);
    QCOMPARE(text, QStringLiteral("Unable to open specified file."));
    Shutdown(app);
  }

  void missingAndEmptyFilesAreReported_data() {
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("message");
    // Both rows use none.zep, and the message quotes the file name without its folder.
    QTest::newRow("missing") << false << QStringLiteral("The file \"none.zep\" could not be found.");
    QTest::newRow("empty") << true << QStringLiteral("The file \"none.zep\" does not contain any data.");
  }
  void missingAndEmptyFilesAreReported() {
    QFETCH(bool, exists);
    QFETCH(QString, message);
    test::TempSettings settings;
    const QString file = settings.Dir() + QStringLiteral("/none.zep");
    // An existing empty file gives the "does not contain any data" text instead of "could not be
    // found".
    if (exists) test::WriteFile(file, "");
    test::ModalWatcher watcher;
    QString text;
    watcher.Expect("zep::gui::CMessageDlg", [&text](QWidget* w) {
      text = static_cast<CMessageDlg*>(w)->Text();
      static_cast<QDialog*>(w)->reject();
    });
    CZEPTOOLSApp app;
    QVERIFY(!app.InitInstance({file}));
    QCOMPARE(text, message);
  }

  void showStartupScreenTogglesTheDefault() {
    test::TempSettings settings;
    test::StartInMode(2);
    CZEPTOOLSApp app;
    QVERIFY(app.InitInstance({}));
    CMainFrame& frame = *app.Frame();
    // This refreshes the checked state of the actions before it is read.
    frame.UpdateCommandUI();
    QVERIFY(!frame.Action(cmd::kShowStartupScreen)->isChecked());
    // Each execution flips Default Mode Selected between 0 and 1 along with the action's check,
    // while Default Mode stays 2.
    QVERIFY(frame.ExecuteCommand(cmd::kShowStartupScreen));
    QCOMPARE(GetSettingInt(kGeneral, "Default Mode Selected", -1), 0);
    QVERIFY(frame.Action(cmd::kShowStartupScreen)->isChecked());
    QVERIFY(frame.ExecuteCommand(cmd::kShowStartupScreen));
    QCOMPARE(GetSettingInt(kGeneral, "Default Mode Selected", -1), 1);
    QCOMPARE(GetSettingInt(kGeneral, "Default Mode", -1), 2);
    Shutdown(app);
  }
};

QTEST_MAIN(AppStartTest)
#include "AppStartTest.moc"
