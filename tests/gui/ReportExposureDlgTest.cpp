// The Measurement Report dialog's exposure choice: none by default, the open documents' standards
// before the shipped ones, and the choice handed to the report with the Exposure tab's settings.
#include <QComboBox>
#include <QtTest>

#include "GuiTestSupport.h"
#include "exposure/ExposureSettings.h"
#include "exposure/StandardLibrary.h"
#include "gui/report/MeasurementReportDlg.h"

using namespace zep;
using namespace zep::gui;

class ReportExposureDlgTest : public QObject {
  Q_OBJECT
 private slots:
  void standardChoice() {
    test::TempSettings settings;
    QVERIFY(SetMeasurementUncertaintyDb(1.5));
    StandardSet open;
    open.standards.push_back({{"SITE", "Site Limit", {{1e5, 10, 0}}, {}}, "site.zel", {}});
    SetOpenDocumentStandards([open] { return open; });
    MeasurementReportDlg dialog({});
    SetOpenDocumentStandards({});
    auto* box = dialog.findChild<QComboBox*>(QStringLiteral("standard"));
    QVERIFY(box);
    QCOMPARE(box->accessibleName(), QStringLiteral("Exposure standard"));
    QCOMPARE(box->currentText(), QStringLiteral("None"));
    QVERIFY(!dialog.Options().exposure.enabled);
    // Its own standard per dataset: enabled, no name.
    box->setCurrentIndex(1);
    QVERIFY(dialog.Options().exposure.enabled);
    QCOMPARE(dialog.Options().exposure.standard, std::string());
    QCOMPARE(box->itemData(2).toString(), QStringLiteral("SITE"));
    box->setCurrentIndex(box->findData(QStringLiteral("ICN20-GP")));
    const MeasurementReportOptions o = dialog.Options();
    QVERIFY(o.exposure.enabled);
    QCOMPARE(o.exposure.standard, std::string("ICN20-GP"));
    QCOMPARE(o.exposure.options.uncertaintyDb, 1.5);
    QVERIFY(o.exposure.offered.FindStandard("SITE"));
    QVERIFY(o.exposure.offered.FindStandard("ICN20-GP"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    test::Screenshot(dialog, QStringLiteral("measurement-report-exposure"));
  }
};

QTEST_MAIN(ReportExposureDlgTest)
#include "ReportExposureDlgTest.moc"
