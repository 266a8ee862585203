// "Measurement Report...": the dialog (cover remembered, keyboard order, names for screen readers),
// the PDF it writes, and the size of a million-point plot.
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "support/RecordText.h"
#include "GuiTestSupport.h"
#include "datalog/DatasetData.h"
#include "datalog/DatasetTree.h"
#include "gui/report/MeasurementReportDlg.h"
#include "gui/report/ReportPrint.h"
#include "gui/report/render/ReportPainter.h"
#include "report/MeasurementReport.h"

using namespace zep;
using namespace zep::gui;

namespace {

CSpecData* AddSpectrum(CDatasetTree& store, const std::string& comment, int points) {
  CDeviceNode* device = store.DeviceCount() ? store.DeviceAt(0) : store.AddDevice(std::make_unique<CDevice>("A-1"));
  CDatasetNode* node = device->AddDataset();
  auto header = std::make_unique<CDatasetHeader>();
  header->ParseInfo("1,SPEC,MAN,07.03.07,14:05:30," + comment, true);
  node->SetHeader(std::move(header));
  auto data = CreateDatasetData(dstype::kSpec);
  data->ParseRecord(test::RecordText("SPEC", 3, "0,OK,OK,100000,2,-40,-41"), comment, 3);
  auto* spec = dynamic_cast<CSpecData*>(data.get());
  spec->values.resize(static_cast<std::size_t>(points));
  for (int i = 0; i < points; ++i)
    spec->values[static_cast<std::size_t>(i)] = static_cast<float>(-60 + 15 * std::sin(i * 0.0007) + (i % 13) * 0.5);
  node->AddData(std::move(data));
  return spec;
}

QString Run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(30000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

QString AccessibleName(QWidget* w) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
  return a ? a->text(QAccessible::Name) : QString();
}

}  // namespace

class MeasurementReportDlgTest : public QObject {
  Q_OBJECT
 private slots:
  void coverIsRememberedAndEveryControlIsReachedByTab() {
    test::TempSettings settings;
    ReportCover stored;
    stored.company = "Acme";
    stored.address = "Street 1\nTown";
    QVERIFY(SaveReportCover(stored));
    MeasurementReportDlg dialog({2});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto* company = dialog.findChildren<QLineEdit*>().value(0);
    QCOMPARE(company->text(), QStringLiteral("Acme"));
    QCOMPARE(dialog.findChildren<QPlainTextEdit*>().value(0)->toPlainText(), QStringLiteral("Street 1\nTown"));
    // Tab visits every control once, in reading order, and each has a name for a screen reader.
    QList<QWidget*> visited;
    QWidget* w = QApplication::focusWidget();
    QCOMPARE(w, static_cast<QWidget*>(company));
    for (int i = 0; i < 30 && !visited.contains(w); ++i) {
      visited << w;
      QTest::keyClick(w, Qt::Key_Tab);
      w = QApplication::focusWidget();
    }
    QStringList names;
    // (a combo box tells its current item as its name; its own name is what its label says)
    for (QWidget* v : visited) names << (qobject_cast<QComboBox*>(v) ? v->accessibleName() : AccessibleName(v));
    // The two choices of datasets are one stop, as radio buttons are: the arrow keys move between them.
    const QStringList expected = {"Company", "Project", "Site", "Address", "Operator", "Remarks", "Logo",
                                  "Browse for a logo", "All", "Include plots", "Values", "Paper size", "Exposure standard",
                                  "Preview", "Print...", "Save as PDF...", "Cancel"};
    QCOMPARE(names, expected);
    auto* all = dialog.findChildren<QRadioButton*>().value(0);
    all->setFocus();
    QTest::keyClick(all, Qt::Key_Right);
    QCOMPARE(AccessibleName(QApplication::focusWidget()), QStringLiteral("Selected"));
    // Type a project, choose the selected dataset, no plots, all values, Letter; save as PDF.
    QTest::keyClicks(dialog.findChildren<QLineEdit*>().value(1), QStringLiteral("Tower 7"));
    dialog.findChildren<QRadioButton*>().value(1)->setChecked(true);
    dialog.findChild<QCheckBox*>()->setChecked(false);
    dialog.findChildren<QComboBox*>().value(0)->setCurrentIndex(1);
    dialog.findChildren<QComboBox*>().value(1)->setCurrentIndex(1);
    dialog.findChild<QPushButton*>(QStringLiteral("pdf"))->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(dialog.Output() == ReportOutput::Pdf);
    QVERIFY(dialog.Paper() == QPageSize::Letter);
    const MeasurementReportOptions o = dialog.Options();
    QCOMPARE(o.datasets, std::vector<std::size_t>{2});
    QVERIFY(!o.plots);
    QVERIFY(o.values == ReportValues::All);
    const ReportCover again = LoadReportCover();
    QCOMPARE(QString::fromStdString(again.project), QStringLiteral("Tower 7"));
    QCOMPARE(QString::fromStdString(again.company), QStringLiteral("Acme"));
  }

  void selectedIsOfferedOnlyWithASelection() {
    test::TempSettings settings;
    MeasurementReportDlg dialog({});
    QVERIFY(!dialog.findChildren<QRadioButton*>().value(1)->isEnabled());
    QVERIFY(dialog.Options().datasets.empty());
  }

  void savesThePdfTheUserNames() {
    test::TempSettings settings;
    QTemporaryDir dir;
    CDatasetTree store;
    AddSpectrum(store, "roof", 2000);
    AddSpectrum(store, "street", 500);
    const QString path = dir.filePath(QStringLiteral("job"));
    test::ModalWatcher watcher;
    watcher.Expect("zep::gui::MeasurementReportDlg", [](QWidget* w) {
      auto* company = w->findChildren<QLineEdit*>().value(0);
      company->setText(QStringLiteral("Acme Surveys"));
      w->findChild<QPushButton*>(QStringLiteral("pdf"))->click();
    });
    watcher.Expect("QFileDialog", [&dir](QWidget* w) {
      // The user types a name without ".pdf" in the folder.
      auto* name = w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      if (name) name->setText(dir.filePath(QStringLiteral("job")));
      QMetaObject::invokeMethod(w, "accept");
    });
    QVERIFY(MeasurementReport(nullptr, store, {"ZEP-3000", "A-0815", "V1.5.9", "01/01/2025"}, {1}));
    QCOMPARE(watcher.Seen(), 2);
    const QString pdf = path + QStringLiteral(".pdf");
    QVERIFY(QFileInfo::exists(pdf));
    const QString text = Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY2(text.contains(QStringLiteral("Acme Surveys")), qPrintable(text.left(500)));
    QVERIFY(text.contains(QStringLiteral("Dataset 1/1: SPEC roof")));
    QVERIFY(text.contains(QStringLiteral("Dataset 2/1: SPEC street")));
    QVERIFY(text.contains(QStringLiteral("Frequency [MHz]")));
  }

  // A million points are drawn as the lowest and highest value per column: the page stays small.
  void millionPointPlotStaysSmall() {
    test::TempSettings settings;
    QTemporaryDir dir;
    CDatasetTree store;
    AddSpectrum(store, "big", 1'000'000);
    MeasurementReportOptions options;
    options.values = ReportValues::None;
    const QString pdf = dir.filePath(QStringLiteral("big.pdf"));
    QVERIFY(WriteReportPdf(pdf, MeasurementReportTitle(), [&](ReportWriter& out) {
      WriteMeasurementReport(store, {"ZEP-3000", "A-0815", "V1.5.9", "01/01/2025"}, options, out);
    }));
    const qint64 size = QFileInfo(pdf).size();
    QVERIFY2(size < 200 * 1024, qPrintable(QString::number(size)));
    const QString images = Run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    QCOMPARE(images.count(QLatin1Char('\n')), 2);  // the two heading lines only
  }

  // The cover logo is scaled once to its box and drawn once; a file over 2 MB is left out with the
  // header logo's message.
  void coverLogoIsBoundedAndDrawnOnce() {
    test::TempSettings settings;
    QTemporaryDir dir;
    CDatasetTree store;
    AddSpectrum(store, "roof", 2000);
    AddSpectrum(store, "street", 2000);
    QImage picture(4000, 2000, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    const QString logo = dir.filePath(QStringLiteral("logo.png"));
    QVERIFY(picture.save(logo));
    QVERIFY(QFileInfo(logo).size() <= 2 * 1024 * 1024);
    MeasurementReportOptions options;
    options.cover.logo = logo.toStdString();
    std::string warning;
    QVERIFY(BoundCoverLogo(options.cover, warning));
    const QString pdf = dir.filePath(QStringLiteral("logo.pdf"));
    auto write = [&] {
      return WriteReportPdf(pdf, MeasurementReportTitle(), [&](ReportWriter& out) {
        WriteMeasurementReport(store, {"ZEP-3000", "A-0815", "V1.5.9", "01/01/2025"}, options, out);
      });
    };
    QVERIFY(write());
    QVERIFY(Run(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression(QStringLiteral("Pages: +[3-9]"))));
    const QStringList images =
        Run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(images.size(), 3);  // two heading lines, one picture
    // Its width in pixels: at most the 60 mm box at the writer's 600 dpi, not the file's 4000.
    const int width = images[2].simplified().split(QLatin1Char(' ')).at(3).toInt();
    QVERIFY2(width > 0 && width <= 1500, qPrintable(images[2]));

    // Past the limit: not read at all, the report is written without it.
    QFile big(logo);
    QVERIFY(big.open(QIODevice::Append));
    QVERIFY(big.write(QByteArray(2 * 1024 * 1024, '\0')) > 0);
    big.close();
    QVERIFY(!BoundCoverLogo(options.cover, warning));
    QVERIFY2(QString::fromStdString(warning).contains(QStringLiteral("larger than 2 MB")), warning.c_str());
    QVERIFY(options.cover.logo.empty());
    options.cover.logo = logo.toStdString();  // even when the caller did not ask
    QVERIFY(write());
    QCOMPARE(Run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).count(QLatin1Char('\n')), 2);
  }
};

QTEST_MAIN(MeasurementReportDlgTest)
#include "MeasurementReportDlgTest.moc"
