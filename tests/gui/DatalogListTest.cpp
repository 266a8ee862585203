// The dataset list of the Read Out Data window: rows, expand and collapse, sorting, picking the
// current dataset, and the reactions to the update hints of a read-out.
#include <QAccessible>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include "DatasetFixture.h"
#include "GuiTestSupport.h"
#include "gui/datalog/DatasetDlg.h"
#include "gui/datalog/DatasetListModel.h"
#include "gui/datalog/DatasetPage.h"
#include "datalog/DatasetReadout.h"
#include "gui/datalog/ExpandButtonDelegate.h"
#include "link/Session.h"

using namespace zep;
using namespace zep::gui;

namespace {

const char* kVal = "2,OK,OK,-12.5,OK,0";

// Three datasets: a VAL, a SPEC with three sub-datasets, a VAL recorded earlier than both.
void AddThree(test::DatalogWindow& w) {
  test::AddDataset(w.Store(), {"VAL", kVal, {}, "07.03.07", "14:05:30", "first"});
  test::AddDataset(w.Store(), {"SPEC", "4,OK,OK,100000,2,-1,-2", {}, "08.03.07", "09:00:00", "second", 3});
  test::AddDataset(w.Store(), {"VAL", kVal, {}, "01.01.07", "10:00:00", "third"});
}

QStringList Column(const DatasetListModel& m, int column) {
  QStringList texts;
  for (int r = 0; r < m.rowCount(); ++r) texts << m.index(r, column).data().toString();
  return texts;
}

}  // namespace

class DatalogListTest : public QObject {
  Q_OBJECT
 private slots:
  void rowsExpandAndCollapse() {
    test::TempSettings settings;
    test::DatalogWindow w;
    AddThree(w);
    w.Finished();
    DatasetListModel& m = *w.list->Model();
    QVERIFY(!w.list->Grid()->isHidden());
    QCOMPARE(m.rowCount(), 3);
    QCOMPARE(m.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Num"));
    QCOMPARE(Column(m, 0), QStringList({"1", "2", "3"}));
    QCOMPARE(Column(m, 2), QStringList({"1", "3", "1"}));  // Num: the sub-dataset count above 1
    QCOMPARE(m.index(1, 0).data(DatasetListModel::kExpandRole).toInt(), 1);
    QCOMPARE(m.index(0, 0).data(DatasetListModel::kExpandRole).toInt(), 0);

    // A click on the button opens the sub rows below the dataset row.
    QTableView* grid = w.list->Grid();
    const QRect cell = grid->visualRect(m.index(1, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, ExpandButtonDelegate::ButtonRect(cell).center());
    QCOMPARE(m.rowCount(), 5);
    QCOMPARE(Column(m, 1), QStringList({"1", "1", "2", "3", "1"}));
    QCOMPARE(Column(m, 3), QStringList({"VAL", "SPEC", "SPEC", "SPEC", "VAL"}));
    QCOMPARE(m.index(2, 2).data().toString(), QStringLiteral("3"));
    QCOMPARE(m.index(2, 0).data().toString(), QString());
    QCOMPARE(m.index(2, 6).data().toString(), QString());          // sub rows have no comment
    QCOMPARE(m.index(3, 5).data().toString(), QStringLiteral("03/08/2007 09:02:00"));
    QCOMPARE(m.index(1, 0).data(DatasetListModel::kExpandRole).toInt(), 2);

    // The keyboard closes and opens them on the focused dataset row.
    grid->setCurrentIndex(m.index(1, 1));
    QTest::keyClick(grid, Qt::Key_Minus);
    QCOMPARE(m.rowCount(), 3);
    QTest::keyClick(grid, Qt::Key_Plus);
    QCOMPARE(m.rowCount(), 5);

    // Sorting collapses every open row first, then orders the datasets by their time.
    m.sort(5, Qt::AscendingOrder);
    QCOMPARE(m.rowCount(), 3);
    QCOMPARE(Column(m, 6), QStringList({"third", "first", "second"}));
    m.sort(5, Qt::DescendingOrder);
    QCOMPARE(Column(m, 6), QStringList({"second", "first", "third"}));
    m.sort(3, Qt::AscendingOrder);  // stable among equal types
    QCOMPARE(Column(m, 6), QStringList({"second", "first", "third"}));
    QCOMPARE(Column(m, 0), QStringList({"2", "1", "3"}));  // a row keeps its number
  }

  void pickingARowMakesItCurrent() {
    test::TempSettings settings;
    test::DatalogWindow w;
    AddThree(w);
    w.Finished();
    DatasetListModel& m = *w.list->Model();
    QTableView* grid = w.list->Grid();
    QVERIFY(w.pages->Tabs()->isHidden());

    m.Expand(1);
    grid->selectRow(3);  // the third sub-dataset of the spectrum dataset
    const CurrentDataset& current = w.doc.Current();
    QCOMPARE(current.GetState(), CurrentDataset::kPicked);
    QCOMPARE(current.SubIndex(), 2);
    QCOMPARE(current.Entry(), w.Store().DeviceAt(0)->DatasetAt(1));
    QVERIFY(!w.pages->Tabs()->isHidden());
    QCOMPARE(w.pages->Tabs()->count(), 4);
    QCOMPARE(w.pages->Tabs()->tabText(0), QStringLiteral("Values"));
    QCOMPARE(w.pages->Tabs()->tabText(1), QStringLiteral("Plot"));
    QCOMPARE(w.pages->Tabs()->tabText(2), QStringLiteral("Configuration"));
    QCOMPARE(w.pages->Tabs()->tabText(3), QStringLiteral("Exposure"));

    grid->selectRow(0);  // a dataset row: its first sub-dataset
    QCOMPARE(current.SubIndex(), 0);
    QCOMPARE(current.Dataset()->GetType(), dstype::kVal);

    // A full refill after an operation keeps the current dataset's row selected.
    w.Finished();
    QCOMPARE(grid->selectionModel()->selectedRows().value(0).row(), 0);
    QCOMPARE(current.GetState(), CurrentDataset::kPicked);

    grid->clearSelection();
    QCOMPARE(current.GetState(), CurrentDataset::kEmpty);
    QVERIFY(w.pages->Tabs()->isHidden());
  }

  // Tab leaves the list for the page tabs and the page; arrows move within the list; Ctrl+Tab and
  // Ctrl+PgDn switch pages from anywhere in the window.
  void keyboardReachesThePages() {
    test::TempSettings settings;
    test::DatalogWindow w;
    AddThree(w);
    w.Finished();
    w.top->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.top.get()));
    QTableView* grid = w.list->Grid();
    grid->selectRow(0);
    grid->setFocus();
    const CDatasetNode* first = w.doc.Current().Entry();
    QTabWidget* tabs = w.pages->Tabs();
    auto inPage = [tabs] {
      QWidget* focus = QApplication::focusWidget();
      return focus && tabs->currentWidget() && tabs->currentWidget()->isAncestorOf(focus);
    };

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(tabs->tabBar()));
    QCOMPARE(w.doc.Current().Entry(), first);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(inPage());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(tabs->tabBar()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));
    QCOMPARE(w.doc.Current().Entry(), first);

    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(w.doc.Current().Entry(), w.Store().DeviceAt(0)->DatasetAt(1));
    QCOMPARE(tabs->currentIndex(), 0);
    QTest::keyClick(grid, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(tabs->currentIndex(), 1);
    QTest::keyClick(grid, Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(tabs->currentIndex(), 2);
    QTest::keyClick(grid, Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(tabs->currentIndex(), 1);
    QCOMPARE(w.doc.Current().Entry(), w.Store().DeviceAt(0)->DatasetAt(1));
  }

  // The filter of the selection dialog keeps the rows that hold every word typed, in any column it
  // looks at and in any case; sorting keeps the filter.
  void selectionDialogFiltersLongLists() {
    test::TempSettings settings;
    CDatasetTree tree;
    test::AddDataset(tree, {"VAL", kVal, {}, "07.03.07", "14:05:30", "roof north"});
    test::AddDataset(tree, {"SPEC", "4,OK,OK,100000,1,-1", {}, "06.03.07", "09:00:00", "roof south"});
    test::AddDataset(tree, {"VAL", kVal, {}, "08.03.07", "10:00:00", "street"});
    std::vector<CDatasetHeader*> headers;
    for (std::size_t i = 0; i < 3; ++i) headers.push_back(tree.DeviceAt(0)->DatasetAt(i)->Header());
    DatasetSelectionModel model(headers);
    CDatasetDlg dialog(model);
    QTableView* grid = dialog.Page()->Grid();
    auto shown = [grid, &dialog] {
      QStringList comments;
      for (int r = 0; r < grid->model()->rowCount(); ++r)
        if (!grid->isRowHidden(r)) comments << dialog.Page()->Model()->index(r, 5).data().toString();
      return comments;
    };
    const struct {
      const char* filter;
      QStringList rows;
    } cases[] = {
        {"", {"roof north", "roof south", "street"}},
        {"ROOF", {"roof north", "roof south"}},
        {"val roof", {"roof north"}},
        {"spec", {"roof south"}},
        {"nothing", {}},
    };
    for (const auto& c : cases) {
      dialog.Page()->Filter()->setText(QString::fromLatin1(c.filter));
      QCOMPARE(shown(), c.rows);
    }
    dialog.Page()->Filter()->setText(QStringLiteral("roof"));
    dialog.Page()->Model()->sort(4, Qt::AscendingOrder);
    QCOMPARE(shown(), QStringList({"roof south", "roof north"}));
  }

  void hintsOfAReadout() {
    test::TempSettings settings;
    test::DatalogWindow w;
    DatasetListModel& m = *w.list->Model();
    QVERIFY(w.list->Grid()->isHidden());

    // A running operation draws every cell disabled; each dataset that arrives is a new last row.
    w.doc.UpdateAllViews(nullptr, UpdateHint::OperationStarted, nullptr);
    test::AddDataset(w.Store(), {"VAL", kVal});
    w.doc.UpdateAllViews(nullptr, UpdateHint::DatasetAdded, w.Store().DeviceAt(0));
    QVERIFY(!w.list->Grid()->isHidden());
    QCOMPARE(m.rowCount(), 1);
    test::AddDataset(w.Store(), {"LIST", "30,1,-1,OK,OK,OK", {}, "07.03.07", "15:00:00", "late"});
    w.doc.UpdateAllViews(nullptr, UpdateHint::DatasetAdded, w.Store().DeviceAt(0));
    QCOMPARE(m.rowCount(), 2);
    QCOMPARE(m.index(1, 6).data().toString(), QStringLiteral("late"));
    m.SetBusy(true);
    QCOMPARE(m.flags(m.index(1, 1)) & Qt::ItemIsEnabled, Qt::ItemFlags());
    QCOMPARE(m.index(1, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(240, 240, 240));

    w.Finished();
    QVERIFY(m.flags(m.index(1, 1)) & Qt::ItemIsEnabled);
    QVERIFY(!m.index(1, 1).data(Qt::BackgroundRole).isValid());

    // The list reads to a screen reader cell by cell.
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(w.list->Grid());
    QVERIFY(table && table->tableInterface());
    QAccessibleInterface* cell = table->tableInterface()->cellAt(1, 3);
    QVERIFY(cell);
    QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("LIST"));

    // An emptied store hides the list and leaves no current dataset.
    w.list->Grid()->selectRow(1);
    QCOMPARE(w.doc.Current().GetState(), CurrentDataset::kPicked);
    w.Store().Clear();
    w.Finished();
    QVERIFY(w.list->Grid()->isHidden());
    QCOMPARE(m.rowCount(), 0);
    QCOMPARE(w.doc.Current().GetState(), CurrentDataset::kEmpty);
  }

  void selectionDialogFollowsItsModel() {
    test::TempSettings settings;
    CDatasetTree tree;
    test::AddDataset(tree, {"VAL", kVal, {}, "07.03.07", "14:05:30", "one"});
    test::AddDataset(tree, {"SPEC", "4,OK,OK,100000,1,-1", {}, "06.03.07", "09:00:00", "two", 3});
    std::vector<CDatasetHeader*> headers = {tree.DeviceAt(0)->DatasetAt(0)->Header(),
                                            tree.DeviceAt(0)->DatasetAt(1)->Header()};
    DatasetSelectionModel model(headers);
    model.SelectAll();
    CDatasetDlg dialog(model);
    DatasetSelectionTableModel& rows = *dialog.Page()->Model();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Select Datasets"));
    QVERIFY(dialog.Page()->Button(1017)->isHidden());  // sub-indices: the export's only
    QCOMPARE(rows.index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));

    // A sub-dataset deselected shows the row indeterminate; a click checks it again.
    headers[1]->SetSubSelected(1, false);
    rows.Refresh();
    QCOMPARE(rows.index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::PartiallyChecked));
    QVERIFY(rows.setData(rows.index(1, 0), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(headers[1]->AllSelected());

    // OK needs a selection; "All Selected" takes the highlighted rows.
    dialog.Page()->Button(1016)->click();  // invert: nothing left
    QVERIFY(!dialog.OkButton()->isEnabled());
    dialog.Page()->Grid()->selectRow(1);
    dialog.Page()->Button(1015)->click();
    QVERIFY(dialog.OkButton()->isEnabled());
    QVERIFY(!headers[0]->AnySelected());
    QVERIFY(headers[1]->AllSelected());

    // Sorting by time shows the earlier dataset first and keeps the check boxes with their rows.
    rows.sort(4, Qt::AscendingOrder);
    QCOMPARE(rows.index(0, 5).data().toString(), QStringLiteral("two"));
    QCOMPARE(rows.index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));

    // The read-out ended while the dialog was open: everything is disabled, the frame closes it.
    model.Disable();
    QVERIFY(!dialog.OkButton()->isEnabled());
    QVERIFY(!dialog.CancelButton()->isEnabled());
    QVERIFY(!dialog.Page()->Grid()->isEnabled());
    QVERIFY(!dialog.Page()->Button(1014)->isEnabled());
  }
};

QTEST_MAIN(DatalogListTest)
#include "DatalogListTest.moc"
