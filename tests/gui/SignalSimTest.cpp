// A termination signal while the window reads out the meter: the read-out ends, the meter is let
// go (measurement restarted, remote control off) and the program leaves its event loops, all
// within a bound, also in the middle of a reply on a slow line.
#include <signal.h>

#include <QElapsedTimer>
#include <QPushButton>
#include <QEventLoop>
#include <QTimer>
#include <QtTest>

#include "GuiTestSupport.h"
#include "support/SimProcess.h"
#include "support/SimTestUtil.h"
#include "app/AppMode.h"
#include "app/Settings.h"
#include "gui/app/CommandIds.h"
#include "gui/datalog/DatalogCommands.h"
#include "gui/app/MainFrame.h"
#include "gui/app/TerminationSignals.h"
#include "gui/app/ZepToolsApp.h"
#include "gui/datalog/DatalogViews.h"
#include "gui/datalog/DatasetDlg.h"
#include "gui/link/DeviceLink.h"
#include "link/Session.h"
#include "link/WireTrace.h"
#include "support/WaitUntil.h"

using namespace zep;
using namespace zep::gui;

class SignalSimTest : public QObject {
  Q_OBJECT
 private slots:
  void terminateDuringAReadout() {
    test::TempSettings settings;
    SimTempDir dir;
    const std::string log = dir.File("sim.log");
    // One byte every 20 ms: a spectrum's reply takes minutes.
    SimProcess sim({"--profile", "demo", "--slow-bytes", "20", "--log", log});
    const std::string trace = dir.File("wire.log");
    QVERIFY(WireTrace::Start(trace));
    test::UseFixedPort(sim.portPath());
    test::StartInMode(kModeReadOutData);

    CZEPTOOLSApp app;
    TerminationSignals termination([&app](int) { app.EndOnSignal(); });
    QVERIFY(termination.installed());
    QVERIFY(app.InitInstance({}));
    auto* doc = qobject_cast<CDatalogDoc*>(app.Template(2)->Document());
    QVERIFY(doc);
    connect(doc, &CDatalogDoc::selectionDialogShown, this, [](QWidget* w) {
      auto* dialog = static_cast<CDatasetDlg*>(w);
      QTimer::singleShot(0, dialog, [dialog] { dialog->OkButton()->click(); });
    });
    QVERIFY(app.Frame()->ExecuteCommand(cmd::kLoadFromDevice));
    // Inside the reply: its first bytes have arrived.
    QTRY_VERIFY_WITH_TIMEOUT(test::ReadingReplyTo(ReadWholeFile(trace), "DL_DATA?"), 120000);

    QEventLoop loop;
    QTimer::singleShot(5000, &loop, [&loop] { loop.exit(1); });
    QTimer::singleShot(0, [] { ::raise(SIGTERM); });
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(loop.exec(), 0);  // left by the signal's quit, not by the 5 s timer
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(app.Link()->IsDisconnected());
    QVERIFY(!app.Link()->session().IsOperationRunning());
    QVERIFY(WaitForLog(log, "> REMOTE OFF"));
    const std::string text = ReadWholeFile(log);
    QVERIFY(text.find("> MEAS_RUN START", text.rfind("> DL_DATA?")) != std::string::npos);
    WireTrace::Stop();
    app.ExitInstance();
  }
};

QTEST_MAIN(SignalSimTest)
#include "SignalSimTest.moc"
