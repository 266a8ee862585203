/*
 * Qt Test cases for the communication settings dialog CCommDlg and its free helpers PortsToOffer
 * and PortNumberOf. Each dialog case starts from an empty settings store (test::TempSettings) and,
 * where needed, seeds CommParameters through SaveCommParameters. It then builds the dialog over a
 * fixed list of three ports, drives the widgets through the dialog's accessors and closes it with
 * accept or reject. Saving must come before constructing the dialog, because the widgets show what
 * is stored at construction. What accept wrote is checked through a fresh load in Stored().
 */
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QtTest>

#include "GuiTestSupport.h"
#include "app/Settings.h"
#include "gui/link/CommDlg.h"
#include "link/CommParameters.h"
#include "link/WireTrace.h"

using namespace zep;
using namespace zep::gui;

namespace {

// The ports offered to every dialog here. Index 0 is /dev/ttyACM0 and index 1 is /dev/ttyS0, which
// manualPortWithLowBaud relies on. /dev/ttyUSB9 is not in the list, which the vanished-port case
// relies on.
const std::vector<std::string> kPorts = {"/dev/ttyACM0", "/dev/ttyS0", "/dev/ttyUSB1"};

// Loads the parameters anew on each call, so a check after accept or reject sees what the dialog
// wrote to the settings.
CommParameters Stored() {
  CommParameters p;
  LoadCommParameters(p);
  return p;
}

}  // namespace

class CommDlgTest : public QObject {
  Q_OBJECT
 private slots:
  // An empty list falls back to sixteen ports, /dev/ttyS0 through /dev/ttyS15. A non-empty list
  // comes back unchanged.
  void withoutPortsTheSixteenClassicPortsAreOffered() {
    const auto ports = PortsToOffer({});
    QCOMPARE(ports.size(), size_t{16});
    QCOMPARE(ports.front(), std::string("/dev/ttyS0"));
    QCOMPARE(ports.back(), std::string("/dev/ttyS15"));
    QCOMPARE(PortsToOffer(kPorts), kPorts);
  }

  // Rows for PortNumberOf(path, 7). /dev/ttyS0 gives 1 and /dev/ttyS15 gives 16, so the result is
  // the ttyS suffix plus one. A non-ttyS path, or a suffix with a trailing non-digit, yields the
  // fallback 7.
  void portNumbers_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("number");
    QTest::newRow("ttyS0") << "/dev/ttyS0" << 1;
    QTest::newRow("ttyS15") << "/dev/ttyS15" << 16;
    QTest::newRow("usb keeps the stored number") << "/dev/ttyUSB0" << 7;
    QTest::newRow("not a number") << "/dev/ttyS1x" << 7;
  }
  void portNumbers() {
    QFETCH(QString, path);
    QFETCH(int, number);
    QCOMPARE(PortNumberOf(path.toStdString(), 7), number);
  }

  // Stored manual settings come back into the widgets. highBaudRate true shows 230400 in the baud
  // list, and the port list is enabled because the manual button is checked.
  void storedSettingsAreShown() {
    test::TempSettings settings;
    CommParameters p = Stored();
    p.automaticSearch = false;
    p.portName = "/dev/ttyUSB1";
    p.highBaudRate = true;
    p.alwaysShowDialog = true;
    SaveCommParameters(p);
    CCommDlg dialog(nullptr, kPorts);
    QVERIFY(dialog.ManualButton()->isChecked());
    QCOMPARE(dialog.PortList()->currentText(), QStringLiteral("/dev/ttyUSB1"));
    QCOMPARE(dialog.BaudList()->currentText(), QStringLiteral("230400"));
    QVERIFY(dialog.AlwaysShowBox()->isChecked());
    QVERIFY(dialog.PortList()->isEnabled());
  }

  // A stored port missing from the offered list selects the first entry, /dev/ttyACM0, and accept
  // stores that choice. The timeout is set to 1234 before saving so it can be told apart after
  // accept.
  void aVanishedPortSelectsTheFirstAndIsStoredSo() {
    test::TempSettings settings;
    CommParameters p = Stored();
    p.automaticSearch = false;
    p.portName = "/dev/ttyUSB9";
    p.timeout = 1234;
    SaveCommParameters(p);
    CCommDlg dialog(nullptr, kPorts);
    QCOMPARE(dialog.PortList()->currentText(), QStringLiteral("/dev/ttyACM0"));
    dialog.accept();
    QCOMPARE(Stored().portName, std::string("/dev/ttyACM0"));
    // The timing values stay as stored.
    QCOMPARE(Stored().timeout, 1234);
  }

  // Checking the automatic button unchecks always-show and disables it along with both lists.
  // Accept then stores automaticSearch true and alwaysShowDialog false. Switching back to manual
  // afterwards still re-enables the port list.
  void automaticSearchClearsAndStoresAlwaysShowOff() {
    test::TempSettings settings;
    CommParameters p = Stored();
    p.automaticSearch = false;
    p.alwaysShowDialog = true;
    SaveCommParameters(p);
    CCommDlg dialog(nullptr, kPorts);
    dialog.AutomaticButton()->setChecked(true);
    QVERIFY(!dialog.AlwaysShowBox()->isChecked());
    QVERIFY(!dialog.PortList()->isEnabled());
    QVERIFY(!dialog.BaudList()->isEnabled());
    QVERIFY(!dialog.AlwaysShowBox()->isEnabled());
    dialog.accept();
    QVERIFY(Stored().automaticSearch);
    QVERIFY(!Stored().alwaysShowDialog);
    dialog.ManualButton()->setChecked(true);
    QVERIFY(dialog.PortList()->isEnabled());
  }

  // With nothing stored, the dialog opens in automatic mode. Port index 1 stores /dev/ttyS0 with
  // port number 1, matching PortNumberOf. Baud index 0 stores highBaudRate false.
  void manualPortWithLowBaud() {
    test::TempSettings settings;
    CCommDlg dialog(nullptr, kPorts);
    QVERIFY(dialog.AutomaticButton()->isChecked());
    dialog.ManualButton()->setChecked(true);
    dialog.PortList()->setCurrentIndex(1);
    dialog.BaudList()->setCurrentIndex(0);
    dialog.AlwaysShowBox()->setChecked(true);
    dialog.accept();
    const CommParameters p = Stored();
    QVERIFY(!p.automaticSearch);
    QCOMPARE(p.portName, std::string("/dev/ttyS0"));
    QCOMPARE(p.port, 1);
    QVERIFY(!p.highBaudRate);
    QVERIFY(p.alwaysShowDialog);
  }

  // The trace check box starts and ends the wire trace; its file is named in the box.
  void traceBoxStartsAndEndsTheWireTrace() {
    test::TempSettings settings;
    // Points the cache directory into the temporary settings directory, so the trace file lands at
    // Dir()/zeptools/wire-trace.log. It is unset at the end so later cases see the normal
    // environment.
    qputenv("XDG_CACHE_HOME", settings.Dir().toLocal8Bit());
    const QString file = settings.Dir() + QStringLiteral("/zeptools/wire-trace.log");
    {
      // The dialog is destroyed at the end of this scope, before the trace state is checked, so
      // the trace is shown to outlive the dialog.
      CCommDlg dialog(nullptr, kPorts);
      QVERIFY(!dialog.TraceBox()->isChecked());
      QVERIFY(dialog.TraceBox()->text().contains(QStringLiteral("zeptools/wire-trace.log")));
      // The name is checked through Qt's accessibility interface rather than the visible text,
      // which carries the file path.
      QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(dialog.TraceBox());
      QVERIFY(accessible);
      QVERIFY(accessible->text(QAccessible::Name).startsWith(QStringLiteral("Write a trace of the serial line")));
      dialog.TraceBox()->setChecked(true);
      dialog.accept();
    }
    // After accept the trace is running at the path under the redirected cache directory, and the
    // file already exists.
    QVERIFY(WireTrace::Active());
    QCOMPARE(QString::fromStdString(WireTrace::Path()), file);
    QVERIFY(QFile::exists(file));
    {
      CCommDlg dialog(nullptr, kPorts);
      // A second dialog shows the running trace as checked. Unchecking it and accepting stops the
      // trace.
      QVERIFY(dialog.TraceBox()->isChecked());
      dialog.TraceBox()->setChecked(false);
      dialog.accept();
    }
    QVERIFY(!WireTrace::Active());
    qunsetenv("XDG_CACHE_HOME");
  }

  // Reject writes nothing even though the manual button was checked. The Automatic Search text
  // reads empty and no Port Name entry exists.
  void cancelChangesNothing() {
    test::TempSettings settings;
    CCommDlg dialog(nullptr, kPorts);
    dialog.ManualButton()->setChecked(true);
    dialog.reject();
    QCOMPARE(GetSettingText("Communication Parameters", "Automatic Search"), std::string());
    QVERIFY(!GetSettingBinary("Communication Parameters", "Port Name").has_value());
  }
};

QTEST_MAIN(CommDlgTest)
#include "CommDlgTest.moc"
