// The export wizard on a store built in the test: the way through the pages, the selection across
// devices, the sub-dataset dialog, the format rules, the stored settings and Cancel while writing.
#include <QApplication>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>
#include <functional>

#include "support/RecordText.h"
#include "GuiTestSupport.h"
#include "gui/widgets/GuiText.h"
#include "gui/widgets/MessageDlg.h"
#include "gui/widgets/MessageHook.h"
#include "gui/app/QtDispatcher.h"
#include "datalog/DatasetTree.h"
#include "datalog/ExportFormat.h"
#include "gui/datalog/ExportWizard.h"
#include "gui/datalog/DatasetSelectionPage.h"
#include "gui/datalog/DeviceSelectionPage.h"
#include "gui/datalog/FileTypePage.h"
#include "gui/datalog/ExportFormatPage.h"
#include "gui/datalog/ExportSelectionGrid.h"
#include "gui/datalog/DatasetExportProgressPage.h"
#include "gui/datalog/SubDatasetDlg.h"
#include "gui/widgets/FileSelectionPage.h"
#include "gui/widgets/GenericWizardDlg.h"

using namespace zep;
using namespace zep::gui;

namespace {

// Value text shared by every test dataset. AddDataset passes it unchanged to test::RecordText for
// each sub-dataset record, so all records of a test carry the same figures and differ only in
// their comment.
constexpr const char* kVal = "2,OK,OK,-12.5,OK,0";
// This is an upper bound for the QTRY waits on the finish page. QTRY polls and returns as soon as
// the condition holds, so a fast export does not wait this long.
constexpr int kExportTimeoutMs = 60000;

// Builds the header text as "subs,type,MAN,07.03.07,14:05:30,comment" and parses it, then adds
// `subs` identical data records. For example, subs 5, "VAL" and "alpha five" gives
// "5,VAL,MAN,07.03.07,14:05:30,alpha five". The comment is what the tests later search for in the
// written file. qFatal stops the whole run if the header or a record is not accepted.
CDatasetNode* AddDataset(CDeviceNode* device, const std::string& type, int subs, const std::string& values,
                         const std::string& comment) {
  CDatasetNode* node = device->AddDataset();
  auto header = std::make_unique<CDatasetHeader>();
  if (!header->ParseInfo(std::to_string(subs) + "," + type + ",MAN,07.03.07,14:05:30," + comment, true))
    qFatal("test header not read");
  node->SetHeader(std::move(header));
  // Each sub-dataset gets its own data object, parsed from the same value text.
  for (int i = 0; i < subs; ++i) {
    auto data = CreateDatasetData(test::TypeCodeOf(type));
    if (!data->ParseRecord(test::RecordText(type, 3, values), comment, 3)) qFatal("test record not read");
    node->AddData(std::move(data));
  }
  return node;
}

// Runs the export wizard and hands it to `script` once it is open.
int RunWizard(CDatasetTree& store, const std::function<void(CGenericWizardDlg&)>& script) {
  // The dispatcher and prompts live on this stack frame for as long as the wizard runs, because
  // RunExportWizard only returns the dialog's result once it has closed.
  QtDispatcher dispatcher;
  GuiPrompts prompts;
  // The script is registered before the call. Once RunExportWizard is entered, nothing after it
  // could drive the dialog until the dialog has closed.
  test::WhenModal<CGenericWizardDlg>(script);
  return RunExportWizard(nullptr, store, dispatcher, prompts);
}

// Returns null when the current page is of another type (qobject_cast), which is what the
// QVERIFY(page) checks rely on.
template <class Page>
Page* Current(CGenericWizardDlg& wizard) {
  return qobject_cast<Page*>(wizard.CurrentPage());
}

// A file that cannot be opened gives an empty array, so the content checks fail cleanly instead of
// aborting.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class ExportWizardTest : public QObject {
  Q_OBJECT
 private slots:
  void selectionsOfTwoDevicesAreExportedInSerialOrder() {
    test::TempSettings settings;
    CDatasetTree store;
    // B7 is added before A2. The store keeps this order (B7 is DeviceAt(0) and A2 is DeviceAt(1)
    // below), while the page lists A2 first and the export writes A2 first.
    CDeviceNode* b7 = store.AddDevice(std::make_unique<CDevice>("B7"));
    CDeviceNode* a2 = store.AddDevice(std::make_unique<CDevice>("A2"));
    AddDataset(b7, "VAL", 1, kVal, "beta");
    AddDataset(a2, "VAL", 1, kVal, "alpha one");
    AddDataset(a2, "VAL", 5, kVal, "alpha five");
    const QString path = settings.Dir() + QStringLiteral("/run.csv");

    const int result = RunWizard(store, [&](CGenericWizardDlg& w) {
      auto* first = Current<CDeviceSelectionPage>(w);
      // The wizard opens on the device page with the Selected choice checked, and Back is
      // unavailable on the first page.
      QVERIFY(first && first->SelectedButton()->isChecked());
      QVERIFY(!w.BackButton()->isEnabled());
      test::Screenshot(w, QStringLiteral("export-204-selection-kind"));
      QCOMPARE(test::UnnamedControls(w), QStringList());
      w.NextButton()->click();
      auto* page = Current<CDatasetSelectionPage>(w);
      QVERIFY(page);
      QCOMPARE(page->DeviceList()->count(), 2);
      QCOMPARE(page->DeviceList()->itemText(0), QStringLiteral("A2"));
      QVERIFY(page->DeviceList()->isEnabled());
      // Next stays disabled until at least one dataset or sub-dataset is chosen.
      QVERIFY(!w.NextButton()->isEnabled());
      QCOMPARE(w.focusWidget(), static_cast<QWidget*>(page->DeviceList()));

      // Sub-datasets 2 and 5 of the five of A2's second dataset, through the dialog.
      QTableView* view = page->Grid()->View();
      // A2 has two datasets. Row 1 is the one with five sub-datasets.
      QCOMPARE(view->model()->rowCount(), 2);
      view->selectRow(1);
      test::ModalWatcher watcher;
      watcher.Expect("zep::gui::CSubDatasetDlg", [](QWidget* d) {
        auto* dialog = static_cast<CSubDatasetDlg*>(d);
        QTableView* subs = dialog->Grid()->View();
        QCOMPARE(subs->model()->rowCount(), 5);
        test::Screenshot(*dialog, QStringLiteral("export-543-subdatasets"));
        QCOMPARE(test::UnnamedControls(*dialog), QStringList());
        // Rows 1 and 4 of the dialog are the second and fifth sub-datasets, because the rows count
        // from 0.
        subs->model()->setData(subs->model()->index(1, 0), Qt::Checked, Qt::CheckStateRole);
        subs->model()->setData(subs->model()->index(4, 0), Qt::Checked, Qt::CheckStateRole);
        test::ClickButtonId(dialog, 1);
      });
      page->SubIndicesButton()->click();
      QCOMPARE(watcher.Seen(), 1);
      // Two of the five sub-datasets are ticked, so the dataset's row shows partly checked.
      QCOMPARE(view->model()->index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::PartiallyChecked));
      QVERIFY(w.NextButton()->isEnabled());
      test::Screenshot(w, QStringLiteral("export-206-datasets"));
      QCOMPARE(test::UnnamedControls(w), QStringList());

      // Another device keeps what was chosen for the first.
      page->DeviceList()->setCurrentIndex(1);
      emit page->DeviceList()->activated(1);
      // B7 has one dataset. Ticking it whole is the second device's selection.
      QCOMPARE(view->model()->rowCount(), 1);
      view->model()->setData(view->model()->index(0, 0), Qt::Checked, Qt::CheckStateRole);
      // Going back to A2 must show the partial tick that was set before switching.
      page->DeviceList()->setCurrentIndex(0);
      emit page->DeviceList()->activated(0);
      QCOMPARE(view->model()->index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::PartiallyChecked));

      w.NextButton()->click();
      auto* type = Current<CFileTypePage>(w);
      QVERIFY(type && type->CsvButton()->isChecked());
      test::Screenshot(w, QStringLiteral("export-282-file-type"));
      QCOMPARE(test::UnnamedControls(w), QStringList());
      w.NextButton()->click();
      QVERIFY(Current<CExportFormatPage>(w));
      test::Screenshot(w, QStringLiteral("export-283-csv-format"));
      QCOMPARE(test::UnnamedControls(w), QStringList());
      w.NextButton()->click();
      auto* file = Current<CFileSelectionPage>(w);
      QVERIFY(file);
      QCOMPARE(w.NextButton()->text(), QStringLiteral("&Export"));
      // A name without an extension, while two filters are offered, is refused with a message. The
      // watcher answers it, and the wizard must stay on the file page.
      file->SetFileNameText(settings.Dir() + QStringLiteral("/run"));  // two filters: refused
      // The expectation is set before the click because the message box is modal and would
      // otherwise block the click.
      watcher.Expect("zep::gui::CMessageDlg", [](QWidget* m) { test::ClickButtonId(m, 1); });
      w.NextButton()->click();
      QCOMPARE(w.CurrentPage(), static_cast<CWizardPage*>(file));
      file->SetFileNameText(path);
      test::Screenshot(w, QStringLiteral("export-178-file"));
      QCOMPARE(test::UnnamedControls(w), QStringList());
      w.NextButton()->click();
      // Page template 180 is the finish page. It appears only when writing ends, so the test polls
      // for it.
      QTRY_COMPARE_WITH_TIMEOUT(w.CurrentPage()->TemplateId(), 180, kExportTimeoutMs);
      test::Screenshot(w, QStringLiteral("export-180-finish"));
      QCOMPARE(w.NextButton()->text(), QStringLiteral("&Finish"));
      w.NextButton()->click();
    });
    QCOMPARE(result, int(QDialog::Accepted));

    // A2's "alpha five" must come before B7's "beta", which shows serial order rather than the
    // order in the store.
    const QByteArray csv = ReadAll(path);
    const auto alpha = csv.indexOf("alpha five");
    const auto beta = csv.indexOf("beta");
    QVERIFY2(alpha >= 0 && beta > alpha, csv.left(400).constData());
    QVERIFY(!csv.contains("alpha one"));  // nothing of it was selected
    // The two chosen sub-datasets are numbered 1 and 2 within dataset 2; B7's dataset is number 3.
    QVERIFY(store.DeviceAt(1)->DatasetAt(1)->Header()->IsSubSelected(1));
    QVERIFY(store.DeviceAt(1)->DatasetAt(1)->Header()->IsSubSelected(4));
    QVERIFY(!store.DeviceAt(1)->DatasetAt(1)->Header()->IsSubSelected(0));
    // Both devices end up flagged, the one with a partial selection as well as the one with a
    // whole dataset.
    QVERIFY(store.DeviceAt(0)->Flag() && store.DeviceAt(1)->Flag());
  }

  void completeDatabaseSkipsTheSelectionAndBackReturns() {
    test::TempSettings settings;
    CDatasetTree store;
    AddDataset(store.AddDevice(std::make_unique<CDevice>("Z1")), "VAL", 2, kVal, "only");
    RunWizard(store, [&](CGenericWizardDlg& w) {
      // Complete Database skips the dataset page, so Next goes straight to the file type.
      Current<CDeviceSelectionPage>(w)->CompleteButton()->setChecked(true);
      w.NextButton()->click();
      auto* type = Current<CFileTypePage>(w);
      QVERIFY(type);
      w.BackButton()->click();
      QVERIFY(Current<CDeviceSelectionPage>(w));
      // The same page object is shown again after Back, so the earlier `type` pointer is still
      // used.
      w.NextButton()->click();
      type->ExcelButton()->setChecked(true);
      w.NextButton()->click();  // stores the file type at once
      auto* excel = Current<CExportFormatPage>(w);
      // Template 284 is the Excel format page. It has no separator list, so SeparatorList()
      // returns null.
      QVERIFY(excel && excel->TemplateId() == 284 && !excel->SeparatorList());
      // Output choice 1 is saved as multipleFiles, which is checked after the wizard closes.
      excel->OutputList()->setCurrentIndex(1);
      excel->DateTimeList()->setCurrentIndex(excel->DateTimeList()->findText(QStringLiteral("YYYY-MM-DD HH:MM:SS")));
      test::Screenshot(w, QStringLiteral("export-284-excel-format"));
      w.NextButton()->click();
      auto* file = Current<CFileSelectionPage>(w);
      QVERIFY(file);
      // With Excel chosen, the file page offers the single filter 21.
      QCOMPARE(file->Configuration().filters, (QList<int>{21}));
      w.BackButton()->click();
      QCOMPARE(w.CurrentPage()->TemplateId(), 284);
      w.CancelButton()->click();
    });
    // Kept although the wizard was cancelled.
    const ExportFormatParameters stored = LoadExportFormat();
    QVERIFY(stored.exportToExcel);
    QVERIFY(stored.multipleFiles);
    QVERIFY(!stored.useDefaultDateTime);
    QCOMPARE(stored.dateFormat, std::string("YYYY-MM-DD"));
  }

  void csvPageKeepsSeparatorAndDecimalApart() {
    test::TempSettings settings;  // the C locale: system separator ",", decimal symbol "."
    CDatasetTree store;
    AddDataset(store.AddDevice(std::make_unique<CDevice>("Z1")), "VAL", 1, kVal, "only");
    RunWizard(store, [&](CGenericWizardDlg& w) {
      Current<CDeviceSelectionPage>(w)->CompleteButton()->setChecked(true);
      w.NextButton()->click();
      w.NextButton()->click();
      auto* csv = Current<CExportFormatPage>(w);
      QVERIFY(csv && csv->SeparatorList());
      QCOMPARE(csv->SeparatorList()->itemText(0), QStringLiteral("System setting (,)"));
      QCOMPARE(csv->DecimalList()->itemText(0), QStringLiteral("System setting (.)"));
      QCOMPARE(csv->DateTimeList()->itemText(0), QStringLiteral("Default setting (MM/DD/YYYY HH:MM:SS)"));
      // The page never lets the separator and the decimal symbol be the same. Choosing one moves
      // the other away.
      csv->DecimalList()->setCurrentIndex(1);  // Comma: the separator moves to Semicolon
      QCOMPARE(csv->SeparatorList()->currentText(), QStringLiteral("Semicolon"));
      csv->SeparatorList()->setCurrentIndex(1);  // Comma: the decimal symbol moves to Point
      QCOMPARE(csv->DecimalList()->currentText(), QStringLiteral("Point"));
      // Tabulator is stored as "\t", and the decimal symbol stays at the Point set by the previous
      // change.
      csv->SeparatorList()->setCurrentIndex(3);  // Tabulator
      // Next stores the format before Cancel is pressed.
      w.NextButton()->click();
      w.CancelButton()->click();
    });
    const ExportFormatParameters stored = LoadExportFormat();
    QCOMPARE(stored.Separator(), std::string("\t"));
    QCOMPARE(stored.DecimalSymbol(), std::string("."));
  }

  // A file that cannot be written is reported with its reason and folder; the wizard stays on the
  // file page with the selection and the format kept, and the next name is exported.
  void unwritableFileKeepsTheWizardOnTheFilePage() {
    test::TempSettings settings;
    CDatasetTree store;
    CDeviceNode* device = store.AddDevice(std::make_unique<CDevice>("Z1"));
    AddDataset(device, "VAL", 1, kVal, "skipped");
    AddDataset(device, "VAL", 3, kVal, "chosen");
    const QString folder = settings.Dir() + QStringLiteral("/missing");
    const QString good = settings.Dir() + QStringLiteral("/run.csv");
    QString message, suggested;
    const int result = RunWizard(store, [&](CGenericWizardDlg& w) {
      // The default Selected choice leads to the dataset page.
      w.NextButton()->click();  // Selected Datasets
      // Sub-dataset 2 of "chosen" is selected through its header directly. UpdateButtons makes the
      // wizard read the selection again, so that Next becomes enabled.
      store.DeviceAt(0)->DatasetAt(1)->Header()->SetSubSelected(2, true);
      w.UpdateButtons();
      // Past the dataset page and the CSV file type, which is the default, to the format page.
      w.NextButton()->click();
      w.NextButton()->click();
      auto* csv = Current<CExportFormatPage>(w);
      QVERIFY(csv);
      csv->DateTimeList()->setCurrentIndex(csv->DateTimeList()->findText(QStringLiteral("YYYY-MM-DD HH:MM:SS")));
      w.NextButton()->click();
      auto* file = Current<CFileSelectionPage>(w);
      QVERIFY(file);
      // The suggested name is captured before it is overwritten. It must start with the device
      // serial "Z1_" and end in ".csv".
      suggested = file->FileNameText();
      // The folder "missing" is never created, so writing into it fails.
      file->SetFileNameText(folder + QStringLiteral("/run.csv"));
      test::ModalWatcher watcher;
      watcher.Expect("zep::gui::CMessageDlg", [&](QWidget* m) {
        message = static_cast<CMessageDlg*>(m)->Text();
        test::Screenshot(*m, QStringLiteral("export-write-error-message"));
        test::ClickButtonId(m, 1);
      });
      w.NextButton()->click();
      // The wait ends either on the message or on the wizard closing. The next check then fails at
      // once if the wizard closed, instead of timing out.
      QTRY_VERIFY(watcher.Seen() >= 1 || !w.isVisible());
      QVERIFY(w.isVisible());
      test::Screenshot(w, QStringLiteral("export-178-after-write-error"));
      QCOMPARE(Current<CFileSelectionPage>(w), file);
      QCOMPARE(file->FileNameText(), folder + QStringLiteral("/run.csv"));
      file->SetFileNameText(good);
      w.NextButton()->click();
      QTRY_VERIFY_WITH_TIMEOUT(w.CurrentPage()->TemplateId() == 180, kExportTimeoutMs);
      w.NextButton()->click();
    });
    QCOMPARE(result, int(QDialog::Accepted));
    // The message names the file, the system's reason and the folder it lies in.
    QVERIFY2(message.startsWith(QStringLiteral("Unable to write file \"")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("No such file or directory")), qPrintable(message));
    QVERIFY2(message.contains(settings.Dir()), qPrintable(message));
    QVERIFY2(QFileInfo(suggested).fileName().startsWith(QStringLiteral("Z1_")) && suggested.endsWith(QStringLiteral(".csv")),
             qPrintable(suggested));
    // Only the chosen sub-dataset, with the chosen date format.
    const QByteArray written = ReadAll(good);
    QVERIFY(written.contains("chosen"));
    QVERIFY(!written.contains("skipped"));
    QCOMPARE(LoadExportFormat().dateFormat, std::string("YYYY-MM-DD"));
  }

  // Eight large single-record datasets are written to separate files, and Cancel is pressed after
  // two of them have been written.
  void cancelWhileWritingKeepsWhatWasWritten() {
    test::TempSettings settings;
    CDatasetTree store;
    std::string values = "0,OK,OK,100000,200000";
    // 200000 extra values per record make each dataset slow enough to write that Cancel lands
    // between files.
    for (int i = 0; i < 200000; ++i) values += i % 2 ? ",-45.2" : ",-47.85";
    CDeviceNode* device = store.AddDevice(std::make_unique<CDevice>("S1"));
    // One sub-dataset per dataset, so the progress bar counts to 8.
    for (int i = 0; i < 8; ++i) AddDataset(device, "SPEC", 1, values, "big " + std::to_string(i));
    // multipleFiles is saved before the wizard starts, so each dataset goes to its own file:
    // big.csv, then big1.csv, and so on.
    ExportFormatParameters params = LoadExportFormat();
    params.multipleFiles = true;
    SaveExportFormat(params);
    const QString path = settings.Dir() + QStringLiteral("/big.csv");

    int steps = 0;
    const int result = RunWizard(store, [&](CGenericWizardDlg& w) {
      Current<CDeviceSelectionPage>(w)->CompleteButton()->setChecked(true);
      // Three clicks, since Complete Database skips the dataset page: file type, format, file
      // page.
      for (int i = 0; i < 3; ++i) w.NextButton()->click();
      Current<CFileSelectionPage>(w)->SetFileNameText(path);
      w.NextButton()->click();
      auto* progress = Current<CDatasetExportProgressPage>(w);
      QVERIFY(progress);
      // While writing, only Cancel is available.
      QVERIFY(!w.BackButton()->isEnabled() && !w.NextButton()->isEnabled() && w.CancelButton()->isEnabled());
      // At least two datasets done means big.csv and big1.csv are complete before Cancel.
      QTRY_VERIFY_WITH_TIMEOUT(progress->Bar()->value() >= 2, kExportTimeoutMs);
      QCOMPARE(progress->Bar()->maximum(), 8);
      QVERIFY(!progress->CurrentName().isEmpty());
      test::Screenshot(w, QStringLiteral("export-285-progress"));
      w.CancelButton()->click();
      // The bar is read after Cancel and must show fewer than all 8 steps.
      steps = progress->Bar()->value();
    });
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(steps < 8);
    // The first files are complete and stay; nothing was written after the stop.
    const QByteArray first = ReadAll(path);
    QVERIFY(first.contains("big 0"));
    // The first file ends with two CRLF pairs, which the test takes as its complete end.
    QVERIFY(first.endsWith("\r\n\r\n"));
    QVERIFY(QFile::exists(settings.Dir() + QStringLiteral("/big1.csv")));
    QVERIFY(!QFile::exists(settings.Dir() + QStringLiteral("/big7.csv")));
  }
};

QTEST_MAIN(ExportWizardTest)
#include "ExportWizardTest.moc"
