// Print, preview and PDF of the reports: the document choice, the preview window, page ranges.
#include <QAccessible>
#include <QBuffer>
#include <QFontMetricsF>
#include <QPdfWriter>
#include <QCheckBox>
#include <QDir>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include "GuiTestSupport.h"
#include "app/Prompts.h"
#include "config/CableItem.h"
#include "config/ConfigDoc.h"
#include "datalog/DatasetTree.h"
#include "gui/report/ConfFileTypeSelectionRadioDlg.h"
#include "gui/report/ReportPrint.h"
#include "gui/report/render/QtReportMetrics.h"
#include "gui/report/render/ReportPainter.h"

using namespace zep;
using namespace zep::gui;

namespace {

// Adds one device "A-1" with count datasets under it. Each header is parsed from a comma line
// whose last field "row N" counts from 1, so every dataset reads differently.
void AddDatasets(CDatasetTree& store, int count) {
  CDeviceNode* device = store.AddDevice(std::make_unique<CDevice>("A-1"));
  for (int i = 0; i < count; ++i) {
    auto header = std::make_unique<CDatasetHeader>();
    header->ParseInfo("1,VAL,MAN,07.03.07,14:05:30,row " + std::to_string(i + 1), true);
    device->AddDataset()->SetHeader(std::move(header));
  }
}

// Returns the whole file, or an empty array when the file can't be opened, so a missing file never
// equals expected content.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs pdftotext with -layout and "-" as output, so the page text arrives on stdout. If the tool
// doesn't finish within 20 s, the result is empty and the caller's contains() checks fail.
QString PdfText(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
  if (!p.waitForFinished(20000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Returns the name a screen reader gets through the accessibility interface, or empty when the
// widget has no interface.
QString AccessibleName(QWidget* w) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
  return a ? a->text(QAccessible::Name) : QString();
}

}  // namespace

class ReportPrintTest : public QObject {
  Q_OBJECT
 private slots:
  // Built both ways, the dialog presets Library exactly when libraryActive is true, and its radios
  // are named Configuration, then Library.
  void documentChoiceIsPresetAndCancelPrintsNothing() {
    for (bool libraryActive : {false, true}) {
      CConfFileTypeSelectionRadioDlg dialog(libraryActive);
      QCOMPARE(dialog.windowTitle(), QStringLiteral("Document Selection"));
      QCOMPARE(dialog.LibraryChosen(), libraryActive);
      QStringList names;
      for (auto* radio : dialog.findChildren<QRadioButton*>()) names << AccessibleName(radio);
      QCOMPARE(names, (QStringList{QStringLiteral("Configuration"), QStringLiteral("Library")}));
      if (libraryActive) dialog.grab().save(QDir::current().filePath(QStringLiteral("report-document-selection.png")));
    }
    CConfigDoc config;
    CLibraryDoc library;
    test::ModalWatcher watcher;
    // Rejecting the document choice makes PrintConfiguration return false; Seen() counts exactly
    // that one modal.
    watcher.Expect("zep::gui::CConfFileTypeSelectionRadioDlg", [](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    QVERIFY(!PrintConfiguration(nullptr, config, library, false, ReportOutput::Preview));
    QCOMPARE(watcher.Seen(), 1);
  }

  // The preview shows the chosen document; its print button asks nothing more (no second choice).
  void previewShowsTheChosenDocument() {
    CConfigDoc config;
    CLibraryDoc library;
    // Thirty cables make the library report run to several pages; the preview check below expects
    // at least three.
    for (int i = 0; i < 30; ++i) {
      auto cable = std::make_unique<CCableItem>();
      cable->LongName().SetValue("Library cable " + std::to_string(i + 1));
      cable->SetPoints({{1e6, 1.0}, {2e6, 2.0}});
      library.AppendItem(TableKind::Cables, std::move(cable));
    }
    test::ModalWatcher watcher;
    int pages = 0;
    watcher.Expect("zep::gui::CConfFileTypeSelectionRadioDlg", [](QWidget* w) {
      // The second radio is Library, so the preview shows the thirty cables instead of the empty
      // configuration.
      w->findChildren<QRadioButton*>().at(1)->setChecked(true);
      static_cast<QDialog*>(w)->accept();
    });
    watcher.Expect("QPrintPreviewDialog", [&pages](QWidget* w) {
      auto* view = w->findChild<QPrintPreviewWidget*>();
      QVERIFY(view);
      // The preview lays out its pages after it appears, so QTRY_VERIFY polls until a page exists
      // before the count is read.
      QTRY_VERIFY(view->pageCount() > 0);
      pages = view->pageCount();
      w->resize(900, 700);
      w->grab().save(QDir::current().filePath(QStringLiteral("report-preview.png")));
      static_cast<QDialog*>(w)->reject();
    });
    QVERIFY(PrintConfiguration(nullptr, config, library, false, ReportOutput::Preview));
    // Exactly these two modals appear, in this order: the preview's print step raises no second
    // document choice.
    QCOMPARE(watcher.SeenClasses(),
             (QStringList{QStringLiteral("zep::gui::CConfFileTypeSelectionRadioDlg"), QStringLiteral("QPrintPreviewDialog")}));
    QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
  }

  // The details check box of the preview lays the report out again with a page per dataset.
  void previewDetailsCheckBoxAddsPages() {
    // Three datasets: the summary alone fills one page, and with details each dataset adds a page,
    // so 1 + 3 = 4.
    CDatasetTree store;
    AddDatasets(store, 3);
    test::ModalWatcher watcher;
    int before = 0, after = 0;
    QString name;
    watcher.Expect("QPrintPreviewDialog", [&](QWidget* w) {
      auto* view = w->findChild<QPrintPreviewWidget*>();
      auto* box = w->findChild<QCheckBox*>();
      QVERIFY(view && box);
      name = AccessibleName(box);
      QTRY_VERIFY(view->pageCount() > 0);
      before = view->pageCount();
      box->setChecked(true);
      // Checking the box starts a new layout; the count is polled until it changes instead of
      // being read at once.
      QTRY_VERIFY(view->pageCount() != before);
      after = view->pageCount();
      w->resize(900, 700);
      w->grab().save(QDir::current().filePath(QStringLiteral("report-preview-details.png")));
      static_cast<QDialog*>(w)->reject();
    });
    QVERIFY(PrintReadout(nullptr, store, {"ZEP", "A-1", "V1.5.9", "01/02/2025"}, ReportOutput::Preview));
    QCOMPARE(name, QStringLiteral("Include dataset details"));
    QCOMPARE(before, 1);
    QCOMPARE(after, 4);
  }

  // The print dialog knows the report's pages and offers the details; Cancel prints nothing.
  void printDialogOffersPagesAndDetails() {
    CDatasetTree store;
    // 150 datasets fill four summary pages, so the print dialog offers the range 1 to 4.
    AddDatasets(store, 150);
    test::ModalWatcher watcher;
    int minPage = 0, maxPage = 0;
    QString box;
    watcher.Expect("QPrintDialog", [&](QWidget* w) {
      auto* dialog = static_cast<QPrintDialog*>(w);
      minPage = dialog->minPage();
      maxPage = dialog->maxPage();
      for (auto* check : w->findChildren<QCheckBox*>())
        if (check->text().remove(QLatin1Char('&')) == QStringLiteral("Include dataset details")) box = AccessibleName(check);
      dialog->reject();
    });
    // A rejected print dialog makes PrintReadout return false and print nothing.
    QVERIFY(!PrintReadout(nullptr, store, {"ZEP", "A-1", "V1.5.9", "01/02/2025"}, ReportOutput::Print));
    QCOMPARE(watcher.Seen(), 1);
    QCOMPARE(minPage, 1);
    QCOMPARE(maxPage, 4);
    QCOMPARE(box, QStringLiteral("Include dataset details"));
  }

  // Each case prints a page range to PDF. With 3 datasets there is one page, so the range 4 to 5
  // prints "1 of 1". With 150 datasets there are four pages: 2 to 2 prints page 2, and 9 to 9
  // prints page 4.
  void pageRangeStartingAfterTheLastPagePrintsTheLastPage() {
    QTemporaryDir dir;
    struct Case {
      int datasets, from, to;
      QString expected, absent;
    };
    const Case cases[] = {
        {3, 4, 5, QStringLiteral("Page: 1 of 1"), QStringLiteral("Page: 2")},
        {150, 2, 2, QStringLiteral("Page: 2 of 4"), QStringLiteral("Page: 1 of")},
        {150, 9, 9, QStringLiteral("Page: 4 of 4"), QStringLiteral("Page: 3 of")},
    };
    for (const Case& c : cases) {
      CDatasetTree store;
      AddDatasets(store, c.datasets);
      QPrinter printer(QPrinter::HighResolution);
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setPageSize(QPageSize(QPageSize::A4));
      // The file is named after the from-page (4, 2, 9), so the cases never overwrite each other.
      const QString path = dir.filePath(QStringLiteral("range%1.pdf").arg(c.from));
      printer.setOutputFileName(path);
      printer.setPrintRange(QPrinter::PageRange);
      printer.setFromTo(c.from, c.to);
      PaintReport(&printer, ReadoutReportTitle(),
                  [&](ReportWriter& out) { WriteReadoutReport(store, {"ZEP", "A-1", "V1.5.9", "01/02/2025"}, out); });
      const QString text = PdfText(path);
      QVERIFY2(text.contains(c.expected), qPrintable(text.left(400)));
      QVERIFY(!text.contains(c.absent));
      // Exactly one "Page: " footer means exactly one page was printed.
      QCOMPARE(text.count(QStringLiteral("Page: ")), 1);
    }
  }

  void logoComesFromTheDataFolder() {
    QTemporaryDir dir;
    // XDG_DATA_HOME points at the temporary folder, and XDG_DATA_DIRS at a folder that doesn't
    // exist, so no other copy of a logo can be found; at first there is none.
    qputenv("XDG_DATA_HOME", dir.path().toUtf8());
    qputenv("XDG_DATA_DIRS", dir.filePath(QStringLiteral("none")).toUtf8());
    QCOMPARE(FindReportLogo(), QString());
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("zeptools")));
    // The file is found by its name even though its bytes are no picture.
    test::WriteFile(dir.filePath(QStringLiteral("zeptools/logo.png")), QByteArray("not a picture"));
    QCOMPARE(FindReportLogo(), dir.filePath(QStringLiteral("zeptools/logo.png")));
    // An unreadable picture leaves the header without a logo, the page is still written.
    const QString pdf = dir.filePath(QStringLiteral("logo.pdf"));
    QVERIFY(WriteReportPdf(pdf, "Title", [](ReportWriter& out) { out.TextLine(rfont::kText, "body"); }));
    QVERIFY(PdfText(pdf).contains(QStringLiteral("body")));
    // The resource logo is written as logo.svg while logo.png still exists; the search now returns
    // the svg, so svg wins over png.
    QFile svg(QStringLiteral(":/icons/logo.svg"));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    test::WriteFile(dir.filePath(QStringLiteral("zeptools/logo.svg")), svg.readAll());
    QCOMPARE(FindReportLogo(), dir.filePath(QStringLiteral("zeptools/logo.svg")));
    QVERIFY(WriteReportPdf(pdf, "Title", [](ReportWriter& out) { out.TextLine(rfont::kText, "body"); }));
    QVERIFY(PdfText(pdf).contains(QStringLiteral("Title")));
  }

  // Fonts keep the layout's proportions whatever face stands in for Arial; fitting never splits a
  // character and takes the longest prefix that fits.
  void metricsFitWholeCharacters() {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // At 600 dpi the text font measures 15 to 18 in average character width and 45 to 60 in line
    // height, in the units Measure returns, whatever face replaces Arial.
    writer.setResolution(600);
    QtReportMetrics metrics(&writer);
    const ReportFontMetrics text = metrics.Measure(rfont::kText);
    QVERIFY2(text.averageCharWidth >= 15 && text.averageCharWidth <= 18, qPrintable(QString::number(text.averageCharWidth)));
    QVERIFY2(text.lineHeight >= 45 && text.lineHeight <= 60, qPrintable(QString::number(text.lineHeight)));
    QVERIFY(metrics.Measure(rfont::kTitle).lineHeight > text.lineHeight);
    const QFontMetricsF fm(metrics.Font(rfont::kText), &writer);
    // The second sample is multi-byte UTF-8, so a cut inside a character would show up.
    for (const std::string& sample : {std::string("Wide WWWW and narrow iiii text"), std::string("\xC3\x84\xC3\xB6\xC3\xBC \xE2\x82\xAC 100")}) {
      // The widths run from 0, where nothing fits, to 5000, where the whole sample fits.
      for (int width : {0, 30, 100, 250, 5000}) {
        const std::size_t bytes = metrics.FitBytes(rfont::kText, sample, width);
        QVERIFY(bytes <= sample.size());
        // A byte whose top two bits are 10 is a UTF-8 continuation byte; the cut must not land on
        // one.
        QVERIFY(bytes == sample.size() || (static_cast<unsigned char>(sample[bytes]) & 0xC0) != 0x80);
        const QString fitted = QString::fromUtf8(sample.data(), static_cast<qsizetype>(bytes));
        // A width in report units times Scale() gives the device units fm measures in; the fitted
        // prefix must not exceed it.
        QVERIFY(fm.horizontalAdvance(fitted) <= width * metrics.Scale());
        if (bytes < sample.size()) {
          // One more character must overflow the width, which proves the prefix is the longest
          // that fits.
          const QString more = QString::fromUtf8(sample.data(), static_cast<qsizetype>(sample.size())).left(fitted.size() + 1);
          QVERIFY(fm.horizontalAdvance(more) > width * metrics.Scale());
        }
      }
    }
  }

  // Export PDF saves as every other save does: a link at the name is replaced, not written
  // through; a device is never written; an existing file only after the usual question.
  void exportPdfNeverWritesThroughALinkAndAsksFirst() {
    QTemporaryDir dir;
    const QString victim = dir.filePath(QStringLiteral("victim")), link = dir.filePath(QStringLiteral("link.pdf"));
    test::WriteFile(victim, QByteArray("precious"));
    // link.pdf is a symbolic link to victim.
    QVERIFY(QFile::link(victim, link));
    const auto body = [](ReportWriter& out) { out.TextLine(rfont::kText, "body"); };
    // The write succeeds, yet victim keeps its bytes and link.pdf is no longer a link: the name
    // now holds a regular file.
    QVERIFY(WriteReportPdf(link, "T", body));
    QCOMPARE(ReadAll(victim), QByteArray("precious"));
    QVERIFY(!QFileInfo(link).isSymLink());
    QString error;
    // /dev/null is a device, so the write is refused and an error text is set.
    QVERIFY(!WriteReportPdf(QStringLiteral("/dev/null"), "T", body, &error));
    QVERIFY(!error.isEmpty());

    const QString existing = dir.filePath(QStringLiteral("old.pdf"));
    test::WriteFile(existing, QByteArray("old"));
    // The replace question appears once per export; the file is overwritten and true returned only
    // when the answer is kYes, and kNo leaves "old".
    for (int answer : {int(id::kNo), int(id::kYes)}) {
      test::ModalWatcher watcher;
      watcher.Expect("zep::gui::CReplaceFileDlg", [answer](QWidget* d) { test::ClickButtonId(d, answer); });
      QCOMPARE(ExportPdfTo(existing, "T", body), answer == id::kYes);
      QCOMPARE(watcher.Seen(), 1);
      QCOMPARE(ReadAll(existing) == QByteArray("old"), answer != id::kYes);
    }
  }

  void pdfToAFolderThatDoesNotExistFails() {
    QString error;
    // The folder doesn't exist, so the write fails with an error text even though the body draws
    // nothing.
    QVERIFY(!WriteReportPdf(QStringLiteral("/nonexistent-folder/x.pdf"), "T", [](ReportWriter&) {}, &error));
    QVERIFY(!error.isEmpty());
  }
};

QTEST_MAIN(ReportPrintTest)
#include "ReportPrintTest.moc"
