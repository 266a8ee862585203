// The Read Out Data window as a new user meets it, against the demo meter: the empty window says
// what to do and its buttons run the menu's commands; then the pictures of the guide at 1024x700
// (the empty window, Open From Archive with the help beside it, the report preview,
// Configuration History). With ZEP_SCREENSHOT_DIR set they are saved there.
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>
#include <QTextBrowser>
#include <QtTest>

#include "ConfigEditorSupport.h"
#include "support/SimProcess.h"
#include "app/AppMode.h"
#include "archive/ConfigHistory.h"
#include "archive/MeasurementArchive.h"
#include "gui/archive/ArchiveDlg.h"
#include "gui/archive/ArchiveListModel.h"
#include "gui/config_editor/ConfigHistoryDlg.h"
#include "gui/datalog/ArchiveCommands.h"
#include "gui/datalog/DatalogCommands.h"
#include "gui/app/MainStatusBar.h"
#include "datalog/DatasetExport.h"
#include "support/TempDir.h"
#include "gui/datalog/DatalogDoc.h"
#include "gui/datalog/DatalogViews.h"
#include "gui/datalog/DatasetDlg.h"
#include "gui/datalog/DatasetListModel.h"
#include "gui/help/HelpKeys.h"
#include "gui/help/HelpWindow.h"
#include "gui/link/DeviceLink.h"
#include "gui/report/MeasurementReportDlg.h"
#include "link/Session.h"

using namespace zep;
using namespace zep::gui;

namespace {

constexpr int kDeviceActionTimeoutMs = 60000;
constexpr int kDemoDatasets = 11;
const QSize kScreen(1024, 700);

// What the user sees: `windows` drawn in order at their places on a screen of 1024x700; saved as
// `name`.png where ZEP_SCREENSHOT_DIR says.
void SaveScreen(const QString& name, std::initializer_list<std::pair<QWidget*, QPoint>> windows) {
  QImage screen(kScreen, QImage::Format_RGB32);
  screen.fill(QColor(0x3a, 0x3f, 0x44));
  QPainter painter(&screen);
  bool first = true;
  for (const auto& [window, at] : windows) {
    const QPixmap picture = window->grab();
    // A window over another gets the title bar a window manager would draw.
    if (!first) {
      constexpr int kTitleHeight = 24;
      const QRect bar(at.x() - 1, at.y() - kTitleHeight, picture.width() + 2, kTitleHeight);
      painter.fillRect(bar.adjusted(0, 0, 0, picture.height() + 1), QColor(0x2b, 0x4f, 0x7a));
      painter.setPen(Qt::white);
      painter.drawText(bar.adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, window->windowTitle());
    }
    painter.drawPixmap(at, picture);
    first = false;
  }
  painter.end();
  if (const QByteArray dir = qgetenv("ZEP_SCREENSHOT_DIR"); !dir.isEmpty())
    QVERIFY(screen.save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name + QStringLiteral(".png")));
}

}  // namespace

class GuideSimTest : public QObject {
  Q_OBJECT
 private slots:
  void emptyWindowLeadsTheWayThenTheGuidePictures() {
    test::TempSettings settings;
    SimProcess sim({"--profile", "demo"});
    test::UseFixedPort(sim.portPath());
    test::StartInMode(kModeReadOutData);
    CZEPTOOLSApp app;
    QVERIFY(app.InitInstance({}));
    CMainFrame& frame = *app.Frame();
    frame.resize(kScreen);
    auto* doc = qobject_cast<CDatalogDoc*>(app.Template(2)->Document());
    auto* list = frame.findChild<CDatalogDatabaseView*>();
    QVERIFY(doc && list);
    test::ModalDeadline deadline(kDeviceActionTimeoutMs);

    // Empty: the hint and a button per way to datasets, named for a screen reader, reached by Tab.
    QVERIFY(list->EmptyPanel()->isVisible());
    QVERIFY(!list->Grid()->isVisible());
    QVERIFY(list->EmptyPanel()->findChild<QLabel*>()->text().contains(QStringLiteral("archive")));
    for (const int id : {cmd::kLoadFromDevice, cmd::kOpenFromArchive, cmd::kOpenDatasetsFile}) {
      QPushButton* button = list->EmptyButton(id);
      QVERIFY(button);
      // Enabled as the menu's command is (the frame asks every 250 ms).
      QTRY_VERIFY(button->isEnabled());
      QCOMPARE(button->isEnabled(), frame.Action(id)->isEnabled());
      QVERIFY(button->focusPolicy() & Qt::TabFocus);
    }
    QCOMPARE(list->EmptyButton(cmd::kLoadFromDevice)->text().remove(QLatin1Char('&')),
             QStringLiteral("Load From Device..."));
    QVERIFY(test::UnnamedControls(*list->EmptyPanel()).isEmpty());
    QTest::qWait(50);
    SaveScreen(QStringLiteral("guide-readout-empty"), {{&frame, {0, 0}}});

    // Its Open From Archive is the menu's: the archive dialog opens (nothing kept yet).
    {
      MeasurementArchive empty;
      QVERIFY(empty.Open(ResolveArchiveLocation()));
    }
    int archiveDialogs = 0;
    auto shown = connect(doc, &CDatalogDoc::archiveDialogShown, this, [&](QWidget* w) {
      ++archiveDialogs;
      QTimer::singleShot(0, w, [w] { static_cast<QDialog*>(w)->reject(); });
    });
    list->EmptyButton(cmd::kOpenFromArchive)->click();
    QCOMPARE(archiveDialogs, 1);
    disconnect(shown);

    // Load From Device reads the meter; the list takes the panel's place.
    connect(doc, &CDatalogDoc::selectionDialogShown, this, [](QWidget* w) {
      auto* dialog = static_cast<CDatasetDlg*>(w);
      QTimer::singleShot(0, dialog, [dialog] { dialog->OkButton()->click(); });
    });
    list->EmptyButton(cmd::kLoadFromDevice)->click();
    QTRY_VERIFY_WITH_TIMEOUT(doc->Store()->DeviceCount() == 1 &&
                                 doc->Store()->DeviceAt(0)->DatasetCount() == kDemoDatasets &&
                                 !app.Link()->session().IsOperationRunning() && app.Link()->IsDisconnected(),
                             kDeviceActionTimeoutMs);
    QTRY_VERIFY(list->Grid()->isVisible());
    QVERIFY(!list->EmptyPanel()->isVisible());

    // Open From Archive with the help beside it, as F1 opens it.
    QString helpChapter;
    shown = connect(doc, &CDatalogDoc::archiveDialogShown, this, [&](QWidget* w) {
      QTimer::singleShot(0, w, [&, w] {
        auto* dialog = static_cast<CArchiveDlg*>(w);
        dialog->Filter()->setText(QStringLiteral("VAL"));
        dialog->Refresh();
        dialog->Table()->selectRow(0);
        dialog->resize(600, 560);
        ShowHelpFor(dialog->Filter());
        HelpWindow* help = HelpWindow::Instance();
        helpChapter = help->Chapter();
        help->resize(412, 650);
        // The contents narrowed, as one drags them beside a dialog, so the chapter has the room;
        // the chapter at its filter.
        if (auto* split = help->findChild<QSplitter*>()) split->setSizes({100, 312});
        QTest::qWait(50);
        QTextBrowser* text = help->Browser();
        if (text->find(QStringLiteral("Type in the"))) {
          QScrollBar* bar = text->verticalScrollBar();
          bar->setValue(bar->value() + text->cursorRect().top() - 60);
          QTextCursor at = text->textCursor();
          at.clearSelection();
          text->setTextCursor(at);
        }
        SaveScreen(QStringLiteral("guide-archive-help"), {{&frame, {0, 0}}, {dialog, {4, 70}}, {help, {610, 30}}});
        help->close();
        dialog->reject();
      });
    });
    QVERIFY(frame.ExecuteCommand(cmd::kOpenFromArchive));
    disconnect(shown);
    QCOMPARE(helpChapter, QStringLiteral("archive"));

    // Save Datasets As offers a name saying what is in the file; the status bar confirms the save.
    const DeviceInfo device = doc->ShownDevice();
    const DateTimeParts today = OleDate::Now().Parts().value_or(DateTimeParts{});
    test::TempDir files("guide");
    const QString saved = QString::fromStdString(files.File("roof.zepdata"));
    {
      test::ModalWatcher watcher;
      QString offered;
      watcher.Expect("QFileDialog", [&](QWidget* w) {
        auto* chooser = static_cast<QFileDialog*>(w);
        offered = chooser->selectedFiles().value(0);
        chooser->reject();
      });
      QVERIFY(!SaveDatasetsAs(*doc));
      QCOMPARE(QFileInfo(offered).fileName(),
               QString::fromStdString(SuggestedFileName(device.deviceType, device.serialNumber, today, ".zepdata")));
    }
    QVERIFY(SaveDatasetsAs(*doc, saved));
    QCOMPARE(frame.StatusBar()->MessagePaneText().trimmed(),
             QStringLiteral("Saved roof.zepdata in %1.").arg(QFileInfo(saved).absolutePath()));

    // The measurement report's preview, with a cover as a user fills it in.
    ReportCover cover;
    cover.company = "Acme Field Surveys";
    cover.project = "Rooftop survey 2025";
    cover.site = "Main Street 12, Springfield";
    cover.operatorName = "J. Smith";
    cover.remarks = "Measured with the demo meter; antennas on the north side of the roof.";
    QVERIFY(SaveReportCover(cover));
    test::ModalWatcher watcher;
    watcher.Expect("zep::gui::MeasurementReportDlg", [](QWidget* w) {
      w->findChild<QPushButton*>(QStringLiteral("preview"))->click();
    });
    watcher.Expect("QPrintPreviewDialog", [](QWidget* w) {
      w->resize(kScreen);
      QTest::qWait(200);
      SaveScreen(QStringLiteral("guide-report-preview"), {{w, {0, 0}}});
      static_cast<QDialog*>(w)->reject();
      // Back in the dialog: Save as PDF.
      test::PollUntil([] { return qobject_cast<MeasurementReportDlg*>(QApplication::activeModalWidget()) != nullptr; },
                      [](bool) {
                        if (auto* d = qobject_cast<MeasurementReportDlg*>(QApplication::activeModalWidget()))
                          d->findChild<QPushButton*>(QStringLiteral("pdf"))->click();
                      });
    });
    const QString pdf = QString::fromStdString(files.File("report.pdf"));
    QString offeredPdf;
    watcher.Expect("QFileDialog", [&](QWidget* w) {
      auto* chooser = static_cast<QFileDialog*>(w);
      offeredPdf = chooser->selectedFiles().value(0);
      chooser->setDirectory(QFileInfo(pdf).absolutePath());
      if (auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name->setText(QFileInfo(pdf).fileName());
      QMetaObject::invokeMethod(chooser, "accept");
    });
    list->Grid()->selectRow(0);
    QVERIFY(frame.ExecuteCommand(cmd::kMeasurementReport));
    QCOMPARE(watcher.Seen(), 3);
    QCOMPARE(QFileInfo(offeredPdf).fileName(),
             QString::fromStdString(SuggestedFileName(device.deviceType, device.serialNumber, today, ".pdf")));
    QVERIFY(QFileInfo(pdf).size() > 1000);
    QCOMPARE(frame.StatusBar()->MessagePaneText().trimmed(),
             QStringLiteral("Saved report.pdf in %1.").arg(QFileInfo(pdf).absolutePath()));
    // The job is done: no dialog is left open.
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!deadline.Expired());
  }

  void configurationHistoryPicture() {
    test::TempSettings settings;
    CConfigDoc doc;
    std::string message;
    doc.AppendItem(TableKind::Antennas, test::Antenna("Loop", "LP"));
    QVERIFY(KeepConfigurationInHistory(ResolveArchiveLocation(), doc, "A-0815", ConfigDirection::Read, message) > 0);
    doc.AppendItem(TableKind::Cables, test::Cable("Cable 5 m"));
    QVERIFY(KeepConfigurationInHistory(ResolveArchiveLocation(), doc, "A-0815", ConfigDirection::Backup, message) > 0);
    doc.AppendItem(TableKind::Antennas, test::Antenna("Horn", "HN"));
    QVERIFY(KeepConfigurationInHistory(ResolveArchiveLocation(), doc, "A-0815", ConfigDirection::Sent, message) > 0);

    test::ConfigWindow w;
    QVERIFY(w.Started());
    w.Frame().resize(kScreen);
    test::ModalDeadline deadline;
    test::ModalWatcher watcher;
    QStringList dates;
    watcher.Expect("zep::gui::CConfigHistoryDlg", [&](QWidget* d) {
      auto* dialog = static_cast<CConfigHistoryDlg*>(d);
      for (int r = 0; r < dialog->List()->rowCount(); ++r) dates << dialog->List()->item(r, 0)->text();
      dialog->List()->selectRow(0);
      const QSize size = dialog->size().boundedTo(kScreen);
      dialog->resize(size);
      SaveScreen(QStringLiteral("guide-config-history"),
                 {{&w.Frame(), {0, 0}}, {dialog, {(kScreen.width() - size.width()) / 2, 120}}});
      dialog->reject();
    });
    QVERIFY(w.Frame().ExecuteCommand(cmd::kConfigHistory));
    QCOMPARE(watcher.Seen(), 1);
    QVERIFY(!deadline.Expired());
    // Dates as every list shows them (MM/DD/YYYY unless the user chose another format).
    QCOMPARE(dates.size(), 3);
    for (const QString& date : dates)
      QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$")).match(date).hasMatch(),
               qPrintable(date));
  }
};

QTEST_MAIN(GuideSimTest)
#include "GuideSimTest.moc"
