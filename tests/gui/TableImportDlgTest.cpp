// The import dialog and the import command of a row list: preview, headings, validity of the
// choice, the summary of what would be added, the file messages and the count message.
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include "GuiTestSupport.h"
#include "gui/widgets/MessageDlg.h"
#include "config/CableItem.h"
#include "config/CellNameTableItem.h"
#include "config/StandardItem.h"
#include "gui/config_editor/ConfTableImportDlg.h"
#include "gui/config_editor/ImportPreviewModel.h"
#include "gui/config_editor/RowEditing.h"

using namespace zep;
using namespace zep::gui;

namespace {

const std::vector<std::string> kCableLines = {"Frequency;Loss", "100 MHz;1.5", "1 GHz;2.5"};

// Reads a header label of the preview model with the display role, in either orientation.
QString Head(const QAbstractItemModel* model, int section, Qt::Orientation orientation) {
  return model->headerData(section, orientation, Qt::DisplayRole).toString();
}

// Runs the import command on `path`, choosing semicolons and lines 2 to 3 in the dialog; answers
// the texts of the messages shown.
QStringList ImportCableFile(CCableItem& cable, const QString& path, bool* added = nullptr) {
  QStringList messages;
  test::ModalWatcher watcher;
  auto record = [&messages](QWidget* w) {
    messages << static_cast<CMessageDlg*>(w)->Text();
    w->close();
  };
  // The empty class name is paired with a handler that checks the widget type itself. The import
  // dialog is filled in and confirmed; any other widget passed here is recorded and closed as a
  // message.
  watcher.Expect("", [&](QWidget* w) {
    if (auto* dialog = qobject_cast<CConfTableImportDlg*>(w)) {
      dialog->SeparatorList()->setCurrentIndex(2);
      dialog->StartEdit()->setText(QStringLiteral("2"));
      dialog->EndEdit()->setText(QStringLiteral("3"));
      dialog->OkButton()->click();
    } else {
      record(w);
    }
  });
  watcher.Expect("zep::gui::CMessageDlg", record);
  // The null parent and section 0 are passed straight through. The returned bool tells whether any
  // rows were added.
  const bool result = ImportItemRows(nullptr, cable, 0, path);
  if (added) *added = result;
  return messages;
}

}  // namespace

class TableImportDlgTest : public QObject {
  Q_OBJECT
 private slots:
  // init and cleanup run around every test slot, so each slot works on fresh temporary settings
  // that are dropped afterwards.
  void init() { settings_ = std::make_unique<test::TempSettings>(); }
  void cleanup() { settings_.reset(); }

  void previewHeadingsAndSummaryFollowTheChoice() {
    CCableItem cable;
    // The lines are given directly, without a file. The end edit starts at the line count, 3 here.
    CConfTableImportDlg dialog(cable, 0, kCableLines);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Import"));
    QVERIFY(dialog.SeparatorList()->itemText(0).startsWith(QStringLiteral("System setting (")));
    QCOMPARE(dialog.EndEdit()->text(), QStringLiteral("3"));
    QCOMPARE(dialog.ColumnEdits().size(), size_t{2});  // no third field for cables
    const QAbstractItemModel* model = dialog.Preview()->model();

    // Index 2 chooses semicolons. Headings then join the column number with the field name, and a
    // star in the row heading marks a chosen line.
    dialog.SeparatorList()->setCurrentIndex(2);
    QCOMPARE(model->columnCount(), 2);
    QCOMPARE(Head(model, 0, Qt::Horizontal), QStringLiteral("1 Frequency"));
    QCOMPARE(Head(model, 1, Qt::Horizontal), QStringLiteral("2 Attenuation Factor"));
    QCOMPARE(Head(model, 0, Qt::Vertical), QStringLiteral("1 *"));
    QVERIFY(dialog.OkButton()->isEnabled());
    QCOMPARE(dialog.Summary()->text(),
             QStringLiteral("2 of 3 chosen rows can be added.\nLine 1 is left out: Invalid Input: Legal frequency values "
                            "range from 100 kHz to 3 GHz."));

    // Start and end the wrong way round choose the same lines.
    dialog.StartEdit()->setText(QStringLiteral("3"));
    dialog.EndEdit()->setText(QStringLiteral("2"));
    QCOMPARE(Head(model, 0, Qt::Vertical), QStringLiteral("1"));
    QCOMPARE(Head(model, 1, Qt::Vertical), QStringLiteral("2 *"));
    QCOMPARE(Head(model, 2, Qt::Vertical), QStringLiteral("3 *"));
    QCOMPARE(dialog.Tokens(), (std::vector<std::string>{"100 MHz", "1.5", "1 GHz", "2.5"}));
    QCOMPARE(dialog.Summary()->text(), QStringLiteral("2 of 2 chosen rows can be added."));
    // The summary label's accessible name carries the same text as the label.
    QCOMPARE(QAccessible::queryAccessibleInterface(dialog.Summary())->text(QAccessible::Name), dialog.Summary()->text());

    // The same column twice: OK is disabled and the headings are plain numbers.
    dialog.ColumnEdits()[1]->setText(QStringLiteral("1"));
    // Both fields now point at column 1. In that state the dialog has no tokens and no summary.
    QVERIFY(!dialog.OkButton()->isEnabled());
    QCOMPARE(Head(model, 0, Qt::Horizontal), QStringLiteral("1"));
    QVERIFY(dialog.Tokens().empty());
    QVERIFY(dialog.Summary()->text().isEmpty());
    // Only two columns exist in the preview, so column 3 cannot be chosen.
    dialog.ColumnEdits()[1]->setText(QStringLiteral("3"));  // beyond the preview
    QVERIFY(!dialog.OkButton()->isEnabled());
    dialog.ColumnEdits()[1]->setText(QStringLiteral("2"));
    // Lines are numbered from 1, so start 0 is refused.
    dialog.StartEdit()->setText(QStringLiteral("0"));
    QVERIFY(!dialog.OkButton()->isEnabled());
    // Semicolon lines split at commas give a single column, so column 2 no longer exists. OK stays
    // disabled even with start back at 1.
    dialog.SeparatorList()->setCurrentIndex(1);  // commas: one column only
    dialog.StartEdit()->setText(QStringLiteral("1"));
    QVERIFY(!dialog.OkButton()->isEnabled());
  }

  void previewSplitsAtEverySeparatorAndKeepsAtMost64Columns() {
    CStandardItem standard;
    QString wide;
    // Seventy numbers, each followed by a comma, make 71 fields, the last one empty. The preview
    // keeps only the first 64.
    for (int i = 0; i < 70; ++i) wide += QStringLiteral("%1,").arg(i);
    CConfTableImportDlg dialog(standard, 1, {wide.toStdString(), "\"1 MHz,5\",2,0"});
    // A standard item offers three field columns, where a cable offers two.
    QCOMPARE(dialog.ColumnEdits().size(), size_t{3});
    dialog.SeparatorList()->setCurrentIndex(1);
    const QAbstractItemModel* model = dialog.Preview()->model();
    QCOMPARE(model->columnCount(), 64);
    // The comma inside the quotes still splits the field, so the first cell starts with the quote
    // mark.
    QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral("\"1 MHz"));  // quotes have no meaning
    QCOMPARE(Head(model, 2, Qt::Horizontal), QStringLiteral("3 Steepness"));
    // Column 4 lies beyond the item's three fields, so its heading is the bare number.
    QCOMPARE(Head(model, 3, Qt::Horizontal), QStringLiteral("4"));
    // The table exposes its cells to screen readers.
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(dialog.Preview());
    QVERIFY(table && table->tableInterface());
    QCOMPARE(table->tableInterface()->columnCount(), 64);
  }

  void fullTableIsReported() {
    CCellNameTableItem cells;
    // After these 49 rows, the expected summary shows room for just one more chosen row.
    for (int i = 0; i < 49; ++i) cells.AddRow(i, "x");
    CConfTableImportDlg dialog(cells, 0, {"100,a", "101,b", "600,c"});
    dialog.SeparatorList()->setCurrentIndex(1);
    QCOMPARE(dialog.Summary()->text(),
             QStringLiteral("1 of 3 chosen rows can be added.\nThe table is full: the rows after that are left out."));
  }

  void importCommandAddsTheRowsAndReportsTheCount() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cable.txt"));
    // CRLF line endings are read like plain newlines. The heading line fails the frequency check,
    // which leaves two rows.
    test::WriteFile(path, "Frequency;Loss\r\n100 MHz;1.5\r\n1 GHz;2.5\r\n");
    CCableItem cable;
    bool added = false;
    QCOMPARE(ImportCableFile(cable, path, &added),
             QStringList{QStringLiteral("There were 2 table elements imported and added.")});
    QVERIFY(added);
    QCOMPARE(cable.RowCount(0), 2);
    // "1 GHz" is stored as 1e9 and the loss of the first row as 1.5.
    QCOMPARE(cable.Points()[1].frequency.Value(), 1e9);
    QCOMPARE(cable.Points()[0].factor.Value(), 1.5f);
    // Running the same import again reports 0 rows and makes ImportItemRows return false.
    QCOMPARE(ImportCableFile(cable, path, &added),
             QStringList{QStringLiteral("There were 0 table elements imported and added.")});
    QVERIFY(!added);
  }

  void unreadableAndEmptyFilesAreReported() {
    QTemporaryDir dir;
    CCableItem cable;
    // Only the file name appears in the message. Here it is shortened to its first 15 and last 15
    // characters joined by "...".
    const QString missing = dir.filePath(QStringLiteral("a-rather-long-calibration-file-name.txt"));
    QCOMPARE(ImportCableFile(cable, missing),
             QStringList{QStringLiteral("Unable to read import file \"a-rather-long-c...n-file-name.txt\".")});
    const QString empty = dir.filePath(QStringLiteral("empty.txt"));
    test::WriteFile(empty, "");
    QCOMPARE(ImportCableFile(cable, empty), QStringList{QStringLiteral("Unable to find any text lines in \"empty.txt\".")});
    const QString folder = dir.filePath(QStringLiteral("folder.txt"));
    // A directory carrying a file name gets the same read message as a missing file.
    QVERIFY(QDir().mkdir(folder));
    QCOMPARE(ImportCableFile(cable, folder), QStringList{QStringLiteral("Unable to read import file \"folder.txt\".")});
    QCOMPARE(cable.RowCount(0), 0);
  }

  void longFilesAreReadUpToTheMaximumRows() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.txt"));
    QByteArray text;
    // 300 data lines with no heading. The dialog chooses and previews only the first 200.
    for (int i = 1; i <= 300; ++i) text += QByteArray::number(i) + " MHz;1\n";
    test::WriteFile(path, text);
    CCableItem cable;
    QString end;
    int lines = 0;
    test::ModalWatcher watcher;
    watcher.Expect("zep::gui::CConfTableImportDlg", [&](QWidget* w) {
      auto* dialog = static_cast<CConfTableImportDlg*>(w);
      end = dialog->EndEdit()->text();
      lines = dialog->Preview()->model()->rowCount();
      // Rejecting the dialog adds nothing, so ImportItemRows returns false.
      dialog->reject();
    });
    QVERIFY(!ImportItemRows(nullptr, cable, 0, path));
    QCOMPARE(end, QStringLiteral("200"));
    QCOMPARE(lines, 200);

    // A full table does nothing at all.
    for (int i = 1; i <= 200; ++i) cable.AddPoint(i * 1e6, 1);
    // With 200 points already in the table, the import returns false without opening the dialog,
    // so the watcher still counts one.
    QVERIFY(!ImportItemRows(nullptr, cable, 0, path));
    QCOMPARE(watcher.Seen(), 1);
  }

  void droppedFilesNameTheirLocalPath() {
    QMimeData data;
    // An empty mime object gives an empty path. Among the URLs, the non-local one is passed over
    // for the local file, and a null pointer also gives an empty path.
    QCOMPARE(DroppedImportFile(&data), QString());
    data.setUrls({QUrl(QStringLiteral("https://example.org/a.txt")), QUrl::fromLocalFile(QStringLiteral("/tmp/cal.txt"))});
    QCOMPARE(DroppedImportFile(&data), QStringLiteral("/tmp/cal.txt"));
    QCOMPARE(DroppedImportFile(nullptr), QString());
  }

  void screenshot() {
    CCableItem cable;
    // Three fields per line, one remark left empty. Start 2 leaves the heading line out of the
    // choice in the screenshot.
    CConfTableImportDlg dialog(cable, 0, {"Frequency;Loss;Remark", "100 MHz;1.5;ok", "1 GHz;2.5;", "3 GHz;1000;too high"});
    dialog.SeparatorList()->setCurrentIndex(2);
    dialog.StartEdit()->setText(QStringLiteral("2"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    test::SaveScreenshot(dialog, QStringLiteral("table-import"));
  }

 private:
  // Held by pointer so that init can create the settings and cleanup destroy them around each
  // slot.
  std::unique_ptr<test::TempSettings> settings_;
};

QTEST_MAIN(TableImportDlgTest)
#include "TableImportDlgTest.moc"
