// Draws the program's main windows and dialogs; with ZEP_SCREENSHOT_DIR set, saves them as PNG files
// there, so that their look can be checked by eye.
#include <QDockWidget>
#include <QMenuBar>
#include <QtTest>

#include "GuiTestSupport.h"
#include "gui/app/AboutDlg.h"
#include "gui/app/MainFrame.h"
#include "gui/widgets/MessageDlg.h"
#include "gui/app/ModeDlg.h"
#include "app/Settings.h"
#include "gui/app/ZepToolsApp.h"
#include "gui/diagnostics/DeviceDiagnosticsDlg.h"
#include "gui/link/CommDlg.h"

using namespace zep;
using namespace zep::gui;

// Each slot shows one window and waits until the window system reports it exposed. It then hands
// the window to test::SaveScreenshot under a fixed name. If the window never appears, the QVERIFY
// ends the slot before anything is saved.
class ScreenshotsTest : public QObject {
  Q_OBJECT
 private slots:
  void startupDialog() {
    CModeDlg dialog(1);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    test::SaveScreenshot(dialog, QStringLiteral("startup-dialog"));
  }

  void messageDialogs() {
    // Both message dialogs use the same caption but different style numbers. Each is saved under
    // its own name, so the two can be compared side by side.
    CMessageDlg error(QStringLiteral("Communication problem\n(Error 413 - command is not supported in selected mode)."),
                      QStringLiteral("ZEP-Tools"), 0x10);
    error.show();
    QVERIFY(QTest::qWaitForWindowExposed(&error));
    test::SaveScreenshot(error, QStringLiteral("message-error"));
    CMessageDlg question(QStringLiteral("Save changes?"), QStringLiteral("ZEP-Tools"), 0x23);
    question.show();
    QVERIFY(QTest::qWaitForWindowExposed(&question));
    test::SaveScreenshot(question, QStringLiteral("message-question"));
  }

  void diagnosticsWindow() {
    DeviceInfo info;
    info.deviceType = "ZEP-3000";
    info.serialNumber = "A-0815";
    info.firmwareVersion = "V1.5.9";
    DiagnosticsList list;
    std::string name;
    // ParseDiagnostics fills both list and name from one comma-separated reply. The dialog is
    // built only from those two results, so a rejected reply ends the slot at this QVERIFY.
    QVERIFY(ParseDiagnostics("0,0000,0000,0A01,12,OK,1,1,1,0000,0000,USB,115200,115200,1.2,2.3,0001,3.3,35,31", info,
                             list, name));
    CDeviceDiagnosticsDlg dialog(list, name);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    test::SaveScreenshot(dialog, QStringLiteral("diagnostics-window"));
  }

  void communicationSettings() {
    test::TempSettings settings;
    CCommDlg dialog(nullptr, {"/dev/ttyACM0", "/dev/ttyS0"});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    test::SaveScreenshot(dialog, QStringLiteral("communication-settings"));
  }

  void aboutBox() {
    AboutDlg dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    test::SaveScreenshot(dialog, QStringLiteral("about-box"));
  }

  // Each row runs emptyModes once with its mode value. The value also picks the screenshot name
  // when the main frame is saved.
  void emptyModes_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("device configuration") << 1;
    QTest::newRow("read out data") << 2;
  }
  void emptyModes() {
    QFETCH(int, mode);
    test::TempSettings settings;
    // The start mode is set before InitInstance, so the application starts directly in that mode.
    test::StartInMode(mode);
    CZEPTOOLSApp app;
    QVERIFY(app.InitInstance({}));
    CMainFrame* frame = app.Frame();
    // A fixed frame size gives both mode screenshots the same dimensions from run to run.
    frame->resize(1000, 640);
    QVERIFY(QTest::qWaitForWindowExposed(frame));
    // The short wait lets pending events, such as layout and repaint after the resize, run before
    // the frame is captured.
    QTest::qWait(50);
    test::SaveScreenshot(*frame, mode == 1 ? QStringLiteral("mode1-device-configuration") : QStringLiteral("mode2-read-out-data"));
    // Closing the frame and calling ExitInstance happen before the local application object is
    // destroyed at the end of the slot.
    frame->close();
    app.ExitInstance();
  }
};

QTEST_MAIN(ScreenshotsTest)
#include "ScreenshotsTest.moc"
