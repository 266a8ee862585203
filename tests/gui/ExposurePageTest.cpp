// The Exposure tab's corrections: the extrapolation factor typed into a service's row, the
// uncertainty and the calibration interval as settings, and the standards of open documents.
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSpinBox>
#include <QTableView>
#include <QtTest>

#include "DatasetFixture.h"
#include "GuiTestSupport.h"
#include "dataset_view/CurrentDataset.h"
#include "exposure/ExposureSettings.h"
#include "exposure/StandardLibrary.h"
#include "gui/dataset_view/ExposurePage.h"

using namespace zep;
using namespace zep::gui;

namespace {

// FM 10 V/m (limit 28 V/m: 12.755 %) and GSM 20 V/m at 935-960 MHz (limit 27.5 * sqrt(935 / 400) = 42.044 V/m:
// 22.628 %).
const std::string kServices = "3,OK,OK,22.4,OK,0.1,OK,2,10,OK,FM,87500000,108000000,20,OK,GSM,935000000,960000000";
constexpr int kExposureColumn = 6;
constexpr int kFactorColumn = 8;

QString Cell(const QAbstractItemModel* m, int row, int column) { return m->index(row, column).data().toString(); }

}  // namespace

class ExposurePageTest : public QObject {
  Q_OBJECT
 private slots:
  void correctionsChangeTheFiguresAndTheSettings() {
    test::TempSettings settings;
    CDatasetTree store;
    CDatasetNode* node = test::AddDataset(store, {"TAB", kServices, {{379, "V/m"}}});
    QVERIFY(node);
    CurrentDataset current;
    current.Select(node->DataAt(0)->Clone(), node, 0);
    // An open document's standard comes before the shipped ones.
    StandardSet open;
    open.standards.push_back({{"SITE", "Site Limit", {{1e5, 10, 0}}, {}}, "site.zel", {}});
    SetOpenDocumentStandards([open] { return open; });
    ExposurePage page(current);
    page.Update(UpdateHint::CurrentDatasetChanged);
    SetOpenDocumentStandards({});
    QCOMPARE(page.StandardBox()->itemData(1).toString(), QStringLiteral("SITE"));
    page.StandardBox()->setCurrentIndex(page.StandardBox()->findData(QStringLiteral("ICN98-GP")));
    const QAbstractItemModel* rows = page.Grid()->model();
    QCOMPARE(rows->rowCount(), 4);  // FM, GSM, Others, Total
    QCOMPARE(rows->headerData(kFactorColumn, Qt::Horizontal).toString(), QStringLiteral("Extrapolation [dB]"));
    QCOMPARE(Cell(rows, 1, kExposureColumn), QStringLiteral("22.628"));
    QCOMPARE(Cell(rows, 3, kExposureColumn), QStringLiteral("35.383"));
    QVERIFY(!(rows->flags(rows->index(3, kFactorColumn)) & Qt::ItemIsEditable));
    QVERIFY(page.Facts()->text().contains(QStringLiteral("Verdict: within the limit")));

    // +3 dB typed into GSM's row doubles its quotient (10^0.3); the name says so.
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.Grid()->setFocus();
    page.Grid()->setCurrentIndex(rows->index(1, kFactorColumn));
    QTest::keyClicks(page.Grid(), QStringLiteral("3"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(Cell(page.Grid()->model(), 1, kExposureColumn), QStringLiteral("45.148"));
    rows = page.Grid()->model();
    QCOMPARE(Cell(rows, 1, 0), QStringLiteral("GSM (+3.0 dB)"));
    QCOMPARE(Cell(rows, 1, kFactorColumn), QStringLiteral("3.0"));
    QCOMPARE(Cell(rows, 3, kExposureColumn), QStringLiteral("57.904"));
    QCOMPARE(SessionExtrapolationDb().at("GSM"), 3.0);

    // An uncertainty of 3 dB: 0.579 * 2 > 1 > 0.579 / 2, so no verdict can be given.
    page.UncertaintyBox()->setValue(3);
    QVERIFY(page.Facts()->text().contains(QStringLiteral("Verdict: inconclusive")));
    QVERIFY(page.Notes()->text().contains(QStringLiteral("Expanded measurement uncertainty (k = 2): 3.0 dB.")));
    QCOMPARE(MeasurementUncertaintyDb(), 3.0);
    page.CalibrationBox()->setValue(6);
    QCOMPARE(CalibrationIntervalMonths(), 6);
    QCOMPARE(ExposureOptionsFromSettings().extrapolationDb.at("GSM"), 3.0);
    // Both boxes have their label's name for a screen reader.
    QCOMPARE(page.UncertaintyBox()->accessibleName(), QStringLiteral("Measurement Uncertainty [dB]"));
    QCOMPARE(page.CalibrationBox()->accessibleName(), QStringLiteral("Calibration Interval [months]"));
    test::Screenshot(page, QStringLiteral("exposure-corrections"));
    SetSessionExtrapolationDb("GSM", 0);
    QVERIFY(SessionExtrapolationDb().empty());
  }
};

QTEST_MAIN(ExposurePageTest)
#include "ExposurePageTest.moc"
