// The measurement archive in the desktop program against the simulated meter: what Load From Device
// read is kept; after the document is emptied, Open From Archive with a filter finds it and loads it
// with the same values; a .zepdata file saved and opened again holds the same datasets.
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include "GuiTestSupport.h"
#include "support/SimProcess.h"
#include "app/AppMode.h"
#include "app/Settings.h"
#include "archive/MeasurementArchive.h"
#include "gui/app/CommandIds.h"
#include "gui/datalog/DatalogCommands.h"
#include "gui/app/MainFrame.h"
#include "gui/app/ZepToolsApp.h"
#include "gui/datalog/ArchiveCommands.h"
#include "gui/archive/ArchiveDlg.h"
#include "gui/archive/ArchiveListModel.h"
#include "gui/datalog/DatalogViews.h"
#include "gui/datalog/DatasetDlg.h"
#include "gui/datalog/DatasetListModel.h"
#include "gui/datalog/DatasetPage.h"
#include "gui/dataset_view/MainDlg.h"
#include "gui/link/DeviceLink.h"
#include "gui/widgets/MessageDlg.h"
#include "link/Session.h"
#include "support/TempDir.h"

using namespace zep;
using namespace zep::gui;

namespace {

// This is the upper bound for a whole device read-out, used by QTRY_VERIFY_WITH_TIMEOUT.
constexpr int kDeviceActionTimeoutMs = 60000;
// This is the dataset count of the simulator's demo profile. It is also the row count expected in
// the list and in the unfiltered archive dialog.
constexpr int kDemoDatasets = 11;

// Every dataset of the store as its data objects, to compare value by value.
std::vector<std::unique_ptr<CDatasetData>> Snapshot(const CDatasetTree& store) {
  // Datasets are visited device by device in store order, so two snapshots match only if their
  // order matches too. Clones keep the snapshot apart from the store, which is cleared later.
  std::vector<std::unique_ptr<CDatasetData>> out;
  for (std::size_t d = 0; d < store.DeviceCount(); ++d)
    for (std::size_t i = 0; i < store.DeviceAt(d)->DatasetCount(); ++i) {
      const CDatasetNode* node = store.DeviceAt(d)->DatasetAt(i);
      for (std::size_t k = 0; k < node->DataCount(); ++k) out.push_back(node->DataAt(k)->Clone());
    }
  return out;
}

bool SameData(const std::vector<std::unique_ptr<CDatasetData>>& a, const std::vector<std::unique_ptr<CDatasetData>>& b) {
  // Lengths must match, and then item i of a is compared with item i of b through Equals, so a
  // reordering fails.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!a[i]->Equals(*b[i])) return false;
  return true;
}

// The texts of the values page of list row `row`.
QStringList ValuesPage(CDatalogDatabaseView* list, CDatalogDatasetView* pages, int row) {
  // Selecting the list row makes the dataset view show that dataset. Its values grid is then read
  // row by row, column by column, into one flat list.
  list->Grid()->selectRow(row);
  const QAbstractItemModel* m = pages->ValuesHost()->Page()->Grid()->model();
  QStringList out;
  for (int r = 0; r < m->rowCount(); ++r)
    for (int c = 0; c < m->columnCount(); ++c) out << m->index(r, c).data().toString();
  return out;
}

}  // namespace

class ArchiveSimTest : public QObject {
  Q_OBJECT
 private slots:
  void readOutThenOpenFromArchiveAndFromAFile() {
    test::TempSettings settings;
    SimProcess sim({"--profile", "demo"});
    // The link is pointed at the simulator's port before the app starts.
    test::UseFixedPort(sim.portPath());
    test::StartInMode(kModeReadOutData);

    CZEPTOOLSApp app;
    QVERIFY(app.InitInstance({}));
    auto* doc = qobject_cast<CDatalogDoc*>(app.Template(2)->Document());
    QVERIFY(doc);
    auto* list = app.Frame()->findChild<CDatalogDatabaseView*>();
    auto* pages = app.Frame()->findChild<CDatalogDatasetView*>();
    QVERIFY(list && pages);
    Session& session = app.Link()->session();

    connect(doc, &CDatalogDoc::selectionDialogShown, this, [](QWidget* w) {
      auto* dialog = static_cast<CDatasetDlg*>(w);
      // The selection dialog is answered from a zero-delay timer so the click runs once the
      // dialog's own loop is going. OK with its default choice must load all 11 datasets for the
      // wait below to end.
      QTimer::singleShot(0, dialog, [dialog] { dialog->OkButton()->click(); });
    });
    QVERIFY(app.Frame()->ExecuteCommand(cmd::kLoadFromDevice));
    // Done means one device with every demo dataset, no operation running and the link
    // disconnected again. Later steps then don't overlap the read-out.
    QTRY_VERIFY_WITH_TIMEOUT(doc->Store()->DeviceCount() == 1 &&
                                 doc->Store()->DeviceAt(0)->DatasetCount() == kDemoDatasets &&
                                 !session.IsOperationRunning() && app.Link()->IsDisconnected(),
                             kDeviceActionTimeoutMs);
    const auto read = Snapshot(*doc->Store());
    const QStringList firstPage = ValuesPage(list, pages, 0);
    const QStringList umtsPage = ValuesPage(list, pages, 7);
    // More than 6 texts shows the page was actually filled.
    QVERIFY(firstPage.size() > 6);
    QVERIFY(app.Frame()->windowTitle().contains(QStringLiteral("A-0815")));

    // The document emptied, as after closing it.
    doc->ClearCurrent(true);
    QVERIFY(doc->OnNewDocument());
    doc->Broadcast(UpdateHint::DatasetAdded, nullptr);
    QCOMPARE(list->Model()->rowCount(), 0);

    // Open From Archive: the filter narrows the list; all of them chosen and loaded.
    int rowsRoof = -1, rowsValOn14th = -1, rowsAll = -1;
    connect(doc, &CDatalogDoc::archiveDialogShown, this, [&](QWidget* w) {
      auto* dialog = static_cast<CArchiveDlg*>(w);
      QTimer::singleShot(0, dialog, [&, dialog] {
        dialog->Filter()->setText(QStringLiteral("roof"));
        // Refresh applies the filter text, and the count is read straight after it.
        dialog->Refresh();
        rowsRoof = dialog->Model()->rowCount();
        dialog->Filter()->setText(QStringLiteral("VAL 2025-05-14"));
        dialog->Refresh();
        rowsValOn14th = dialog->Model()->rowCount();
        dialog->Filter()->setText(QString());
        dialog->Refresh();
        rowsAll = dialog->Model()->rowCount();
        // Nothing is selected yet, so OK stays disabled until Select All.
        QVERIFY(!dialog->OkButton()->isEnabled());
        dialog->SelectAllButton()->click();
        QVERIFY(dialog->OkButton()->isEnabled());
        // Screenshots are taken only when ZEP_SCREENSHOT_DIR is set. The filter and selection are
        // then reset so the load still takes every dataset.
        if (const QByteArray dir = qgetenv("ZEP_SCREENSHOT_DIR"); !dir.isEmpty()) {
          dialog->Filter()->setText(QStringLiteral("VAL"));
          dialog->Refresh();
          dialog->SelectAllButton()->click();
          dialog->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/open-from-archive.png"));
          dialog->Filter()->setText(QString());
          dialog->Refresh();
          dialog->SelectAllButton()->click();
        }
        dialog->OkButton()->click();
      });
    });
    QVERIFY(app.Frame()->ExecuteCommand(cmd::kOpenFromArchive));
    // The first filter leaves 1 row, the second leaves 3, and an empty filter shows all 11.
    QCOMPARE(rowsRoof, 1);
    QCOMPARE(rowsValOn14th, 3);
    QCOMPARE(rowsAll, kDemoDatasets);
    QCOMPARE(list->Model()->rowCount(), kDemoDatasets);
    // The archived data must equal the read-out value by value and in the same order.
    QVERIFY(SameData(Snapshot(*doc->Store()), read));
    QCOMPARE(ValuesPage(list, pages, 0), firstPage);
    QCOMPARE(ValuesPage(list, pages, 7), umtsPage);
    QVERIFY(app.Frame()->windowTitle().contains(QStringLiteral("archive")));
    if (const QByteArray shots = qgetenv("ZEP_SCREENSHOT_DIR"); !shots.isEmpty())
      app.Frame()->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/datalog-from-archive.png"));

    // A .zepdata file of what is shown, opened again as the command line opens a file.
    test::TempDir dir("zepdata");
    const QString file = QString::fromStdString(dir.File("sent.zepdata"));
    // The document is emptied after saving, so the reopen below can only get its data from the
    // file.
    QVERIFY(SaveDatasetsAs(*doc, file));
    doc->ClearCurrent(true);
    QVERIFY(doc->OnNewDocument());
    QCOMPARE(doc->Store()->DeviceCount(), 0u);
    // Opening the file reuses the same datalog document rather than creating another.
    QCOMPARE(app.OpenDocumentFile(file), doc);
    QCOMPARE(list->Model()->rowCount(), kDemoDatasets);
    QVERIFY(SameData(Snapshot(*doc->Store()), read));
    QCOMPARE(ValuesPage(list, pages, 7), umtsPage);
    QVERIFY(app.Frame()->windowTitle().contains(QStringLiteral("sent.zepdata")));

    // The file kept in another, empty archive, off the window's thread: the same datasets come back.
    const std::string other = dir.File("other.sqlite3");
    // A fresh path in the temp folder becomes the archive setting. SetArchiveLocation then
    // switches the app to the location that ResolveArchiveLocation reads back.
    QVERIFY(WriteSettingText("Archive", "Archive File", other));
    app.SetArchiveLocation(ResolveArchiveLocation());
    QString said;
    test::ModalWatcher watcher;
    watcher.Expect("zep::gui::CMessageDlg", [&said](QWidget* w) {
      said = static_cast<CMessageDlg*>(w)->Text();
      static_cast<QDialog*>(w)->accept();
    });
    // ImportDatasetsFile returns while the import still runs, so the test waits for it to end and
    // for its single message.
    ImportDatasetsFile(*doc, file);
    QVERIFY(ImportRunning());
    QTRY_VERIFY_WITH_TIMEOUT(!ImportRunning() && watcher.Seen() == 1, 30000);
    // The message counts the kept datasets and quotes the full file path.
    QCOMPARE(said, QStringLiteral("%1 datasets of \"%2\" are kept in the archive.").arg(kDemoDatasets).arg(file));
    MeasurementArchive imported;
    // The archive is opened for reading to show the import landed in the other archive.
    QVERIFY(imported.Open(other, MeasurementArchive::Access::Read));
    QCOMPARE(imported.AllIds()->size(), static_cast<std::size_t>(kDemoDatasets));

    app.Frame()->close();
    app.ExitInstance();
  }

  // Measurement Report after Open From Archive: the loaded datasets, under the meter that sent them,
  // not the meter connected last.
  void measurementReportOfArchivedDatasets() {
    // Two meters are read out one after the other. The archive then holds datasets of A-0815 and
    // B-0002, and the session last knew B-0002.
    test::TempSettings settings;
    test::StartInMode(kModeReadOutData);
    CZEPTOOLSApp app;
    QVERIFY(app.InitInstance({}));
    auto* doc = qobject_cast<CDatalogDoc*>(app.Template(2)->Document());
    QVERIFY(doc);
    Session& session = app.Link()->session();
    connect(doc, &CDatalogDoc::selectionDialogShown, this, [](QWidget* w) {
      auto* dialog = static_cast<CDatasetDlg*>(w);
      QTimer::singleShot(0, dialog, [dialog] { dialog->OkButton()->click(); });
    });
    // Each call starts its own simulator with the given arguments, empties the document, reads out
    // and checks which serial number the session reports.
    auto readOut = [&](const std::vector<std::string>& simArgs, const std::string& serial, std::size_t count) {
      SimProcess sim(simArgs);
      test::UseFixedPort(sim.portPath());
      doc->ClearCurrent(true);
      QVERIFY(doc->OnNewDocument());
      doc->Broadcast(UpdateHint::DatasetAdded, nullptr);
      QVERIFY(app.Frame()->ExecuteCommand(cmd::kLoadFromDevice));
      QTRY_VERIFY_WITH_TIMEOUT(doc->Store()->DeviceCount() == 1 &&
                                   doc->Store()->DeviceAt(0)->DatasetCount() == count &&
                                   !session.IsOperationRunning() && app.Link()->IsDisconnected(),
                               kDeviceActionTimeoutMs);
      QCOMPARE(session.deviceInfo().serialNumber, serial);
    };
    readOut({"--profile", "demo"}, "A-0815", kDemoDatasets);
    readOut({"--serial", "B-0002", "--dataset-count", "1"}, "B-0002", 1);

    doc->ClearCurrent(true);
    QVERIFY(doc->OnNewDocument());
    doc->Broadcast(UpdateHint::DatasetAdded, nullptr);
    connect(doc, &CDatalogDoc::archiveDialogShown, this, [](QWidget* w) {
      auto* dialog = static_cast<CArchiveDlg*>(w);
      QTimer::singleShot(0, dialog, [dialog] {
        // The serial filter keeps only the first meter's datasets, all 11 of them.
        dialog->Filter()->setText(QStringLiteral("serial:A-0815"));
        dialog->Refresh();
        dialog->SelectAllButton()->click();
        dialog->OkButton()->click();
      });
    });
    QVERIFY(app.Frame()->ExecuteCommand(cmd::kOpenFromArchive));
    QCOMPARE(doc->Store()->DeviceAt(0)->DatasetCount(), std::size_t(kDemoDatasets));

    test::TempDir dir("report");
    const QString pdf = QString::fromStdString(dir.File("archived.pdf"));
    test::ModalWatcher watcher;
    watcher.Expect("zep::gui::MeasurementReportDlg", [](QWidget* w) {
      if (const QByteArray shots = qgetenv("ZEP_SCREENSHOT_DIR"); !shots.isEmpty())
        w->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/measurement-report-from-archive.png"));
      // The dialog's "pdf" button leads to the file dialog answered next.
      w->findChild<QPushButton*>(QStringLiteral("pdf"))->click();
    });
    watcher.Expect("QFileDialog", [&pdf](QWidget* w) {
      // The name is typed into the file dialog's edit when it has one, and the dialog is then
      // accepted through invokeMethod.
      if (auto* name = w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name->setText(pdf);
      QMetaObject::invokeMethod(w, "accept");
    });
    QVERIFY(app.Frame()->ExecuteCommand(cmd::kMeasurementReport));
    // Exactly the report dialog and the file dialog appeared.
    QCOMPARE(watcher.Seen(), 2);
    QProcess text;
    // pdftotext with -layout writes the PDF's text to standard output so the words can be
    // searched.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(30000));
    const QString report = QString::fromUtf8(text.readAllStandardOutput());
    for (const char* expected : {"ZEP-3000", "A-0815", "Roof site A", "Night watch", "Repeat 3"})
      QVERIFY2(report.contains(QLatin1String(expected)), expected);
    // The report must not name the meter connected last.
    QVERIFY(!report.contains(QStringLiteral("B-0002")));

    app.Frame()->close();
    app.ExitInstance();
  }
};

QTEST_MAIN(ArchiveSimTest)
#include "ArchiveSimTest.moc"
