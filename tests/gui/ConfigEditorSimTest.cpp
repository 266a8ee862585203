// The configuration window against the simulated meter: a .zep file to the device and back, and
// the service unlock with a password hashed by the command line tool.
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

#include "ConfigEditorSupport.h"
#include "support/SimProcess.h"
#include "gui/app/MainStatusBar.h"
#include "gui/widgets/MessageDlg.h"
#include "gui/app/PasswordDlg.h"
#include "app/Prompts.h"
#include "config/CellNameTableItem.h"
#include "archive/MeasurementArchive.h"
#include "support/TempDir.h"
#include "config/ConfigFile.h"
#include "config/ServiceTableItem.h"
#include "gui/config_editor/ConfFileTypeSelectionDlg.h"
#include "gui/config_editor/ConfigEditListDlg.h"
#include "gui/config_editor/SendDiffDlg.h"
#include "gui/config_editor/ConfigHistoryDlg.h"
#include "gui/config_editor/CompareDlg.h"
#include <QComboBox>
#include <QTableWidget>
#include <QTreeWidget>
#include "link/CommParameters.h"
#include "gui/link/DeviceLink.h"

using namespace zep;
using namespace zep::gui;
using test::ConfigWindow;

using test::UseFixedPort;

namespace {

// Ninety seconds, the bound on each wait for a run against the simulated meter.
constexpr int kDeviceActionTimeoutMs = 90000;

// Finds the command line tool at ../cli/zep, relative to the directory of the simulator binary
// whose path is compiled in as ZEP_SIM_PATH.
QString ZepPath() { return QFileInfo(QStringLiteral(ZEP_SIM_PATH)).dir().filePath(QStringLiteral("../cli/zep")); }

// A configuration with an item in every table that has rows.
void WriteSample(const std::string& path) {
  // The sample holds two antennas, one cable, one standard, a service table with one row from
  // 87.5e6 to 108e6, and a cell name table with cell 17. The read-back compares against these
  // counts and items.
  CConfigDoc doc;
  doc.AppendItem(TableKind::Antennas, test::Antenna("Loop", "LP"));
  doc.AppendItem(TableKind::Antennas, test::Antenna("Horn", "HN"));
  doc.AppendItem(TableKind::Cables, test::Cable("Cable 5 m"));
  doc.AppendItem(TableKind::Standards, test::Standard("USR Limits"));
  auto service = CreateConfigItem(TableKind::ServiceTables);
  service->UniqueName().SetValue("Broadcast");
  static_cast<CServiceTableItem&>(*service).AddRow(87.5e6, 108e6, "FM");
  doc.AppendItem(TableKind::ServiceTables, std::move(service));
  auto cells = CreateConfigItem(TableKind::CellNameTables);
  cells->UniqueName().SetValue("Town");
  static_cast<CCellNameTableItem&>(*cells).AddRow(17, "Tower");
  doc.AppendItem(TableKind::CellNameTables, std::move(cells));
  SaveConfigFile(doc, path);
}

// Registers the answer for the next message box: copy its text out if a target is given, then
// click the button with that id. It must be registered before the command that raises the box,
// since the box is modal.
void AnswerMessage(test::ModalWatcher& watcher, int button, QString* text = nullptr) {
  watcher.Expect("zep::gui::CMessageDlg", [button, text](QWidget* w) {
    if (text) *text = static_cast<CMessageDlg*>(w)->Text();
    test::ClickButtonId(w, button);
  });
}

// A run has ended only when the link is disconnected and no modal widget is open, so a dialog
// still awaiting an answer keeps the run open.
bool RunEnded(ConfigWindow& w) { return w.App().Link()->IsDisconnected() && !QApplication::activeModalWidget(); }

}  // namespace

class ConfigEditorSimTest : public QObject {
  Q_OBJECT
 private slots:
  void configurationGoesToTheDeviceAndComesBack() {
    test::TempSettings settings;
    SimProcess sim({"--profile", "empty", "--baud-pacing"});
    UseFixedPort(sim.portPath());
    const QString file = settings.Dir() + QStringLiteral("/sample.zep");
    WriteSample(file.toStdString());
    CConfigDoc expected;
    // The file is loaded into a separate document, so the read-back is compared with what the file
    // holds, not with the window.
    LoadConfigFile(expected, file.toStdString());

    ConfigWindow w;
    QVERIFY(w.Started());
    QVERIFY(w.App().OpenDocumentFile(file));
    QCOMPARE(w.Config()->Core().ItemCount(TableKind::Antennas), 2);
    QCOMPARE(w.Frame().ConfigurationPane()->windowTitle(), QStringLiteral("Configuration (sample.zep)"));

    // The send raises two modals: the warning, answered Yes, and the send diff, answered Send.
    // Seen() >= 2 below confirms both.
    test::ModalWatcher watcher;
    QString warning;
    AnswerMessage(watcher, id::kYes, &warning);
    watcher.Expect("zep::gui::CSendDiffDlg", [](QWidget* d) { static_cast<CSendDiffDlg*>(d)->SendButton()->click(); });
    // Focusing the configuration pane makes its document the active one for the transfer command.
    w.Focus(false);
    QVERIFY(w.Frame().ExecuteCommand(cmd::kTransferToDevice));
    // The panes stay disabled while the run lasts.
    QVERIFY(!RunEnded(w));
    QVERIFY(!w.Pane(false).Tabs()->isEnabled());
    // The opposite transfer command is disabled as well while the run lasts.
    QVERIFY(!w.Enabled(cmd::kTransferFromDevice));
    // Waits until the link is down and both modals have been answered.
    QTRY_VERIFY_WITH_TIMEOUT(RunEnded(w) && watcher.Seen() >= 2, kDeviceActionTimeoutMs);
    QVERIFY(warning.startsWith(QStringLiteral("!!! Warning !!!")));
    QTRY_VERIFY(w.Pane(false).Tabs()->isEnabled());
    // Nothing else confirms the transfer: the message pane does.
    QTRY_COMPARE(w.Frame().StatusBar()->MessagePaneText(),
                 QStringLiteral("  The configuration was sent to the device."));

    // Empty the configuration, then read it back from the device.
    watcher.Expect("zep::gui::CConfFileTypeSelectionDlg", [](QWidget* d) {
      // Choosing the configuration type on File New gives an empty configuration document. This
      // dialog is the third modal the watcher counts.
      auto* selection = static_cast<CConfFileTypeSelectionDlg*>(d);
      selection->ConfigurationBox()->click();
      selection->OkButton()->click();
    });
    QVERIFY(w.Frame().ExecuteCommand(cmd::kFileNew));
    QVERIFY(!w.Config()->Core().IsAnyTableNonEmpty());
    QString question;
    // Reading from the device first asks whether to remove the window's items. That question is
    // the fourth modal, hence Seen() >= 4 below.
    AnswerMessage(watcher, id::kYes, &question);
    w.Focus(false);
    QVERIFY(w.Frame().ExecuteCommand(cmd::kTransferFromDevice));
    QTRY_VERIFY_WITH_TIMEOUT(RunEnded(w) && watcher.Seen() >= 4, kDeviceActionTimeoutMs);
    QCOMPARE(question, QStringLiteral("This will remove all items in the configuration window.\nDo you want to continue?    "));

    // Every table must come back with the file's item count and equal items, compared by index so
    // the order is checked too.
    const CAbstractConfigDoc& back = w.Config()->Core();
    for (TableKind kind : {TableKind::Antennas, TableKind::Cables, TableKind::Standards, TableKind::ServiceTables,
                           TableKind::CellNameTables}) {
      QCOMPARE(back.ItemCount(kind), expected.ItemCount(kind));
      for (int i = 0; i < back.ItemCount(kind); ++i)
        QVERIFY2(back.GetItem(kind, i)->Equals(*expected.GetItem(kind, i)), TableCaption(kind).c_str());
    }
    QCOMPARE(w.Pane(false).Grid(ToInt(TableKind::Antennas))->model()->rowCount(), 2);
    // The trailing asterisk in the pane title marks the refilled configuration as modified.
    QVERIFY(w.Frame().ConfigurationPane()->windowTitle().endsWith(QLatin1Char('*')));
    // A refilled document has no history to undo.
    QCOMPARE(w.Config()->UndoStack().count(), 0);
  }

  // Before From PC To ZEP writes: the meter's configuration is read as the backup and what the send
  // will change is shown; Cancel leaves the meter untouched, Send writes.
  void preSendDiffCancelChangesNothingSendWrites() {
    test::TempSettings settings;
    // The simulator logs what it receives to sim.log, which is searched below for the write
    // commands.
    const std::string log = settings.Dir().toStdString() + "/sim.log";
    SimProcess sim({"--profile", "demo", "--log", log});
    UseFixedPort(sim.portPath());
    const QString file = settings.Dir() + QStringLiteral("/sample.zep");
    WriteSample(file.toStdString());

    ConfigWindow w;
    QVERIFY(w.Started());
    QVERIFY(w.App().OpenDocumentFile(file));
    // The first pass cancels at the diff and the second sends. Both passes read a backup first,
    // which is why two backups and one sent entry are counted afterwards.
    for (const bool send : {false, true}) {
      test::ModalWatcher watcher;
      AnswerMessage(watcher, id::kYes);
      QStringList lines;
      watcher.Expect("zep::gui::CSendDiffDlg", [&lines, send](QWidget* d) {
        auto* dialog = static_cast<CSendDiffDlg*>(d);
        QTreeWidget* tree = dialog->Changes();
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
          lines << tree->topLevelItem(i)->text(0);
          for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j) lines << tree->topLevelItem(i)->child(j)->text(0);
        }
        // A screenshot is saved only when ZEP_SCREENSHOT_DIR is set; otherwise the dialog is just
        // answered.
        const QByteArray dir = qgetenv("ZEP_SCREENSHOT_DIR");
        if (!dir.isEmpty()) dialog->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/send-diff.png"));
        (send ? dialog->SendButton() : dialog->CancelButton())->click();
      });
      w.Focus(false);
      QVERIFY(w.Frame().ExecuteCommand(cmd::kTransferToDevice));
      QTRY_VERIFY_WITH_TIMEOUT(RunEnded(w) && watcher.Seen() >= 2, kDeviceActionTimeoutMs);
      // Also waits for the tabs to be enabled, so the next pass starts with the panes back.
      QTRY_VERIFY_WITH_TIMEOUT(RunEnded(w) && w.Pane(false).Tabs()->isEnabled(), kDeviceActionTimeoutMs);
      // The demo meter's antennas give way to the file's.
      QVERIFY2(lines.join(QLatin1Char('\n')).contains(QStringLiteral("Antenna 'Loop' added")), qPrintable(lines.join(QLatin1Char('\n'))));
      const std::string sent = zep::test::ReadWholeFile(log);
      // CT_ANT_CLR_ALL must be absent from the log after the cancel pass and present after the
      // send pass.
      QCOMPARE(sent.find("CT_ANT_CLR_ALL") != std::string::npos, send);
    }
    MeasurementArchive archive;
    QVERIFY(archive.Open(ResolveArchiveLocation(), MeasurementArchive::Access::Read));
    int backups = 0, sent = 0;
    // value_or({}) turns a missing history into an empty one, so the counts below then fail
    // instead of dereferencing nothing.
    for (const auto& e : archive.ConfigurationHistory().value_or({})) {
      backups += e.direction == ConfigDirection::Backup;
      sent += e.direction == ConfigDirection::Sent;
    }
    QCOMPARE(backups, 2);
    QCOMPARE(sent, 1);

    // The history lists them; Open shows the newest backup read-only in the configuration window.
    int rows = 0;
    {
      test::ModalWatcher history;
      history.Expect("zep::gui::CConfigHistoryDlg", [&rows](QWidget* d) {
        auto* dialog = static_cast<CConfigHistoryDlg*>(d);
        rows = dialog->List()->rowCount();
        // Entries run newest first: sent, backup, backup. Row 1 is therefore the newest backup.
        dialog->List()->selectRow(1);
        const QByteArray dir = qgetenv("ZEP_SCREENSHOT_DIR");
        if (!dir.isEmpty()) dialog->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/config-history.png"));
        dialog->OpenButton()->click();
      });
      QVERIFY(w.Frame().ExecuteCommand(cmd::kConfigHistory));
      QTRY_VERIFY(history.Seen() >= 1);
    }
    QCOMPARE(rows, 3);
    // The opened backup is read-only and holds the demo meter's antennas, not the file's Loop.
    QVERIFY(w.Config()->Core().IsReadOnly());
    QVERIFY(w.Config()->Core().ItemCount(TableKind::Antennas) > 0);
    QVERIFY(!w.Config()->Core().GetItem(TableKind::Antennas, 0)->UniqueName().Value().empty());
    QVERIFY(w.Config()->Core().GetItem(TableKind::Antennas, 0)->UniqueName().Value() != "Loop");

    // Compare...: the opened backup against the configuration window is equal, the sent file is not.
    for (const bool againstSent : {false, true}) {
      test::ModalWatcher compare;
      int changes = -1;
      compare.Expect("zep::gui::CCompareDlg", [againstSent](QWidget* d) {
        auto* dialog = static_cast<CCompareDlg*>(d);
        // Entries after the three fixed sides, newest first: sent, backup, backup.
        dialog->FirstBox()->setCurrentIndex(againstSent ? 3 : 4);
        dialog->SecondBox()->setCurrentIndex(0);
        const QByteArray dir = qgetenv("ZEP_SCREENSHOT_DIR");
        if (!dir.isEmpty()) dialog->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/compare.png"));
        dialog->CompareButton()->click();
      });
      compare.Expect("zep::gui::CSendDiffDlg", [&changes, againstSent](QWidget* d) {
        auto* dialog = static_cast<CSendDiffDlg*>(d);
        // The comparison result reuses the send diff dialog; its top-level item count is taken as
        // the number of changes.
        changes = dialog->Changes()->topLevelItemCount();
        const QByteArray dir = qgetenv("ZEP_SCREENSHOT_DIR");
        if (!dir.isEmpty() && againstSent)
          dialog->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/compare-result.png"));
        dialog->CancelButton()->click();
      });
      QVERIFY(w.Frame().ExecuteCommand(cmd::kCompareConfigurations));
      QTRY_VERIFY2(compare.Seen() >= 2, qPrintable(compare.SeenClasses().join(QLatin1Char(','))));
      QCOMPARE(changes > 0, againstSent);
    }
  }

  // Compare... with the meter as a side: the window goes on while the meter is read, then the
  // comparison shows; the read is kept in the history like every read.
  void compareWithTheMeterReadsItWithoutBlocking() {
    test::TempSettings settings;
    SimProcess sim({"--profile", "demo", "--baud-pacing"});
    UseFixedPort(sim.portPath());
    ConfigWindow w;
    QVERIFY(w.Started());
    test::ModalWatcher watcher;
    watcher.Expect("zep::gui::CCompareDlg", [](QWidget* d) {
      auto* dialog = static_cast<CCompareDlg*>(d);
      // The meter side is found by its item data kMeter rather than by a fixed index.
      dialog->FirstBox()->setCurrentIndex(dialog->FirstBox()->findData(CCompareDlg::kMeter));
      dialog->SecondBox()->setCurrentIndex(0);
      const QByteArray dir = qgetenv("ZEP_SCREENSHOT_DIR");
      if (!dir.isEmpty()) dialog->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/compare-meter.png"));
      dialog->CompareButton()->click();
    });
    QStringList lines;
    watcher.Expect("zep::gui::CSendDiffDlg", [&lines](QWidget* d) {
      QTreeWidget* tree = static_cast<CSendDiffDlg*>(d)->Changes();
      for (int i = 0; i < tree->topLevelItemCount(); ++i) lines << tree->topLevelItem(i)->text(0);
      static_cast<CSendDiffDlg*>(d)->CancelButton()->click();
    });
    QVERIFY(w.Frame().ExecuteCommand(cmd::kCompareConfigurations));
    // The command has returned with the read under way.
    QTRY_VERIFY_WITH_TIMEOUT(!w.App().Link()->IsDisconnected(), kDeviceActionTimeoutMs);
    QCOMPARE(watcher.Seen(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(RunEnded(w) && watcher.Seen() >= 2, kDeviceActionTimeoutMs);
    // The demo meter's items are all missing from the empty configuration window.
    QVERIFY2(lines.join(QLatin1Char('\n')).contains(QStringLiteral("Antennas")), qPrintable(lines.join(QLatin1Char('\n'))));
    QVERIFY(w.Config()->Core().ItemCount(TableKind::Antennas) == 0);
    MeasurementArchive archive;
    QVERIFY(archive.Open(ResolveArchiveLocation(), MeasurementArchive::Access::Read));
    // The meter read is archived as exactly one entry, with direction Read.
    QCOMPARE(archive.ConfigurationHistory()->size(), size_t{1});
    QCOMPARE(archive.ConfigurationHistory()->front().direction, ConfigDirection::Read);
  }

  // A backup read that fails stops the send before anything is written: the failed read's own
  // message is shown, and why nothing was sent.
  void failedBackupReadWritesNothing() {
    test::TempSettings settings;
    const std::string log = settings.Dir().toStdString() + "/sim.log";
    // The simulator leaves CT_CBL_DS? unanswered, so the backup read fails at that query; the log
    // shows the query was still sent.
    SimProcess sim({"--profile", "demo", "--no-answer", "CT_CBL_DS?", "--log", log});
    UseFixedPort(sim.portPath());
    const QString file = settings.Dir() + QStringLiteral("/sample.zep");
    WriteSample(file.toStdString());

    ConfigWindow w;
    QVERIFY(w.Started());
    QVERIFY(w.App().OpenDocumentFile(file));
    test::ModalWatcher watcher;
    AnswerMessage(watcher, id::kYes);
    QStringList messages;
    // Two dialogs of any class follow. Each is answered with its OK button, or rejected if it has
    // none, and every message text is collected.
    for (int i = 0; i < 2; ++i)
      watcher.Expect("", [&messages](QWidget* d) {
        if (auto* message = qobject_cast<CMessageDlg*>(d)) messages << message->Text();
        if (!test::ClickButtonId(d, id::kOk)) static_cast<QDialog*>(d)->reject();
      });
    w.Focus(false);
    QVERIFY(w.Frame().ExecuteCommand(cmd::kTransferToDevice));
    // The backup read is a step of its own in the message pane.
    QTRY_VERIFY_WITH_TIMEOUT(w.Frame().StatusBar()->MessagePaneText().contains(
                                 QStringLiteral("Backing up the meter's present configuration...")),
                             kDeviceActionTimeoutMs);
    if (const QByteArray dir = qgetenv("ZEP_SCREENSHOT_DIR"); !dir.isEmpty())
      w.Frame().grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/backup-step.png"));
    // Three modals are awaited: the warning, then the two failure dialogs.
    QTRY_VERIFY_WITH_TIMEOUT(RunEnded(w) && watcher.Seen() >= 3, kDeviceActionTimeoutMs);
    QVERIFY2(!watcher.SeenClasses().contains(QStringLiteral("zep::gui::CSendDiffDlg")),
             qPrintable(watcher.SeenClasses().join(QLatin1Char(','))));
    const QString shown = messages.join(QLatin1Char('\n'));
    QVERIFY2(shown.contains(QStringLiteral("Unable to maintain connection.")), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("could not be read for the backup, so nothing was sent")), qPrintable(shown));
    const std::string sent = zep::test::ReadWholeFile(log);
    QVERIFY2(sent.find("CT_CBL_DS?") != std::string::npos, sent.c_str());
    // None of these writes may appear in the log, proving the send stopped before writing.
    for (const char* write : {"CT_ANT_CLR_ALL", "CT_ANT_DS ", "SU_SAVE"})
      QVERIFY2(sent.find(write) == std::string::npos, write);
    QTRY_VERIFY(w.Pane(false).Tabs()->isEnabled());
    MeasurementArchive archive;
    // With nothing stored the archive may not open at all. If it does open, its history must be
    // empty.
    if (archive.Open(ResolveArchiveLocation(), MeasurementArchive::Access::Read)) QVERIFY(archive.ConfigurationHistory()->empty());
  }

  // However a device action ends, the panes come back: diagnostics shown and closed, or a port
  // that cannot be opened.
  void panesComeBackWhenADeviceActionEnds_data() {
    QTest::addColumn<bool>("portOpens");
    QTest::newRow("diagnostics closed") << true;
    QTest::newRow("port fails to open") << false;
  }
  void panesComeBackWhenADeviceActionEnds() {
    QFETCH(bool, portOpens);
    test::TempSettings settings;
    SimProcess sim({"--profile", "demo"});
    // A path that does not exist inside the temporary directory makes the port fail to open.
    UseFixedPort(portOpens ? sim.portPath() : settings.Dir().toStdString() + "/no-such-port");

    ConfigWindow w;
    QVERIFY(w.Started());
    test::ModalWatcher watcher;
    if (portOpens)
      watcher.Expect("zep::gui::CDeviceDiagnosticsDlg",
                     [](QWidget* d) { test::ClickButtonText(d, QStringLiteral("Close")); });
    else  // the open failure, then the settings dialog that offers another port: Cancel
      for (int i = 0; i < 2; ++i)
        watcher.Expect("", [](QWidget* d) {
          if (!test::ClickButtonId(d, id::kOk)) static_cast<QDialog*>(d)->reject();
        });
    QVERIFY(w.Frame().ExecuteCommand(cmd::kDeviceDiagnostics));
    // The diagnostics path shows one modal and the failure path two.
    QTRY_VERIFY_WITH_TIMEOUT(RunEnded(w) && watcher.Seen() >= (portOpens ? 1 : 2), kDeviceActionTimeoutMs);
    // Lets pending events run before the checks below, which read the panes' state directly.
    QApplication::processEvents();
    // Checks both panes, library and configuration, along with each current grid.
    for (bool library : {false, true}) {
      QVERIFY(w.Pane(library).Tabs()->isEnabled());
      QVERIFY(w.Pane(library).CurrentGrid()->isEnabled());
    }
  }

  void serviceUnlockOpensLockedStandards() {
    test::TempSettings settings;
    QProcess zep;
    // Hashes service-7 with the command line tool, using small memory and one pass, reading the
    // password as one line from stdin. Its output becomes the machine settings file that the
    // unlock checks against.
    zep.start(ZepPath(), {QStringLiteral("hash-password"), QStringLiteral("--line"), QStringLiteral("--memory-kib"),
                          QStringLiteral("8192"), QStringLiteral("--passes"), QStringLiteral("1")});
    QVERIFY(zep.waitForStarted());
    zep.write("service-7\n");
    zep.closeWriteChannel();
    // Allows thirty seconds for the hash to finish.
    QVERIFY(zep.waitForFinished(30000));
    QCOMPARE(zep.exitCode(), 0);
    test::WriteFile(settings.MachineFile(), zep.readAllStandardOutput());

    ConfigWindow w;
    w.Tab(TableKind::Standards);
    std::vector<std::unique_ptr<CConfigItem>> standards;
    standards.push_back(test::Standard("ICNIRP"));
    // Puts one standard in the library and selects it. Before the unlock, its row list's New
    // button is disabled.
    test::Fill(*w.Library(), TableKind::Standards, std::move(standards));
    w.Select(true, {0});
    CConfigEditListDlg* list = w.View().Editor()->RowLists().front();
    QVERIFY(!list->NewButton()->isEnabled());

    test::ModalWatcher watcher;
    watcher.Expect("zep::gui::CPasswordDlg", [](QWidget* d) {
      auto* dialog = static_cast<CPasswordDlg*>(d);
      dialog->Edit()->setText(QStringLiteral("service-7"));
      dialog->OkButton()->click();
    });
    QVERIFY(w.Frame().ExecuteCommand(cmd::kServiceUnlock));
    // A single unlock applies to both the library and the configuration document.
    QVERIFY(w.Library()->Core().IsUnlocked() && w.Config()->Core().IsUnlocked());
    list = w.View().Editor()->RowLists().front();
    QVERIFY(list->NewButton()->isEnabled());
  }
};

QTEST_MAIN(ConfigEditorSimTest)
#include "ConfigEditorSimTest.moc"
