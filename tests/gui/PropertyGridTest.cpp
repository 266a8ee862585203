// The item editor's property grid: what a user types or scrolls over one cell never reaches another.
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QWheelEvent>

#include "ConfigEditorSupport.h"
#include "gui/config_editor/ConfigEditTableDlg.h"
#include "gui/config_editor/PropertyGrid.h"

using namespace zep;
using namespace zep::gui;
using test::ConfigWindow;

namespace {

int GridRow(const PropertyGridModel& model, const char* caption) {
  for (int r = 0; r < model.rowCount(); ++r)
    if (model.index(r, 0).data().toString() == QLatin1String(caption)) return r;
  return -1;
}

// Every value cell's text, to see that nothing but the edited cell changed.
QStringList Values(const PropertyGridModel& model) {
  QStringList values;
  for (int r = 0; r < model.rowCount(); ++r) values << model.index(r, 1).data().toString();
  return values;
}

}  // namespace

class PropertyGridTest : public QObject {
  Q_OBJECT
 private slots:
  // A date typed into the Calibration Date cell (only its "..." button changes it): a key the
  // cell does not take must not move to another cell and start editing it there (the MNOL once
  // took "1" that way).
  void keysTypedOnACellStayThere() {
    test::TempSettings settings;
    ConfigWindow w;
    QVERIFY(w.Started());
    test::Fill(*w.Config(), TableKind::Antennas, test::Antennas(1));
    w.Select(false, {0});
    CConfigEditTableDlg* editor = w.View().Editor();
    PropertyGridModel& model = *editor->PropertyModel();
    QTableView* grid = editor->PropertyGrid();
    const QStringList before = Values(model);
    QCOMPARE(model.index(GridRow(model, "MNOL"), 1).data().toString(), QStringLiteral("0 dBm"));

    const int row = GridRow(model, "Calibration Date");
    QVERIFY(row >= 0);
    grid->setFocus(Qt::OtherFocusReason);
    grid->setCurrentIndex(model.index(row, 1));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("01.06.2025"));
    // Focus leaves the grid: whatever editor is open commits now.
    w.Focus(false);
    QApplication::processEvents();
    QCOMPARE(grid->currentIndex().row(), row);
    QCOMPARE(Values(model), before);
  }

  // A wheel turned over an open choice list scrolls the grid; it does not pick another entry.
  void wheelOverAnOpenChoiceChangesNothing() {
    test::TempSettings settings;
    ConfigWindow w;
    QVERIFY(w.Started());
    test::Fill(*w.Config(), TableKind::Antennas, test::Antennas(1));
    w.Select(false, {0});
    CConfigEditTableDlg* editor = w.View().Editor();
    PropertyGridModel& model = *editor->PropertyModel();
    QTableView* grid = editor->PropertyGrid();
    const QStringList before = Values(model);
    const QModelIndex property = model.index(GridRow(model, "Property"), 1);
    grid->setCurrentIndex(property);
    grid->edit(property);
    auto* box = grid->findChild<QComboBox*>();
    QVERIFY(box);
    const QPointF at = box->rect().center();
    QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &wheel);
    w.Focus(false);
    QApplication::processEvents();
    QCOMPARE(Values(model), before);
  }
};

QTEST_MAIN(PropertyGridTest)
#include "PropertyGridTest.moc"
