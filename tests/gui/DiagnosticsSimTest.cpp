// Device Diagnostics in the desktop program against the simulated meter on a pseudo-terminal.
#include <QAbstractButton>
#include <QFile>
#include <QFileDialog>
#include <QTableWidget>
#include <QtTest>

#include "GuiTestSupport.h"
#include "support/SimProcess.h"
#include "gui/app/CommandIds.h"
#include "gui/diagnostics/DiagnosticsCommands.h"
#include "gui/app/MainFrame.h"
#include "gui/app/MainStatusBar.h"
#include "app/Settings.h"
#include "gui/app/ZepToolsApp.h"
#include "gui/diagnostics/DeviceDiagnosticsDlg.h"
#include "link/CommParameters.h"
#include "gui/link/DeviceLink.h"
#include "link/Session.h"

using namespace zep;
using namespace zep::gui;

using test::UseFixedPort;

namespace {

// One minute covers connecting, reading the diagnostics and disconnecting from the simulated
// meter.
constexpr int kDeviceActionTimeoutMs = 60000;

}  // namespace

class DiagnosticsSimTest : public QObject {
  Q_OBJECT
 private slots:
  void diagnosticsAreShownAndSaved() {
    test::TempSettings settings;
    SimProcess sim({"--profile", "demo"});
    // Points the program's serial link at the simulator's pseudo-terminal instead of a real port.
    UseFixedPort(sim.portPath());
    test::StartInMode(2);
    const QString saved = settings.Dir() + QStringLiteral("/diagnostics.txt");

    CZEPTOOLSApp app;
    QVERIFY(app.InitInstance({}));
    test::ModalWatcher watcher;
    int rows = 0;
    QString firstName;
    QString suggested;
    // Records the grid as shown before pressing Save, which opens the file dialog the next handler
    // takes.
    watcher.Expect("zep::gui::CDeviceDiagnosticsDlg", [&](QWidget* w) {
      auto* dialog = static_cast<CDeviceDiagnosticsDlg*>(w);
      rows = dialog->Grid()->rowCount();
      firstName = dialog->Grid()->item(0, 0)->text();
      test::ClickButtonText(dialog, QStringLiteral("Save..."));
    });
    // The file dialog is only read for its suggested name and then rejected; the save goes to a
    // path of the test's choosing.
    watcher.Expect("QFileDialog", [&](QWidget* w) {
      auto* files = static_cast<QFileDialog*>(w);
      suggested = files->selectedFiles().value(0);
      auto* diagnostics = static_cast<CDeviceDiagnosticsDlg*>(files->parentWidget());
      static_cast<QDialog*>(files)->reject();
      // What the file dialog would hand over: the path the user chose.
      QTimer::singleShot(0, diagnostics, [diagnostics, &saved] {
        diagnostics->SaveTo(saved);
        test::ClickButtonText(diagnostics, QStringLiteral("Close"));
      });
    });

    QVERIFY(app.Frame()->ExecuteCommand(cmd::kDeviceDiagnostics));
    // Done once both dialogs were seen, the link is down again and no modal window is left.
    QTRY_VERIFY_WITH_TIMEOUT(watcher.Seen() >= 2 && app.Link()->IsDisconnected() &&
                                 !QApplication::activeModalWidget(),
                             kDeviceActionTimeoutMs);
    QCOMPARE(rows, 26);
    QCOMPARE(firstName, QStringLiteral("Device Type"));
    // The suggested name holds at least three underscores, joining several parts.
    QVERIFY2(QFileInfo(suggested).fileName().count(QLatin1Char('_')) >= 3, qPrintable(suggested));

    QFile file(saved);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(watcher.SeenClasses().join(',') + " " + suggested));
    const QByteArray content = file.readAll();
    QVERIFY(content.endsWith("\r\n"));
    const QList<QByteArray> lines = content.left(content.size() - 2).split('\n');
    QCOMPARE(lines.size(), 26);
    QVERIFY(lines[0].startsWith("Device Type,"));
    QCOMPARE(lines[5], QByteArray("\r"));
    QVERIFY(lines[6].startsWith("RSP,"));
    QCOMPARE(lines[25], QByteArray());
    // The status bar reports the link as down once the command has finished.
    QCOMPARE(app.Frame()->StatusBar()->ConnectionText(), QStringLiteral("Disconnected"));

    // Closes the frame before ExitInstance, as the program's own shutdown would.
    app.Frame()->close();
    app.ExitInstance();
  }
};

QTEST_MAIN(DiagnosticsSimTest)
#include "DiagnosticsSimTest.moc"
