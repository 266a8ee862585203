// The export wizard on the datasets read from the simulated demo meter: the complete database as
// CSV and as XLSX, compared with what `zep readout` writes for the same datasets.
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <functional>

#include "support/XlsxReader.h"
#include "GuiTestSupport.h"
#include "support/SimProcess.h"
#include "gui/widgets/MessageHook.h"
#include "app/Prompts.h"
#include "gui/widgets/ReplaceFileDlg.h"
#include "gui/app/QtDispatcher.h"
#include "datalog/DatasetReadout.h"
#include "datalog/DatasetTree.h"
#include "datalog/ExportFormat.h"
#include "gui/datalog/ExportWizard.h"
#include "gui/datalog/DeviceSelectionPage.h"
#include "gui/datalog/FileTypePage.h"
#include "link/CommParameters.h"
#include "link/PosixSerialPort.h"
#include "link/Session.h"
#include "gui/widgets/FileSelectionPage.h"
#include "gui/widgets/GenericWizardDlg.h"

using namespace zep;
using namespace zep::gui;

using test::UseFixedPort;

namespace {

constexpr int kDeviceTimeoutMs = 60000;

// Answers the dataset choice by selecting every dataset, with no dialog.
class SelectEverything : public DatasetSelectionPrompt {
 public:
  bool SelectDatasets(DatasetSelectionModel& model) override {
    model.SelectAll();
    return true;
  }
};

// Reads every dataset of the device into `store`, as Load From Device does.
bool ReadDevice(CDatasetTree& store) {
  // Port, dispatcher, prompts and session live on this stack frame, so the wait below must end
  // before they go.
  PosixSerialPort port;
  QtDispatcher dispatcher;
  GuiPrompts prompts;
  SelectEverything selection;
  Session session(port, dispatcher, prompts);
  if (!session.Start()) return false;
  std::shared_ptr<CDatasetReadout> readout;
  // The readout reaches the test only through the callback; until then the pointer stays null.
  if (!CDatasetReadout::RequestOnSession(session, store, prompts, selection, {},
                                         [&readout](std::shared_ptr<CDatasetReadout> r) { readout = r; }))
    return false;
  // Waits until the readout reports completion and the session has disconnected, or the timeout
  // passes.
  const bool done = QTest::qWaitFor(
      [&] { return readout && readout->Completed() && session.state() == ConnectionState::Disconnected; },
      kDeviceTimeoutMs);
  // Stopped whether or not the wait succeeded.
  session.Stop();
  return done;
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  // A file that cannot be opened reads as empty.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// `zep readout` of every dataset into `path` with the stored export settings.
bool RunCli(const std::string& port, const char* kind, const QString& path) {
  QProcess zep;
  zep.start(QStringLiteral(ZEP_CLI_PATH), {QStringLiteral("readout"), QStringLiteral("--port"), QString::fromStdString(port),
                                           QString::fromLatin1(kind), path, QStringLiteral("--yes-to-all")});
  // Success needs the process to end within the timeout with exit code 0.
  return zep.waitForFinished(kDeviceTimeoutMs) && zep.exitCode() == 0;
}

// The complete database through the wizard into `path`; `finish` waits for the finish page.
int ExportAll(CDatasetTree& store, bool excel, const QString& path, bool finish = true) {
  QtDispatcher dispatcher;
  GuiPrompts prompts;
  // Queued before RunExportWizard opens its modal loop, so it fires once the wizard is the active
  // modal widget.
  QTimer::singleShot(0, [&] {
    auto* w = qobject_cast<CGenericWizardDlg*>(QApplication::activeModalWidget());
    if (!w) return;
    // An inner lambda, so a failing QVERIFY returns from it alone and the code below can still
    // close the wizard.
    [&] {
      qobject_cast<CDeviceSelectionPage*>(w->CurrentPage())->CompleteButton()->setChecked(true);
      w->NextButton()->click();
      auto* type = qobject_cast<CFileTypePage*>(w->CurrentPage());
      QVERIFY(type);
      (excel ? type->ExcelButton() : type->CsvButton())->setChecked(true);
      w->NextButton()->click();
      // The page after the file type is passed with its defaults.
      w->NextButton()->click();
      auto* file = qobject_cast<CFileSelectionPage*>(w->CurrentPage());
      QVERIFY(file);
      file->SetFileNameText(path);
      w->NextButton()->click();
      if (!finish) return;
      // Waits until the export has run and the wizard shows the page with template id 180, then
      // passes it.
      QTRY_COMPARE_WITH_TIMEOUT(w->CurrentPage()->TemplateId(), 180, kDeviceTimeoutMs);
      w->NextButton()->click();
    }();
    if (!finish) return;
    // A wizard still open after the steps is rejected, so the modal loop always ends.
    if (w->isVisible()) w->reject();
  });
  return RunExportWizard(nullptr, store, dispatcher, prompts);
}

// The parts of a workbook that hold its content (the package's time stamps differ per run).
QStringList WorkbookContent(const QString& path) {
  const test::ZipFile zip(path.toStdString());
  QStringList parts;
  parts << QString::fromStdString(zip.Read("xl/workbook.xml")) << QString::fromStdString(zip.Read("xl/sharedStrings.xml"));
  // Sheets are read by number until one reads empty, taken as the first missing sheet.
  for (int i = 1;; ++i) {
    const std::string sheet = zip.Read("xl/worksheets/sheet" + std::to_string(i) + ".xml");
    if (sheet.empty()) break;
    parts << QString::fromStdString(sheet);
  }
  return parts;
}

}  // namespace

class ExportWizardSimTest : public QObject {
  Q_OBJECT
 private slots:
  void completeDemoDatabaseAsTheCommandLineWritesIt() {
    test::TempSettings settings;
    SimProcess sim({"--profile", "demo"});
    UseFixedPort(sim.portPath());
    CDatasetTree store;
    QVERIFY(ReadDevice(store));
    QVERIFY(store.HasDatasets());

    const QString csv = settings.Dir() + QStringLiteral("/wizard.csv");
    QCOMPARE(ExportAll(store, false, csv), int(QDialog::Accepted));
    const QString cliCsv = settings.Dir() + QStringLiteral("/cli.csv");
    QVERIFY(RunCli(sim.portPath(), "--csv", cliCsv));
    const QByteArray wizardBytes = ReadAll(csv);
    QVERIFY(wizardBytes.size() > 1000);
    // The wizard's CSV must match the command line's byte for byte.
    QVERIFY(wizardBytes == ReadAll(cliCsv));

    const QString xlsx = settings.Dir() + QStringLiteral("/wizard.xlsx");
    QCOMPARE(ExportAll(store, true, xlsx), int(QDialog::Accepted));
    const QString cliXlsx = settings.Dir() + QStringLiteral("/cli.xlsx");
    QVERIFY(RunCli(sim.portPath(), "--xlsx", cliXlsx));
    const QStringList content = WorkbookContent(xlsx);
    QVERIFY(content.size() > 3);
    // Workbooks are compared by content parts only, since their packages differ between runs.
    QCOMPARE(content, WorkbookContent(cliXlsx));
  }

  // Separate files: "Cancel" in the question for an existing second file ends the export and keeps
  // the first file as written.
  void cancelledExportKeepsTheFilesWrittenBefore() {
    test::TempSettings settings;
    SimProcess sim({"--profile", "demo"});
    UseFixedPort(sim.portPath());
    CDatasetTree store;
    QVERIFY(ReadDevice(store));
    ExportFormatParameters params = LoadExportFormat();
    // Saved so the wizard picks up the separate-files setting, which splits the export into
    // several files.
    params.multipleFiles = true;
    SaveExportFormat(params);
    const QString dir = settings.Dir();
    // The first file takes the given name part.csv and the second is numbered part1.csv; an
    // existing part1.csv raises the replace question at the second file.
    test::WriteFile(dir + QStringLiteral("/part1.csv"), "old");

    test::ModalWatcher watcher;
    QString asked;
    watcher.Expect("zep::gui::CReplaceFileDlg", [&](QWidget* d) {
      asked = static_cast<CReplaceFileDlg*>(d)->Text();
      test::ClickButtonId(d, id::kCancel);
    });
    // Passing no finish step leaves the wizard to the replace question; cancelling it rejects the
    // wizard.
    QCOMPARE(ExportAll(store, false, dir + QStringLiteral("/part.csv"), false), int(QDialog::Rejected));
    QVERIFY2(asked.contains(QStringLiteral("part1.csv")), qPrintable(asked));
    // The existing second file keeps its old content and no third file is written.
    QCOMPARE(ReadAll(dir + QStringLiteral("/part1.csv")), QByteArray("old"));
    QVERIFY(!QFile::exists(dir + QStringLiteral("/part2.csv")));

    QProcess zep;
    // The command line writes the same split export without confirming replacements; only its
    // first file is compared.
    zep.start(QStringLiteral(ZEP_CLI_PATH), {QStringLiteral("readout"), QStringLiteral("--port"), QString::fromStdString(sim.portPath()),
                                             QStringLiteral("--csv"), dir + QStringLiteral("/cli.csv"), QStringLiteral("--multiple-files")});
    QVERIFY(zep.waitForFinished(kDeviceTimeoutMs) && zep.exitCode() == 0);
    const QByteArray first = ReadAll(dir + QStringLiteral("/part.csv"));
    QVERIFY(!first.isEmpty());
    QVERIFY(first == ReadAll(dir + QStringLiteral("/cli.csv")));
  }
};

QTEST_MAIN(ExportWizardSimTest)
#include "ExportWizardSimTest.moc"
