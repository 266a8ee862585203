/*
 * Qt Test suite that runs the application against private settings and checks what the main frame
 * keeps across a restart (placement, theme, pane and bar layout), what Restore Default View puts
 * back, and what the status bar shows. Each frame test makes a TempSettings first, so every write
 * goes to a fresh folder, then writes a start mode so InitInstance opens without the start-up
 * dialog. Every frame test ends through Shutdown, and the restart tests start a second app that
 * must read back what the first one left in the settings. The last three tests build a
 * MainStatusBar on its own, with no application instance.
 */
#include <QDockWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QSplitter>
#include <QToolBar>
#include <QtTest>

#include "GuiTestSupport.h"
#include "gui/app/CommandIds.h"
#include "gui/app/MainFrame.h"
#include "gui/app/MainStatusBar.h"
#include "app/Settings.h"
#include "gui/app/Themes.h"
#include "gui/app/WindowPlacement.h"
#include "gui/app/ZepToolsApp.h"

using namespace zep;
using namespace zep::gui;

namespace {

// Settings section the placement and theme checks read and write directly.
constexpr const char* kGeneral = "General Settings";

// Must run after TempSettings is constructed, or the mode lands outside the test's private
// settings.
void StartIn(int mode) {
  test::StartInMode(mode);
}

// Closes the frame before ExitInstance; the checks after a Shutdown read whatever these two steps
// stored.
void Shutdown(CZEPTOOLSApp& app) {
  app.Frame()->close();
  app.ExitInstance();
}

}  // namespace

class FrameTest : public QObject {
  Q_OBJECT
 private slots:
  void placementAndThemeSurviveARestart() {
    test::TempSettings settings;
    StartIn(1);
    const QRect placed(40, 30, 900, 600);
    {
      CZEPTOOLSApp app;
      QVERIFY(app.InitInstance({}));
      QCOMPARE(CurrentTheme(), Theme::Studio2005);
      app.Frame()->setGeometry(placed);
      QVERIFY(app.Frame()->ExecuteCommand(cmd::kChangeTheme));
      QCOMPARE(CurrentTheme(), Theme::XP);
      Shutdown(app);
    }
    // 44 bytes is the length a saved placement has; the test for another length writes 45 and
    // expects it to be ignored.
    QCOMPARE(GetSettingBinary(kGeneral, "Window Placement")->size(), size_t{44});
    QCOMPARE(GetSettingText(kGeneral, "User Interface Theme"), std::string("XP"));
    // The theme is set back by hand, so the XP seen after the second InitInstance can only come
    // from the stored setting.
    InstallTheme(Theme::Studio2005);
    {
      CZEPTOOLSApp app;
      QVERIFY(app.InitInstance({}));
      QCOMPARE(CurrentTheme(), Theme::XP);
      QCOMPARE(app.Frame()->geometry(), placed);
      // Change Theme twice comes back to the starting look.
      app.Frame()->ExecuteCommand(cmd::kChangeTheme);
      app.Frame()->ExecuteCommand(cmd::kChangeTheme);
      QCOMPARE(CurrentTheme(), Theme::XP);
      Shutdown(app);
    }
  }

  // The placement is written straight into the settings before the first start, so the minimised
  // state can only come from the settings read at start-up.
  void minimisedAtExitStartsMinimised() {
    test::TempSettings settings;
    StartIn(2);
    FramePlacement placement;
    placement.showCommand = FramePlacement::kMinimized;
    placement.normal = QRect(10, 10, 800, 500);
    QVERIFY(WriteWindowPlacement(placement.ToRecord()));
    CZEPTOOLSApp app;
    QVERIFY(app.InitInstance({}));
    QVERIFY(app.Frame()->isMinimized());
    Shutdown(app);
  }

  // The record goes in one byte longer than a real one; the maximised state in it must not be
  // applied, so the frame starts neither maximised nor minimised.
  void placementOfAnotherLengthIsIgnored() {
    test::TempSettings settings;
    StartIn(2);
    FramePlacement placement;
    placement.showCommand = FramePlacement::kMaximized;
    placement.normal = QRect(10, 10, 800, 500);
    auto record = placement.ToRecord();
    std::vector<std::uint8_t> bytes(45, 0);
    // Each value goes in low byte first as four bytes, e.g. 800 becomes 0x20, 0x03, 0, 0; byte 44
    // stays zero.
    for (size_t i = 0; i < record.size(); ++i)
      for (int b = 0; b < 4; ++b) bytes[i * 4 + static_cast<size_t>(b)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(record[i]) >> (8 * b));
    WriteSettingBinary(kGeneral, "Window Placement", bytes.data(), bytes.size());
    CZEPTOOLSApp app;
    QVERIFY(app.InitInstance({}));
    QVERIFY(!app.Frame()->isMaximized());
    QVERIFY(!app.Frame()->isMinimized());
    Shutdown(app);
  }

  void restoreDefaultViewBringsBothPanesBack() {
    test::TempSettings settings;
    StartIn(1);
    CZEPTOOLSApp app;
    QVERIFY(app.InitInstance({}));
    CMainFrame& frame = *app.Frame();
    frame.ConfigurationPane()->close();
    frame.LibraryPane()->setFloating(true);
    QVERIFY(frame.ConfigurationPane()->isHidden());
    // Check marks of the actions are only read after UpdateCommandUI has refreshed them from the
    // panes.
    frame.UpdateCommandUI();
    QVERIFY(!frame.Action(cmd::kViewConfiguration)->isChecked());
    QVERIFY(frame.ExecuteCommand(cmd::kRestoreDefaultView));
    for (QDockWidget* pane : {frame.ConfigurationPane(), frame.LibraryPane()}) {
      QVERIFY(!pane->isHidden());
      QVERIFY(!pane->isFloating());
      QCOMPARE(frame.dockWidgetArea(pane), Qt::LeftDockWidgetArea);
    }
    frame.UpdateCommandUI();
    QVERIFY(frame.Action(cmd::kViewConfiguration)->isChecked());
    Shutdown(app);
  }

  // View Library hides the pane that is shown by default; after a restart in the same mode it must
  // still be hidden while the Configuration pane stays shown.
  void barLayoutOfTheModeIsRestored() {
    test::TempSettings settings;
    StartIn(1);
    {
      CZEPTOOLSApp app;
      QVERIFY(app.InitInstance({}));
      app.Frame()->ExecuteCommand(cmd::kViewLibrary);
      QVERIFY(app.Frame()->LibraryPane()->isHidden());
      Shutdown(app);
    }
    CZEPTOOLSApp app;
    QVERIFY(app.InitInstance({}));
    QVERIFY(app.Frame()->LibraryPane()->isHidden());
    QVERIFY(!app.Frame()->ConfigurationPane()->isHidden());
    Shutdown(app);
  }

  void readOutRestoreSetsTheLeftColumn() {
    test::TempSettings settings;
    StartIn(2);
    CZEPTOOLSApp app;
    QVERIFY(app.InitInstance({}));
    QSplitter* splitter = app.Frame()->Splitter();
    QVERIFY(splitter);
    // The left column starts at 100 so that the restore visibly moves it.
    splitter->setSizes({100, splitter->width() - 100});
    app.Frame()->ExecuteCommand(cmd::kRestoreDefaultView);
    // The default left column is 45% of the splitter width in integer arithmetic, e.g. a width of
    // 1000 gives 450.
    QCOMPARE(splitter->sizes().first(), splitter->width() * 45 / 100);
    QVERIFY(!app.Frame()->ToolBar()->isHidden());
    Shutdown(app);
  }

  // Each view command toggles its bar, so one call from the default hides it and unchecks its
  // action.
  void barTogglesFollowTheBars() {
    test::TempSettings settings;
    StartIn(2);
    CZEPTOOLSApp app;
    QVERIFY(app.InitInstance({}));
    CMainFrame& frame = *app.Frame();
    frame.ExecuteCommand(cmd::kViewStatusBar);
    frame.ExecuteCommand(cmd::kViewToolBar);
    frame.UpdateCommandUI();
    QVERIFY(frame.StatusBar()->isHidden());
    QVERIFY(!frame.Action(cmd::kViewStatusBar)->isChecked());
    QVERIFY(!frame.Action(cmd::kViewToolBar)->isChecked());
    // Restore Default View brings both bars back.
    frame.ExecuteCommand(cmd::kRestoreDefaultView);
    QVERIFY(!frame.StatusBar()->isHidden());
    QVERIFY(!frame.ToolBar()->isHidden());
    Shutdown(app);
  }

  // The progress bar is drawn only while there is progress; a run's result stays in the message
  // pane through the idle text that follows it, until its time is up or a command is shown.
  void progressAndResultInTheStatusBar() {
    MainStatusBar bar;
    auto* progress = bar.findChild<QProgressBar*>();
    QVERIFY(progress && progress->isHidden());
    bar.SetProgress(40);
    QVERIFY(!progress->isHidden());
    bar.SetProgress(0);
    QVERIFY(progress->isHidden());
    // With a 200 ms lifetime the result stays through the idle message; QTRY_COMPARE then polls
    // until it has expired and only the blank idle text is left.
    bar.ShowResult(QStringLiteral("Sent."), 200);
    bar.ShowIdleMessage();
    QCOMPARE(bar.MessagePaneText(), QStringLiteral("  Sent."));
    QTRY_COMPARE(bar.MessagePaneText(), QStringLiteral("   "));
    // A long-lived result is still replaced at once by a status message.
    bar.ShowResult(QStringLiteral("Sent."), 60000);
    bar.ShowStatusMessage(QStringLiteral("DL_NUMBER?"));
    QCOMPARE(bar.MessagePaneText(), QStringLiteral("  DL_NUMBER?"));
  }

  // A failed command's text wins over later prompts and status messages until
  // SetFailedCommand(false) clears it.
  void failedCommandStaysInTheMessagePane() {
    MainStatusBar bar;
    bar.ShowStatusMessage(QStringLiteral("DL_DATA? 3"));
    QCOMPARE(bar.MessagePaneText(), QStringLiteral("  DL_DATA? 3"));
    bar.SetFailedCommand(true, QStringLiteral("CT_ANT_DS 1"));
    bar.ShowPrompt(QStringLiteral("Open an existing document"));
    bar.ShowStatusMessage(QStringLiteral("other"));
    QCOMPARE(bar.MessagePaneText(), QStringLiteral("  CT_ANT_DS 1"));
    bar.SetFailedCommand(false, QString());
    bar.ShowIdleMessage();
    QCOMPARE(bar.MessagePaneText(), QStringLiteral("   "));
  }

  void connectionStates() {
    MainStatusBar bar;
    QCOMPARE(bar.ConnectionText(), QStringLiteral("Disconnected"));
    QVERIFY(!bar.ConnectedPictureShown());
    bar.ShowConnectionState(ConnectionDisplay::Connecting);
    QCOMPARE(bar.ConnectionText(), QStringLiteral("Connecting..."));
    QVERIFY(bar.ConnectedPictureShown());
    // A second Connecting turns the picture off again, so repeated calls alternate it; Searching
    // shows no picture and Connected shows it.
    bar.ShowConnectionState(ConnectionDisplay::Connecting);
    QVERIFY(!bar.ConnectedPictureShown());
    bar.ShowConnectionState(ConnectionDisplay::Searching);
    QCOMPARE(bar.ConnectionText(), QStringLiteral("Searching..."));
    QVERIFY(!bar.ConnectedPictureShown());
    bar.ShowConnectionState(ConnectionDisplay::Connected);
    QCOMPARE(bar.ConnectionText(), QStringLiteral("Connected"));
    QVERIFY(bar.ConnectedPictureShown());
  }
};

// The .moc include is needed because the Q_OBJECT test class is declared in this .cpp.
QTEST_MAIN(FrameTest)
#include "FrameTest.moc"
