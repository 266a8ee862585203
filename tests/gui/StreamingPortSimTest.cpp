// The window on a port where another device keeps talking: Stop Transmission ends the connect
// attempt at once, and the automatic search passes over that port to the meter.
#include <stdlib.h>

#include <QElapsedTimer>
#include <QtTest>

#include "GuiTestSupport.h"
#include "support/NoisePort.h"
#include "support/SimProcess.h"
#include "app/AppMode.h"
#include "app/Settings.h"
#include "gui/app/CommandIds.h"
#include "gui/link/LinkCommands.h"
#include "gui/diagnostics/DiagnosticsCommands.h"
#include "gui/app/MainFrame.h"
#include "gui/app/ZepToolsApp.h"
#include "gui/link/DeviceLink.h"
#include "link/CommParameters.h"
#include "link/Session.h"
#include "link/WireTrace.h"
#include "support/TempDir.h"
#include "support/WaitUntil.h"

using namespace zep;
using namespace zep::gui;

namespace {

// Both tests call this before InitInstance, so the application comes up in read-out mode.
void ReadOutMode() {
  test::StartInMode(kModeReadOutData);
}

}  // namespace

class StreamingPortSimTest : public QObject {
  Q_OBJECT
 private slots:
  void stopTransmissionEndsAConnectAttemptAtOnce() {
    test::TempSettings settings;
    NoisePort noise;
    test::UseFixedPort(noise.portPath());
    ReadOutMode();
    // The wire trace is written into the temporary settings directory. It is read back below to
    // tell when the connect sequence is waiting inside a reply.
    const std::string trace = (settings.Dir() + QStringLiteral("/wire.log")).toStdString();
    QVERIFY(WireTrace::Start(trace));
    CZEPTOOLSApp app;
    QVERIFY(app.InitInstance({}));
    QVERIFY(app.Frame()->ExecuteCommand(cmd::kDeviceDiagnostics));
    // ExecuteCommand has returned while the session is still Connecting. The connect attempt
    // therefore runs on without blocking this test, which can go on to send the stop command.
    QCOMPARE(app.Link()->session().state(), ConnectionState::Connecting);
    // The connect sequence is reading what never ends.
    QTRY_VERIFY_WITH_TIMEOUT(test::ReadingReplyTo(test::ReadWholeFile(trace)), 10000);
    // The clock starts just before Stop Transmission, so the 2000 ms bound measures only how long
    // the stop takes.
    QElapsedTimer clock;
    clock.start();
    QVERIFY(app.Frame()->ExecuteCommand(cmd::kStopTransmission));
    QVERIFY(app.Link()->IsDisconnected());
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    WireTrace::Stop();
    app.Frame()->close();
    app.ExitInstance();
  }

  void searchPassesOverAStreamingPort() {
    test::TempSettings settings;
    SimProcess device({"--profile", "demo"});
    // The noise port is stored as the preferred port. The meter's port is made known only through
    // the ZEPTOOLS_EXTRA_PORTS variable, which is removed again before the slot ends.
    NoisePort noise;
    ::setenv("ZEPTOOLS_EXTRA_PORTS", device.portPath().c_str(), 1);
    CommParameters p;
    LoadCommParameters(p);
    p.automaticSearch = true;
    p.alwaysShowDialog = false;
    p.portName = noise.portPath();  // the stored port is tried first
    SaveCommParameters(p);
    ReadOutMode();
    CZEPTOOLSApp app;
    QVERIFY(app.InitInstance({}));
    // The watcher closes the diagnostics dialog as soon as it opens, so the command can finish and
    // the link disconnect.
    test::ModalWatcher watcher;
    watcher.Expect("zep::gui::CDeviceDiagnosticsDlg",
                   [](QWidget* w) { test::ClickButtonText(w, QStringLiteral("Close")); });
    QVERIFY(app.Frame()->ExecuteCommand(cmd::kDeviceDiagnostics));
    // The long timeout leaves room for the search to give up on the noise port before it reaches
    // the meter.
    QTRY_VERIFY_WITH_TIMEOUT(watcher.Seen() == 1 && app.Link()->IsDisconnected(), 60000);
    // Exactly one modal window, the diagnostics dialog, appeared. No error message was shown on
    // the way.
    QCOMPARE(QStringList(watcher.SeenClasses()), QStringList{QStringLiteral("zep::gui::CDeviceDiagnosticsDlg")});
    CommParameters stored;
    LoadCommParameters(stored);
    // After the search, the stored port is the one where the meter was found, no longer the noise
    // port.
    QCOMPARE(stored.portName, device.portPath());
    ::unsetenv("ZEPTOOLS_EXTRA_PORTS");
    app.Frame()->close();
    app.ExitInstance();
  }
};

QTEST_MAIN(StreamingPortSimTest)
#include "StreamingPortSimTest.moc"
