// Load From Device in the desktop program against the simulated meter: the "Select Datasets"
// dialog, rows appearing while the read-out runs, the pages of a spectrum and a UMTS table, and
// Stop Transmission in the middle of a read-out.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include "GuiTestSupport.h"
#include "support/SimProcess.h"
#include "app/AppMode.h"
#include "gui/app/CommandIds.h"
#include "gui/link/LinkCommands.h"
#include "gui/diagnostics/DiagnosticsCommands.h"
#include "gui/datalog/DatalogCommands.h"
#include "gui/app/MainFrame.h"
#include "app/Settings.h"
#include "gui/app/ZepToolsApp.h"
#include "gui/datalog/DatalogViews.h"
#include "gui/datalog/DatasetDlg.h"
#include "gui/datalog/DatasetListModel.h"
#include "gui/datalog/DatasetPage.h"
#include "gui/dataset_view/ExposurePage.h"
#include "gui/help/HelpKeys.h"
#include "gui/dataset_view/MainDlg.h"
#include "gui/dataset_view/PlotPage.h"
#include "link/CommParameters.h"
#include "gui/link/DeviceLink.h"
#include "link/Session.h"

using namespace zep;
using namespace zep::gui;

using test::UseFixedPort;

namespace {

// Every wait on the simulated meter uses this limit, which also has to cover the paced, slow
// read-out below.
constexpr int kDeviceActionTimeoutMs = 60000;
// The number of datasets the demo profile offers. Both the dialog's row count and the finished
// store must reach it.
constexpr int kDemoDatasets = 11;
// Button ids on the dialog page, passed to Page()->Button().
constexpr int kInvertButton = 1016;
constexpr int kSelectAllButton = 1014;

// Returns the display text of one cell.
QString Cell(const QAbstractItemModel* m, int row, int column) { return m->index(row, column).data().toString(); }

}  // namespace

class DatalogSimTest : public QObject {
  Q_OBJECT
 private slots:
  void loadChooseShowAndStop() {
    test::TempSettings settings;
    // The simulated meter runs as its own process. Its port is fixed in the settings before
    // InitInstance, so the program's link talks to that process.
    SimProcess sim({"--profile", "demo"});
    UseFixedPort(sim.portPath());
    test::StartInMode(kModeReadOutData);

    CZEPTOOLSApp app;
    QVERIFY(app.InitInstance({}));
    auto* doc = qobject_cast<CDatalogDoc*>(app.Template(2)->Document());
    QVERIFY(doc);
    auto* list = app.Frame()->findChild<CDatalogDatabaseView*>();
    auto* pages = app.Frame()->findChild<CDatalogDatasetView*>();
    QVERIFY(list && pages);
    Session& session = app.Link()->session();

    // The dialog: every row checked at first; OK only with something selected.
    int dialogRows = 0, dialogs = 0;
    bool okWithNothing = true, okWithAll = false;
    QString firstType;
    // Runs each time the document shows the selection dialog. The work is deferred with a zero
    // timer so it runs on a later event-loop pass, after the dialog is up and filled. With the
    // dialog as context, the call is dropped if the dialog is destroyed first.
    connect(doc, &CDatalogDoc::selectionDialogShown, this, [&](QWidget* w) {
      auto* dialog = static_cast<CDatasetDlg*>(w);
      ++dialogs;
      QTimer::singleShot(0, dialog, [&, dialog] {
        dialogRows = dialog->Page()->Model()->rowCount();
        firstType = Cell(dialog->Page()->Model(), 0, 2);
        // Inverting the all-checked start leaves nothing selected, so OK must be disabled. Select
        // All turns OK back on before it is clicked to start the read-out.
        dialog->Page()->Button(kInvertButton)->click();
        okWithNothing = dialog->OkButton()->isEnabled();
        dialog->Page()->Button(kSelectAllButton)->click();
        okWithAll = dialog->OkButton()->isEnabled();
        dialog->OkButton()->click();
      });
    });
    int rowsWhileBusy = 0;
    // Counts rows inserted while the model is busy. At least two such rows show that datasets
    // appear during the read-out, not only in a refill at its end.
    connect(list->Model(), &QAbstractItemModel::rowsInserted, this, [&] {
      if (list->Model()->Busy()) ++rowsWhileBusy;
    });

    QVERIFY(app.Frame()->ExecuteCommand(cmd::kLoadFromDevice));
    // Waits until all of these hold at once: one device with every demo dataset, no operation
    // running, and the link closed.
    QTRY_VERIFY_WITH_TIMEOUT(doc->Store()->DeviceCount() == 1 &&
                                 doc->Store()->DeviceAt(0)->DatasetCount() == kDemoDatasets &&
                                 !session.IsOperationRunning() && app.Link()->IsDisconnected(),
                             kDeviceActionTimeoutMs);
    QCOMPARE(dialogRows, kDemoDatasets);
    QCOMPARE(firstType, QStringLiteral("SPEC"));
    QVERIFY(!okWithNothing);
    QVERIFY(okWithAll);
    QVERIFY2(rowsWhileBusy >= 2, qPrintable(QString::number(rowsWhileBusy)));
    QCOMPARE(list->Model()->rowCount(), kDemoDatasets);
    QVERIFY(!list->Model()->Busy());

    // A spectrum: the values page lists its frequencies and values.
    list->Grid()->selectRow(0);
    // The values model is fetched after selectRow, because the selection fills the page.
    const QAbstractItemModel* values = pages->ValuesHost()->Page()->Grid()->model();
    QVERIFY(values->rowCount() > 6);
    QVERIFY(Cell(values, 5, 0).startsWith(QStringLiteral("Frequency [")));
    QCOMPARE(Cell(pages->GeneralHost()->Page()->Grid()->model(), 0, 1), QStringLiteral("SPEC"));

    test::Screenshot(*app.Frame(), QStringLiteral("datalog-window-demo"));

    // The Exposure tab: the dataset's own standard is not shipped; choosing one evaluates at once,
    // every cell has its text for a screen reader, and the plot draws that standard's limit.
    ExposurePage* exposure = pages->ExposureTab();
    QVERIFY(exposure);
    QVERIFY(exposure->Notes()->text().contains(QStringLiteral("ICNIRP GP")));
    QCOMPARE(exposure->Grid()->model()->rowCount(), 0);
    // The grid stays empty until a shipped standard is picked by its item data, and then it is
    // evaluated without further action.
    exposure->StandardBox()->setCurrentIndex(exposure->StandardBox()->findData(QStringLiteral("ICN98-GP")));
    const QAbstractItemModel* rows = exposure->Grid()->model();
    QVERIFY(rows->rowCount() >= 2);
    QCOMPARE(Cell(rows, rows->rowCount() - 1, 0), QStringLiteral("Total"));
    // The Total row's accessible text must equal its display text, so a screen reader hears what
    // is shown.
    QCOMPARE(rows->data(rows->index(rows->rowCount() - 1, 6), Qt::AccessibleTextRole).toString(),
             Cell(rows, rows->rowCount() - 1, 6));
    QVERIFY(exposure->Facts()->text().contains(QStringLiteral("Verdict: within the limit")));
    // F1 on the tab opens its own chapter.
    QCOMPARE(HelpChapterFor(exposure->Grid()), QStringLiteral("exposure"));
    // The limit series is only filled while the limit box is checked; unchecking it clears the
    // series again.
    QVERIFY(!pages->PlotTab()->Plot()->Series().limitY.empty());
    pages->Tabs()->setCurrentWidget(exposure);
    test::Screenshot(*app.Frame(), QStringLiteral("datalog-exposure-demo"));
    pages->Tabs()->setCurrentWidget(pages->PlotTab());
    test::Screenshot(*app.Frame(), QStringLiteral("datalog-plot-limit-demo"));
    pages->PlotTab()->LimitBox()->setChecked(false);
    QVERIFY(pages->PlotTab()->Plot()->Series().limitY.empty());
    pages->Tabs()->setCurrentIndex(0);

    // The extrapolated UMTS table.
    list->Grid()->selectRow(7);
    QCOMPARE(doc->Current().Dataset()->GetType(), 16);
    const QAbstractItemModel* umts = pages->ValuesHost()->Page()->Grid()->model();
    QVERIFY(umts->rowCount() >= 2);
    // In the UMTS table the Total row is second to last and Analog is last.
    QCOMPARE(Cell(umts, umts->rowCount() - 2, 0), QStringLiteral("Total"));
    QCOMPARE(Cell(umts, umts->rowCount() - 1, 0), QStringLiteral("Analog"));
    QVERIFY(pages->ValuesHost()->StripText(false, 0, 3).startsWith(QStringLiteral("Extr. Fact. ")));
    QVERIFY(pages->ValuesHost()->StripText(false, 3, 0) == QStringLiteral("Full Table"));

    // Again from a slow meter with big spectra, stopped while the three-part spectrum is read:
    // complete datasets stay, the partial one keeps the parts that arrived.
    sim.Stop();
    // The first simulator stops and a slow one starts on its own port. Pacing and 2000-point
    // spectra make the read-out slow enough for Stop Transmission to land in the middle.
    SimProcess slow({"--profile", "demo", "--baud-pacing", "--spectrum-points", "2000"});
    UseFixedPort(slow.portPath());
    test::ModalWatcher watcher;
    // Answers the one message box expected during this load with Yes; watcher.Seen() confirms it
    // appeared.
    watcher.Expect("zep::gui::CMessageDlg", [](QWidget* w) { test::ClickButtonId(w, id::kYes); });
    QVERIFY(app.Frame()->ExecuteCommand(cmd::kLoadFromDevice));
    // The store empties when the new selection is confirmed, then fills again.
    QTRY_VERIFY_WITH_TIMEOUT(dialogs == 2 && session.IsOperationRunning() && doc->Store()->DeviceCount() == 1 &&
                                 doc->Store()->DeviceAt(0)->DatasetCount() >= 2,
                             kDeviceActionTimeoutMs);
    QVERIFY(app.Frame()->ExecuteCommand(cmd::kStopTransmission));
    QTRY_VERIFY_WITH_TIMEOUT(app.Link()->IsDisconnected() && !session.IsOperationRunning(), kDeviceActionTimeoutMs);
    QCOMPARE(watcher.Seen(), 1);
    const CDeviceNode* device = doc->Store()->DeviceAt(0);
    QVERIFY2(device->DatasetCount() >= 2 && device->DatasetCount() < kDemoDatasets,
             qPrintable(QString::number(device->DatasetCount())));
    // A dataset cut short keeps a header sub-count equal to the parts it actually holds, so no
    // entry claims parts that never arrived.
    for (std::size_t i = 0; i < device->DatasetCount(); ++i) {
      const CDatasetNode* node = device->DatasetAt(i);
      QCOMPARE(static_cast<int>(node->DataCount()), node->Header()->SubCount());
    }
    // The list shows one collapsed row per stored dataset and has left the busy state after the
    // stop.
    QCOMPARE(list->Model()->rowCount(), static_cast<int>(device->DatasetCount()));
    QVERIFY(!list->Model()->Busy());

    // Starting the diagnostics leaves no dataset current.
    list->Grid()->selectRow(0);
    QVERIFY(!pages->Tabs()->isHidden());
    watcher.Expect("zep::gui::CDeviceDiagnosticsDlg",
                   [](QWidget* w) { test::ClickButtonText(w, QStringLiteral("Close")); });
    QVERIFY(app.Frame()->ExecuteCommand(cmd::kDeviceDiagnostics));
    // The current dataset is already cleared when ExecuteCommand returns. The wait below covers
    // the dialog being closed and the link dropping.
    QCOMPARE(doc->Current().GetState(), CurrentDataset::kEmpty);
    QVERIFY(pages->Tabs()->isHidden());
    QVERIFY(list->Grid()->selectionModel()->selectedRows().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(watcher.Seen() == 2 && app.Link()->IsDisconnected() && !QApplication::activeModalWidget(),
                             kDeviceActionTimeoutMs);

    // The frame is closed before ExitInstance.
    app.Frame()->close();
    app.ExitInstance();
  }
};

QTEST_MAIN(DatalogSimTest)
#include "DatalogSimTest.moc"
