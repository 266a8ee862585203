// Dialogs that open another window stay open beneath it: Measurement Report under its preview,
// Configuration History under Compare. Every wait has a limit; a dialog left open is closed.
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>
#include <QLineEdit>

#include "ConfigEditorSupport.h"
#include "support/RecordText.h"
#include "archive/ConfigHistory.h"
#include "datalog/DatasetData.h"
#include "datalog/DatasetTree.h"
#include "gui/config_editor/ConfigHistoryDlg.h"
#include "gui/config_editor/SendDiffDlg.h"
#include "gui/report/MeasurementReportDlg.h"

using namespace zep;
using namespace zep::gui;

namespace {

// One device with one two-point spectrum dataset; the parse results are not checked.
void AddSpectrum(CDatasetTree& store) {
  CDatasetNode* node = store.AddDevice(std::make_unique<CDevice>("A-1"))->AddDataset();
  auto header = std::make_unique<CDatasetHeader>();
  header->ParseInfo("1,SPEC,MAN,07.03.07,14:05:30,roof", true);
  node->SetHeader(std::move(header));
  auto data = CreateDatasetData(dstype::kSpec);
  data->ParseRecord(test::RecordText("SPEC", 3, "0,OK,OK,100000,2,-40,-41"), "roof", 3);
  node->AddData(std::move(data));
}

// Answers true once the active modal dialog is a `Dialog` and visible.
template <class Dialog>
bool OnTop() {
  // qobject_cast gives null for no modal widget or another class, so this answers false then.
  auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
  return d && d->isVisible();
}

}  // namespace

class DialogsStayTest : public QObject {
  Q_OBJECT
 private slots:
  // Closing the preview leaves the dialog open with what was typed: the user may print or save next.
  void reportDialogStaysUnderItsPreview() {
    test::TempSettings settings;
    CDatasetTree store;
    AddSpectrum(store);
    // Bounds every modal wait below; Expired tells whether the limit was reached.
    test::ModalDeadline deadline;
    test::ModalWatcher watcher;
    bool underPreview = false, backOnTop = false;
    QString companyAfter;
    // Types into the first line edit before opening the preview, so the text can be checked after
    // the preview closes.
    watcher.Expect("zep::gui::MeasurementReportDlg", [](QWidget* w) {
      w->findChildren<QLineEdit*>().value(0)->setText(QStringLiteral("Acme Surveys"));
      w->findChild<QPushButton*>(QStringLiteral("preview"))->click();
    });
    // Checks the report dialog is the preview's parent and still visible, closes the preview, then
    // waits for the report to be active again before reading its text and closing it.
    watcher.Expect("QPrintPreviewDialog", [&](QWidget* w) {
      QWidget* report = w->parentWidget();
      underPreview = report && report->inherits("zep::gui::MeasurementReportDlg") && report->isVisible();
      static_cast<QDialog*>(w)->reject();
      test::PollUntil(OnTop<MeasurementReportDlg>, [&](bool ok) {
        backOnTop = ok;
        if (auto* d = qobject_cast<MeasurementReportDlg*>(QApplication::activeModalWidget())) {
          companyAfter = d->findChildren<QLineEdit*>().value(0)->text();
          d->reject();
        }
      });
    });
    // The report dialog ends rejected, so the call answers false.
    QVERIFY(!MeasurementReport(nullptr, store, {"ZEP-3000", "A-0815", "V1.5.9", "01/01/2025"}, {}));
    QVERIFY(!deadline.Expired());
    // Exactly these two dialogs, in this order: no further window opened and no dialog was seen
    // twice.
    QCOMPARE(watcher.SeenClasses(), QStringList({QStringLiteral("zep::gui::MeasurementReportDlg"),
                                                 QStringLiteral("QPrintPreviewDialog")}));
    QVERIFY(underPreview);
    QVERIFY(backOnTop);
    QCOMPARE(companyAfter, QStringLiteral("Acme Surveys"));
  }

  // Compare shows the changes over the history; closing them leaves the history open for more.
  void historyStaysUnderCompare() {
    test::TempSettings settings;
    CConfigDoc first, second;
    first.AppendItem(TableKind::Antennas, test::Antenna("Loop", "LP"));
    second.AppendItem(TableKind::Antennas, test::Antenna("Horn", "HN"));
    std::string message;
    // Two different configurations kept for the same serial number, one read and one sent, give
    // the history two entries to compare.
    QVERIFY(KeepConfigurationInHistory(ResolveArchiveLocation(), first, "A-0815", ConfigDirection::Read, message) > 0);
    QVERIFY(KeepConfigurationInHistory(ResolveArchiveLocation(), second, "A-0815", ConfigDirection::Sent, message) > 0);

    test::ConfigWindow w;
    QVERIFY(w.Started());
    test::ModalDeadline deadline;
    test::ModalWatcher watcher;
    bool overHistory = false, backOnTop = false;
    int changes = 0;
    watcher.Expect("zep::gui::CConfigHistoryDlg", [](QWidget* d) {
      auto* history = static_cast<CConfigHistoryDlg*>(d);
      // Both entries are selected so Compare has two configurations to set side by side.
      history->List()->selectAll();
      history->CompareButton()->click();
    });
    watcher.Expect("zep::gui::CSendDiffDlg", [&](QWidget* d) {
      auto* diff = static_cast<CSendDiffDlg*>(d);
      overHistory = diff->parentWidget() && diff->parentWidget()->inherits("zep::gui::CConfigHistoryDlg") &&
                    diff->parentWidget()->isVisible();
      changes = diff->Changes()->topLevelItemCount();
      // Cancel closes the comparison; the history must then be the active modal dialog again, and
      // is closed by the poll's callback.
      diff->CancelButton()->click();
      test::PollUntil(OnTop<CConfigHistoryDlg>, [&](bool ok) {
        backOnTop = ok;
        if (auto* history = qobject_cast<CConfigHistoryDlg*>(QApplication::activeModalWidget())) history->reject();
      });
    });
    QVERIFY(w.Frame().ExecuteCommand(cmd::kConfigHistory));
    // Ten seconds for both dialogs to be closed; the deadline check below tells a timeout from a
    // normal end.
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 10000);
    QVERIFY(!deadline.Expired());
    QCOMPARE(watcher.SeenClasses(), QStringList({QStringLiteral("zep::gui::CConfigHistoryDlg"),
                                                 QStringLiteral("zep::gui::CSendDiffDlg")}));
    QVERIFY(overHistory);
    QVERIFY(changes > 0);
    QVERIFY(backOnTop);
  }
};

QTEST_MAIN(DialogsStayTest)
#include "DialogsStayTest.moc"
