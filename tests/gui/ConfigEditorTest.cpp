// The configuration window: both panes, the enabling of its commands, clipboard, drag and drop,
// the item editor's cells and row lists, and undo/redo.
#include <QAccessible>
#include <QClipboard>
#include <QDockWidget>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QLabel>
#include <QUndoStack>
#include <QCalendarWidget>
#include <QPainter>
#include <QStandardItemModel>
#include <QTableWidget>

#include "ConfigEditorSupport.h"
#include "gui/widgets/MessageDlg.h"
#include "app/Prompts.h"
#include "config/ConfigFile.h"
#include "config/SetupItem.h"
#include "config/transfer/SlotPlacement.h"
#include "gui/config_editor/ConfFileTypeSelectionDlg.h"
#include "gui/config_editor/ConfigEditListDlg.h"
#include "gui/config_editor/EditAntDlg.h"
#include "gui/config_editor/ItemClipboard.h"
#include "gui/config_editor/PropertyGrid.h"
#include "gui/link/DeviceLink.h"
#include "gui/widgets/DateSelectionDlg.h"
#include "gui/widgets/ZEPTSGridDelegate.h"

using namespace zep;
using namespace zep::gui;
using test::ConfigWindow;

namespace {

// Answers the next message with `button` and keeps its text.
void AnswerMessage(test::ModalWatcher& watcher, int button, QString* text = nullptr) {
  // The lambda reads the dialog's text before clicking, because the click answers and closes the
  // dialog; a null text pointer skips the capture and only answers.
  watcher.Expect("zep::gui::CMessageDlg", [button, text](QWidget* w) {
    if (text) *text = static_cast<CMessageDlg*>(w)->Text();
    test::ClickButtonId(w, button);
  });
}

// Scans column 0 for an exact caption match and returns the first matching row, or -1 when no row
// has that caption. With -1, the helpers below build an invalid index.
int GridRow(PropertyGridModel& model, const char* caption) {
  for (int r = 0; r < model.rowCount(); ++r)
    if (model.index(r, 0).data().toString() == QLatin1String(caption)) return r;
  return -1;
}

// Writes to the value column (column 1) of the row found by caption, with the edit role. The
// model's setData result is returned, so a refused value gives false.
bool SetCell(PropertyGridModel& model, const char* caption, const QVariant& value) {
  return model.setData(model.index(GridRow(model, caption), 1), value, Qt::EditRole);
}

// Reads the value column as display text. An unknown caption gives an invalid index, whose data
// converts to an empty string.
QString Cell(PropertyGridModel& model, const char* caption) { return model.index(GridRow(model, caption), 1).data().toString(); }

// Serialises every item of the table, in table order, with the same writer the clipboard uses. Two
// snapshots are equal only when the content and the order of the items match, which is how the
// undo tests compare states.
std::string TableBytes(ConfigDocument& doc, TableKind kind) {
  std::vector<const CConfigItem*> items;
  for (const auto& item : doc.Core().GetTable(kind)) items.push_back(item.get());
  return WriteClipboardBytes(items);
}

}  // namespace

// QtTest runs each private slot as a test function. A slot ending in _data supplies the rows that
// the slot of the same name without that suffix fetches with QFETCH.
class ConfigEditorTest : public QObject {
  Q_OBJECT
 private slots:
  // Each test builds a fresh window inside temporary settings, so no stored setting leaks from one
  // test into the next.
  void panesShowTheirDocumentsWithCaptions() {
    test::TempSettings settings;
    ConfigWindow w;
    QVERIFY(w.Started());
    // The generated items are named with a prefix and a running number, so row 1 holds "Antenna
    // 2".
    test::Fill(*w.Config(), TableKind::Antennas, test::Antennas(2));
    QCOMPARE(w.Pane(false).CurrentGrid()->model()->rowCount(), 2);
    QCOMPARE(w.Pane(false).CurrentGrid()->model()->index(1, 0).data().toString(), QStringLiteral("Antenna 2"));
    // An untitled configuration is shown as Untitled.zep and an untitled library as Untitled.zel,
    // in their panes' captions.
    QCOMPARE(w.Frame().ConfigurationPane()->windowTitle(), QStringLiteral("Configuration (Untitled.zep)"));
    QCOMPARE(w.Frame().LibraryPane()->windowTitle(), QStringLiteral("Library (Untitled.zel)"));

    // Both panes follow one tab; only one holds a selection.
    w.Pane(true).Tabs()->setCurrentIndex(ToInt(TableKind::Standards));
    // The tab was switched in the library pane, yet the configuration pane and the configuration
    // document's current table follow it.
    QCOMPARE(w.Pane(false).CurrentTab(), ToInt(TableKind::Standards));
    QCOMPARE(w.Config()->Core().CurrentTable(), ToInt(TableKind::Standards));
    w.Tab(TableKind::Antennas);
    test::Fill(*w.Library(), TableKind::Antennas, test::Antennas(1, "Lib"));
    // Selecting in the library after selecting in the configuration takes the configuration's
    // selection away.
    w.Select(false, {0});
    w.Select(true, {0});
    QVERIFY(!w.Pane(false).HasSelection());
    QVERIFY(w.Pane(true).HasSelection());

    // A change marks the caption; so does a read-only document.
    w.Focus(false);
    // A new item created while the configuration has focus marks only its caption with a trailing
    // star.
    QVERIFY(w.Frame().ExecuteCommand(cmd::kNewItem));
    QCOMPARE(w.Frame().ConfigurationPane()->windowTitle(), QStringLiteral("Configuration (Untitled.zep)*"));
    w.Library()->Core().SetReadOnly(true);
    // The read-only flag is sent to the views with an update hint, after which the library caption
    // carries ", read only".
    w.Library()->Core().UpdateAllViews(UpdateHint::DocumentOpened);
    QCOMPARE(w.Frame().LibraryPane()->windowTitle(), QStringLiteral("Library (Untitled.zel), read only"));

    // A screen reader reads the grids' cells and the buttons by name.
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(w.Pane(false).CurrentGrid());
    // A non-null table interface means assistive technology sees the grid as a table of cells, not
    // as a plain widget.
    QVERIFY(grid && grid->tableInterface());
    QCOMPARE(grid->tableInterface()->cellAt(0, 0)->text(QAccessible::Name), QStringLiteral("Antenna 1"));
    // The copy button's accessible name is its visible caption, "Copy To Library", in the
    // configuration pane.
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(w.Pane(false).CopyButton());
    QCOMPARE(button->text(QAccessible::Name), QStringLiteral("Copy To Library"));
  }

  // The table limit is 20. Starting with 19 antennas and pasting 3 leaves room for one: 19 + 1 =
  // 20, and the other two are dropped after a message.
  void pasteStopsAtTheLimitOfTwenty() {
    test::TempSettings settings;
    ConfigWindow w;
    // The library items are named "Lib 1" to "Lib 3", so the one pasted item can be told apart
    // from the 19 already present.
    test::Fill(*w.Config(), TableKind::Antennas, test::Antennas(19));
    test::Fill(*w.Library(), TableKind::Antennas, test::Antennas(3, "Lib"));
    w.Select(true, {0, 1, 2});
    QVERIFY(w.Frame().ExecuteCommand(cmd::kEditCopy));
    w.Focus(false);
    QVERIFY(w.Enabled(cmd::kEditPaste));
    test::ModalWatcher watcher;
    QString message;
    // The answer is queued before the paste, because the paste raises the message while
    // ExecuteCommand is still running.
    AnswerMessage(watcher, id::kOk, &message);
    QVERIFY(w.Frame().ExecuteCommand(cmd::kEditPaste));
    // The limit in the message text is the same 20 that the item count below reaches.
    QCOMPARE(message, QStringLiteral("Unable to insert all items.\nThe maximum limit was reached (20)."));
    QCOMPARE(w.Config()->Core().ItemCount(TableKind::Antennas), 20);
    QCOMPARE(test::LongNames(*w.Config(), TableKind::Antennas).back(), std::string("Lib 1"));
    // With the table full, Paste is turned off, even though the clipboard still holds antennas.
    QVERIFY(!w.Enabled(cmd::kEditPaste));

    // The library's copy button and command are off while the configuration's table is full.
    w.Select(true, {1});
    // Copy To Configuration would add to the full configuration table, so both its button in the
    // library pane and the command are off.
    QVERIFY(!w.Pane(true).CopyButton()->isEnabled());
    QVERIFY(!w.Enabled(cmd::kCopyToConfiguration));
    // Removing one item (20 → 19) frees a place. Re-selecting makes the pane recompute its button
    // state.
    w.Config()->Core().RemoveItems(TableKind::Antennas, {0});
    w.Select(true, {1});
    QVERIFY(w.Pane(true).CopyButton()->isEnabled());
    QVERIFY(w.Enabled(cmd::kCopyToConfiguration));
    // Copy To Library stays off here because the selection lies in the library itself.
    QVERIFY(!w.Enabled(cmd::kCopyToLibrary));
  }

  // All rows use four antennas, with rows 0 to 3. Moving needs one contiguous block that has a
  // neighbour on that side. A selection split into two blocks turns off both moves, even where
  // each block alone could move.
  void editCommandsFollowTheSelection_data() {
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<bool>("up");
    QTest::addColumn<bool>("down");
    QTest::newRow("first row") << QList<int>{0} << false << true;
    QTest::newRow("last row") << QList<int>{3} << true << false;
    QTest::newRow("middle block") << QList<int>{1, 2} << true << true;
    QTest::newRow("two blocks") << QList<int>{0, 2} << false << false;
    QTest::newRow("two blocks inside") << QList<int>{1, 3} << false << false;
  }

  // Delete and Cut do not depend on the block shape. They stay on for every selection in the
  // table.
  void editCommandsFollowTheSelection() {
    QFETCH(QList<int>, rows);
    QFETCH(bool, up);
    QFETCH(bool, down);
    test::TempSettings settings;
    ConfigWindow w;
    test::Fill(*w.Config(), TableKind::Antennas, test::Antennas(4));
    // The QList fetched from the data row is copied into the std::vector that Select takes.
    w.Select(false, std::vector<int>(rows.begin(), rows.end()));
    QCOMPARE(w.Enabled(cmd::kMoveUp), up);
    QCOMPARE(w.Enabled(cmd::kMoveDown), down);
    // These checks hold for all data rows, whatever the move commands show.
    QVERIFY(w.Enabled(cmd::kDeleteSelection));
    QVERIFY(w.Enabled(cmd::kEditCut));
  }

  // New Item depends on the current table. It is on for antennas and off for setups.
  void newItemAndPasteDependOnTheTable() {
    test::TempSettings settings;
    ConfigWindow w;
    w.Focus(false);
    // Focus is set again after each tab change, so the command state is read for the configuration
    // pane.
    QVERIFY(w.Enabled(cmd::kNewItem));
    w.Tab(TableKind::Setups);
    w.Focus(false);
    // Setup items cannot be created with New Item, so the command is off on that tab.
    QVERIFY(!w.Enabled(cmd::kNewItem));

    // A cable on the clipboard cannot be pasted among antennas.
    w.Tab(TableKind::Cables);
    // The clipboard format is chosen per table kind, so the copied cable offers no data that the
    // antenna table accepts.
    std::vector<std::unique_ptr<CConfigItem>> cables;
    cables.push_back(test::Cable("Cable A"));
    test::Fill(*w.Config(), TableKind::Cables, std::move(cables));
    w.Select(false, {0});
    QVERIFY(w.Frame().ExecuteCommand(cmd::kEditCopy));
    QVERIFY(w.Enabled(cmd::kEditPaste));
    w.Tab(TableKind::Antennas);
    w.Focus(false);
    QVERIFY(!w.Enabled(cmd::kEditPaste));

    // Clipboard data that cannot be read inserts nothing.
    w.Tab(TableKind::Cables);
    w.Focus(false);
    auto* broken = new QMimeData;
    // The mime type matches the cables table, so Paste is offered, but the payload cannot be read.
    // The explicit size keeps the bytes after the first zero byte, which the plain
    // character-pointer constructor would drop.
    broken->setData(ItemMimeType(TableKind::Cables), QByteArray("\x02\x00\x00\x00garbage", 11));
    QApplication::clipboard()->setMimeData(broken);
    test::ModalWatcher watcher;
    QString message;
    AnswerMessage(watcher, id::kOk, &message);
    // The command itself still reports that it ran. The failure shows only as the internal-error
    // message.
    QVERIFY(w.Frame().ExecuteCommand(cmd::kEditPaste));
    QCOMPARE(message, QStringLiteral("Unable to continue current task due to an internal error."));
    // Nothing was inserted: the single cable put in earlier is still the only one.
    QCOMPARE(w.Config()->Core().ItemCount(TableKind::Cables), 1);
  }

  // Copy is run before the document becomes read-only, so the clipboard already holds antennas
  // when Paste is checked.
  void readOnlyConfigurationAllowsOnlyReadingCommands() {
    test::TempSettings settings;
    ConfigWindow w;
    test::Fill(*w.Config(), TableKind::Antennas, test::Antennas(3));
    w.Select(false, {0});
    QVERIFY(w.Frame().ExecuteCommand(cmd::kEditCopy));
    // Read-only status is set on the core document and then announced to the views with the same
    // hint as for opening a document.
    w.Config()->Core().SetReadOnly(true);
    w.Config()->Core().UpdateAllViews(UpdateHint::DocumentOpened);
    w.Select(false, {1});
    // Every command that would change the document, or fill it from the device, must be off. The
    // command id is printed when a check fails.
    for (int id : {cmd::kDeleteSelection, cmd::kEditCut, cmd::kEditPaste, cmd::kNewItem, cmd::kMoveUp, cmd::kMoveDown,
                   cmd::kTransferFromDevice})
      QVERIFY2(!w.Enabled(id), qPrintable(QString::number(id)));
    // Commands that only read the document stay on, including sending it to the device and copying
    // out to the library.
    for (int id : {cmd::kTransferToDevice, cmd::kEditCopy, cmd::kSelectAll, cmd::kCopyToLibrary})
      QVERIFY2(w.Enabled(id), qPrintable(QString::number(id)));
    // Rows greyed; the editor's cells greyed and its row buttons off.
    const QVariant fore = w.Pane(false).CurrentGrid()->model()->index(0, 0).data(Qt::ForegroundRole);
    // Rows of a read-only document use the palette's disabled text colour, so they look greyed
    // rather than hidden.
    QCOMPARE(fore.value<QBrush>().color(), QApplication::palette().color(QPalette::Disabled, QPalette::Text));
    CConfigEditTableDlg* editor = w.View().Editor();
    QVERIFY(editor->isVisible());
    auto* model = editor->PropertyModel();
    // Every row of the value column loses the enabled flag, not only the editable ones.
    for (int r = 0; r < model->rowCount(); ++r) QVERIFY(!(model->flags(model->index(r, 1)) & Qt::ItemIsEnabled));
    // The delegate draws the value cell as disabled but leaves the caption cell (column 0) drawn
    // normally.
    QVERIFY(IsDrawnDisabled(model->index(0, 1)));
    QVERIFY(!IsDrawnDisabled(model->index(0, 0)));
    CConfigEditListDlg* list = editor->RowLists().front();
    // A row is selected first, so Edit and Remove would have something to act on. Their being off
    // then comes from the read-only state, not from an empty selection.
    list->SelectRow(0);
    for (QPushButton* b : {list->NewButton(), list->ImportButton(), list->EditButton(), list->RemoveButton()})
      QVERIFY(!b->isEnabled());
  }

  // The dialog is built with both boxes unchecked. OK is enabled only while at least one box is
  // checked.
  void documentSelectionNeedsOneChoice() {
    // This part runs without a window, so no settings scope is needed until the window is built
    // below.
    CConfFileTypeSelectionDlg dialog(false, false);
    QVERIFY(!dialog.OkButton()->isEnabled());
    // Each click toggles a box, so the second click on the configuration box unchecks it again and
    // disables OK.
    dialog.ConfigurationBox()->click();
    QVERIFY(dialog.OkButton()->isEnabled());
    dialog.ConfigurationBox()->click();
    QVERIFY(!dialog.OkButton()->isEnabled());
    dialog.LibraryBox()->click();
    QVERIFY(dialog.OkButton()->isEnabled());
    // After the clicks only the library box remains checked.
    QVERIFY(!dialog.Configuration() && dialog.Library());

    // New empties only the chosen document.
    test::TempSettings settings;
    ConfigWindow w;
    test::Fill(*w.Config(), TableKind::Antennas, test::Antennas(2));
    test::Fill(*w.Library(), TableKind::Antennas, test::Antennas(2));
    test::ModalWatcher watcher;
    bool bothUnchecked = false;
    // For New, both boxes start unchecked, so the user must pick. The handler checks only the
    // library and confirms.
    watcher.Expect("zep::gui::CConfFileTypeSelectionDlg", [&](QWidget* d) {
      auto* selection = static_cast<CConfFileTypeSelectionDlg*>(d);
      bothUnchecked = !selection->Configuration() && !selection->Library();
      selection->LibraryBox()->click();
      selection->OkButton()->click();
    });
    // The command returns once the modal dialog has been answered inside the watcher.
    QVERIFY(w.Frame().ExecuteCommand(cmd::kFileNew));
    QVERIFY(bothUnchecked);
    // Only the chosen library was emptied; the configuration keeps its two antennas.
    QCOMPARE(w.Library()->Core().ItemCount(TableKind::Antennas), 0);
    QCOMPARE(w.Config()->Core().ItemCount(TableKind::Antennas), 2);
  }

  // The dialog says what it asks, and the keyboard starts on the box of the document being worked
  // in; the boxes stay as the command presets them.
  void documentSelectionSaysWhatItAsks_data() {
    // Each row names a command, which pane has focus, and the question the dialog must show.
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("libraryFocused");
    QTest::addColumn<QString>("question");
    QTest::newRow("new, library") << int(cmd::kFileNew) << true
                                  << QStringLiteral("Which documents do you want to empty and start anew?");
    QTest::newRow("save as, configuration") << int(cmd::kFileSaveAs) << false
                                            << QStringLiteral("Which documents do you want to save under a new name?");
  }
  void documentSelectionSaysWhatItAsks() {
    QFETCH(int, command);
    QFETCH(bool, libraryFocused);
    QFETCH(QString, question);
    test::TempSettings settings;
    ConfigWindow w;
    w.Focus(libraryFocused);
    test::ModalWatcher watcher;
    QString shown;
    bool unchecked = false;
    QWidget* focused = nullptr;
    QWidget* expected = nullptr;
    watcher.Expect("zep::gui::CConfFileTypeSelectionDlg", [&](QWidget* d) {
      auto* selection = static_cast<CConfFileTypeSelectionDlg*>(d);
      // The question label is looked up by object name and counted only if it is visible within
      // the dialog; otherwise the shown text stays empty and the comparison fails.
      auto* line = selection->findChild<QLabel*>(QStringLiteral("question"));
      shown = line && line->isVisibleTo(selection) ? line->text() : QString();
      unchecked = !selection->Configuration() && !selection->Library();
      // The focus widget must be the box of the pane that had focus before the command, as picked
      // into `expected`.
      focused = selection->focusWidget();
      expected = libraryFocused ? selection->LibraryBox() : selection->ConfigurationBox();
      // Rejecting cancels the command, so nothing is emptied or saved during the test.
      static_cast<QDialog*>(d)->reject();
    });
    // Cancelling the dialog still counts as the command having run.
    QVERIFY(w.Frame().ExecuteCommand(command));
    // Exactly one selection dialog must appear for each command.
    QCOMPARE(watcher.Seen(), 1);
    QCOMPARE(shown, question);
    QVERIFY(unchecked);
    QCOMPARE(focused, expected);
  }

  // After Copy To Configuration the configuration is the active document: Undo takes the copy back
  // and leaves the library's own earlier change alone.
  void undoAfterACopyTakesTheCopyBack() {
    // The undo histories are per document. The library receives its own change first, so a wrong
    // routing of Undo would remove the library's new item instead.
    test::TempSettings settings;
    ConfigWindow w;
    test::Fill(*w.Config(), TableKind::Antennas, test::Antennas(2));
    test::Fill(*w.Library(), TableKind::Antennas, test::Antennas(2, "Lib"));
    // With focus on the library, New Item adds to the library, bringing it from 2 to 3 antennas.
    w.Focus(true);
    QVERIFY(w.Frame().ExecuteCommand(cmd::kNewItem));
    QCOMPARE(w.Library()->Core().ItemCount(TableKind::Antennas), 3);
    w.Select(true, {0});
    // In the library pane the copy button copies the selection into the configuration, bringing it
    // from 2 to 3.
    w.Pane(true).CopyButton()->click();
    QCOMPARE(w.Config()->Core().ItemCount(TableKind::Antennas), 3);
    // Pending events are processed so that the Undo action reflects the copy before its state is
    // read.
    QApplication::processEvents();
    QVERIFY(w.View().UndoAction()->isEnabled());
    // Undo acts on the configuration now, because the copy made it the active document: it returns
    // to 2 while the library stays at 3.
    w.View().UndoAction()->trigger();
    QCOMPARE(w.Config()->Core().ItemCount(TableKind::Antennas), 2);
    QCOMPARE(w.Library()->Core().ItemCount(TableKind::Antennas), 3);
  }

  // A row's tool tip tells the item's short name, frequency range and calibration date.
  void rowToolTipsTellTheItem() {
    // The tool tip is built from the item's short name, followed by lines for Fmin, Fmax and the
    // calibration date, in that order.
    test::TempSettings settings;
    ConfigWindow w;
    std::vector<std::unique_ptr<CConfigItem>> antennas;
    antennas.push_back(test::Antenna("Loop", "LP"));
    test::Fill(*w.Config(), TableKind::Antennas, std::move(antennas));
    QAbstractItemModel* rows = w.Pane(false).Grid(ToInt(TableKind::Antennas))->model();
    const QString tip = rows->index(0, 0).data(Qt::ToolTipRole).toString();
    // The frequency and date values depend on the generated item, so only the line labels are
    // checked, not the numbers.
    QVERIFY2(tip.startsWith(QStringLiteral("Short Name: LP\nFmin: ")), qPrintable(tip));
    QVERIFY2(tip.contains(QStringLiteral("\nFmax: ")) && tip.contains(QStringLiteral("\nCalibration Date: ")),
             qPrintable(tip));
    // The rest of the item is shown only in the tip, since the pane's grid has a single column.
    QCOMPARE(rows->columnCount(), 1);
  }

  // Device slots 1, 2 and 3 are set directly on the items, standing for a placement from an
  // earlier transfer.
  void movedAntennaLosesItsDeviceSlot() {
    test::TempSettings settings;
    ConfigWindow w;
    test::Fill(*w.Config(), TableKind::Antennas, test::Antennas(3));
    // The static_cast relies on antenna rows being table items, which carry the deviceSlot field.
    for (int i = 0; i < 3; ++i)
      static_cast<CTableItem*>(w.Config()->Core().GetItem(TableKind::Antennas, i))->deviceSlot = i + 1;
    w.Select(false, {1});
    // Moving row 1 up swaps it with row 0. The moved item loses its slot (0), while the item it
    // passed keeps slot 1.
    QVERIFY(w.Frame().ExecuteCommand(cmd::kMoveUp));
    QCOMPARE(test::LongNames(*w.Config(), TableKind::Antennas),
             (std::vector<std::string>{"Antenna 2", "Antenna 1", "Antenna 3"}));
    // The selection follows the moved item to row 0.
    QCOMPARE(w.Pane(false).SelectedRows(), std::vector<int>{0});
    auto slot = [&](int i) { return static_cast<CTableItem*>(w.Config()->Core().GetItem(TableKind::Antennas, i))->deviceSlot; };
    // After the move the slots are 0, 1 and 3. Placement then gives the moved item 2, the lowest
    // slot that neither 1 nor 3 holds, and the result lists the slots in row order: {2, 1, 3}.
    QCOMPARE(slot(0), 0);
    QCOMPARE(slot(1), 1);
    QCOMPARE(slot(2), 3);
    // The next transfer gives it the lowest slot nobody else holds.
    QCOMPARE(PlaceTableItems(w.Config()->Core(), TableKind::Antennas), (std::vector<int>{2, 1, 3}));
  }

  // DropItems takes the target pane, the dragged data, whether to copy, and the source pane. A
  // move removes the items from the source; a copy leaves them.
  void dragMovesCopiesAndDuplicates() {
    test::TempSettings settings;
    ConfigWindow w;
    // Each scenario starts from both documents emptied, three configuration antennas, and rows 0
    // and 1 selected.
    auto reset = [&] {
      w.Config()->OnNewDocument();
      w.Library()->OnNewDocument();
      std::vector<std::unique_ptr<CConfigItem>> items;
      for (const char* name : {"Loop", "Horn", "Dipole"}) items.push_back(test::Antenna(name));
      test::Fill(*w.Config(), TableKind::Antennas, std::move(items));
      w.Select(false, {0, 1});
    };
    // The drag data is built from rows 0 and 1, the same rows that reset selects.
    auto mime = [&] {
      std::vector<const CConfigItem*> items = {w.Config()->Core().GetItem(TableKind::Antennas, 0),
                                               w.Config()->Core().GetItem(TableKind::Antennas, 1)};
      return std::unique_ptr<QMimeData>(MakeItemMimeData(TableKind::Antennas, items));
    };
    CConfigurationModeTabDlg& config = w.Pane(false);
    CConfigurationModeTabDlg& library = w.Pane(true);

    // Moving into the library: Loop and Horn arrive there and only Dipole stays in the
    // configuration.
    reset();
    // The last argument is the pane the drag started from; here it is the configuration, so the
    // move removes from the configuration.
    QVERIFY(w.View().DropItems(library, *mime(), false, &config));
    QCOMPARE(test::LongNames(*w.Library(), TableKind::Antennas), (std::vector<std::string>{"Loop", "Horn"}));
    QCOMPARE(test::LongNames(*w.Config(), TableKind::Antennas), std::vector<std::string>{"Dipole"});

    // Copying into the library leaves all 3 items in the configuration, and the library still gets
    // 2.
    reset();
    QVERIFY(w.View().DropItems(library, *mime(), true, &config));
    QCOMPARE(w.Library()->Core().ItemCount(TableKind::Antennas), 2);
    QCOMPARE(w.Config()->Core().ItemCount(TableKind::Antennas), 3);

    // A move within the same pane onto itself is refused and the table keeps 3.
    reset();
    QVERIFY(!w.View().DropItems(config, *mime(), false, &config));
    QCOMPARE(w.Config()->Core().ItemCount(TableKind::Antennas), 3);
    // A copy within the same pane appends duplicates, each named with " (1)" after the original
    // name so that long names stay unique.
    QVERIFY(w.View().DropItems(config, *mime(), true, &config));
    QCOMPARE(test::LongNames(*w.Config(), TableKind::Antennas),
             (std::vector<std::string>{"Loop", "Horn", "Dipole", "Loop (1)", "Horn (1)"}));

    // A read-only source gives copies; a read-only target takes nothing.
    reset();
    // With the source read-only, a move request still copies: the library receives the items and
    // the configuration keeps all 3.
    w.Config()->Core().SetReadOnly(true);
    QVERIFY(w.View().DropItems(library, *mime(), false, &config));
    QCOMPARE(w.Config()->Core().ItemCount(TableKind::Antennas), 3);
    // A read-only document refuses to take a drop, even a copy.
    QVERIFY(!w.View().DropItems(config, *mime(), true, &library));
  }

  // The item editor shows the selected item only while exactly one row is selected.
  void itemEditorFollowsTheSelection() {
    test::TempSettings settings;
    ConfigWindow w;
    test::Fill(*w.Config(), TableKind::Antennas, test::Antennas(2));
    CConfigEditTableDlg* editor = w.View().Editor();
    w.Select(false, {0});
    QVERIFY(editor->isVisible());
    PropertyGridModel& model = *editor->PropertyModel();
    // An antenna has 12 property rows. The MNOL value is shown with its unit, as "0 dBm".
    QCOMPARE(model.rowCount(), 12);
    QCOMPARE(Cell(model, "Long Name"), QStringLiteral("Antenna 1"));
    QCOMPARE(Cell(model, "MNOL"), QStringLiteral("0 dBm"));
    // Selecting two rows hides the editor, and selecting one again shows it with that item.
    w.Select(false, {0, 1});
    QVERIFY(!editor->isVisible());
    w.Select(false, {1});
    QVERIFY(editor->isVisible());
    QCOMPARE(Cell(model, "Long Name"), QStringLiteral("Antenna 2"));

    // The property decides the factor column; the stored values stay.
    CConfigEditListDlg* list = editor->RowLists().front();
    // The first row list of an antenna is its calibration points. Its column 1 header depends on
    // the Property cell.
    QCOMPARE(list->title(), QStringLiteral("Calibration Points"));
    auto header = [list](int c) { return list->Grid()->model()->headerData(c, Qt::Horizontal).toString(); };
    auto value = [list](int r, int c) { return list->Grid()->model()->index(r, c).data().toString(); };
    // With the default property the factor column is the electric antenna factor, in dB(1/m).
    QCOMPARE(header(1), QStringLiteral("Electric Antenna Factor"));
    QCOMPARE(value(0, 1), QStringLiteral("20.00 dB(1/m)"));
    // The enum value is written directly; the cell shows its text, "Current".
    QVERIFY(SetCell(model, "Property", CAntennaItem::Current));
    QCOMPARE(Cell(model, "Property"), QStringLiteral("Current"));
    QCOMPARE(header(1), QStringLiteral("Conversion Factor"));
    // Only the header and the unit change. The stored number stays 20.00, and the frequency column
    // is untouched.
    QCOMPARE(value(0, 1), QStringLiteral("20.00 dBA/V"));
    QCOMPARE(value(0, 0), QStringLiteral("1 MHz"));

    // A standard has two lists; a setup none.
    w.Tab(TableKind::Standards);
    // The standard's long name carries a prefix, which the editor strips; see the locked-document
    // test.
    std::vector<std::unique_ptr<CConfigItem>> standards;
    standards.push_back(test::Standard("USR Limits"));
    test::Fill(*w.Config(), TableKind::Standards, std::move(standards));
    w.Select(false, {0});
    // A standard gets two row lists, the second titled "H-Field". The value "87 V/m" and the
    // factor "0.5" are in columns 1 and 2 of the first list's first row.
    QCOMPARE(editor->RowLists().size(), size_t{2});
    QCOMPARE(editor->RowLists()[1]->title(), QStringLiteral("H-Field"));
    QCOMPARE(editor->RowLists()[0]->Grid()->model()->index(0, 1).data().toString(), QStringLiteral("87 V/m"));
    QCOMPARE(editor->RowLists()[0]->Grid()->model()->index(0, 2).data().toString(), QStringLiteral("0.5"));
  }

  // The validator is built with a maximum length of 10 and no parent. Commas, semicolons and
  // carriage returns are invalid anywhere in the text.
  void nameCellsKeepTheirRules() {
    // The cursor position is unused by these checks but must be passed by reference.
    NameValidator validator(10, nullptr);
    int pos = 0;
    const std::pair<QString, QValidator::State> cases[] = {
        {QStringLiteral("Loop"), QValidator::Acceptable},  {QStringLiteral("Lo,op"), QValidator::Invalid},
        {QStringLiteral("Lo;op"), QValidator::Invalid},    {QStringLiteral("Lo\rop"), QValidator::Invalid},
        {QStringLiteral("abcdefghij"), QValidator::Acceptable}, {QStringLiteral("abcdefghijk"), QValidator::Invalid}};
    // Ten characters are accepted and eleven are invalid, so the limit is inclusive.
    for (auto [text, state] : cases) QCOMPARE(validator.validate(text, pos), state);

    test::TempSettings settings;
    ConfigWindow w;
    test::Fill(*w.Config(), TableKind::Antennas, test::Antennas(2));
    w.Select(false, {1});
    CConfigEditTableDlg* editor = w.View().Editor();
    PropertyGridModel& model = *editor->PropertyModel();
    QTableView* grid = editor->PropertyGrid();

    // Typing into the short-name cell: "," and ";" do nothing, the eleventh character neither;
    // a paste holding a comma is refused whole.
    const QModelIndex shortName = model.index(GridRow(model, "Short Name"), 1);
    // Opening the editor on the value cell creates a QLineEdit child of the grid, which the test
    // then types into.
    grid->setCurrentIndex(shortName);
    grid->edit(shortName);
    // The line edit is the delegate's editor for the short-name cell, found as a child of the
    // grid.
    auto* edit = grid->findChild<QLineEdit*>();
    QVERIFY(edit);
    edit->clear();
    // Each keystroke is validated on its own: "a", comma rejected, "b", semicolon rejected, then
    // "c" through "j" bring the length to 10, and "k" and "l" are rejected, giving "abcdefghij".
    QTest::keyClicks(edit, QStringLiteral("a,b;cdefghijkl"));
    QCOMPARE(edit->text(), QStringLiteral("abcdefghij"));
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("xy"));
    QApplication::clipboard()->setText(QStringLiteral("1,2"));
    // Pasting "1,2" would add a comma, so the whole paste is rejected and the text stays "xy",
    // with no partial "12".
    edit->paste();
    QCOMPARE(edit->text(), QStringLiteral("xy"));
    // Return commits the edit to the model. QTRY_COMPARE keeps polling until the cell shows the
    // value.
    QTest::keyClick(edit, Qt::Key_Return);
    QTRY_COMPARE(Cell(model, "Short Name"), QStringLiteral("xy"));

    // Empty texts are refused; the old value stays.
    for (const char* caption : {"Manufacturer", "Device Name", "Type No.", "Serial No."}) {
      // Text made only of spaces counts as empty for each of these four cells. The write is
      // refused and the old value stays.
      const QString old = Cell(model, caption);
      SetCell(model, caption, QStringLiteral("   "));
      QCOMPARE(Cell(model, caption), old);
    }
    // Surrounding spaces are trimmed before storing.
    QVERIFY(SetCell(model, "Manufacturer", QStringLiteral("  Velmor ")));
    QCOMPARE(Cell(model, "Manufacturer"), QStringLiteral("Velmor"));
    // Changing the manufacturer leaves the pane's row caption alone, since the row shows the long
    // name.
    QCOMPARE(w.Pane(false).CurrentGrid()->model()->index(1, 0).data().toString(), QStringLiteral("Antenna 2"));

    // Long names are unique in their table.
    test::ModalWatcher watcher;
    QString message;
    AnswerMessage(watcher, id::kOk, &message);
    // The duplicate name raises a message and the cell reverts to "Antenna 2". A queued answer
    // closes the message.
    SetCell(model, "Long Name", QStringLiteral("Antenna 1"));
    QCOMPARE(message, QStringLiteral("The long name of a configuration must be unique."));
    QCOMPARE(Cell(model, "Long Name"), QStringLiteral("Antenna 2"));
    // A unique long name is accepted, and the pane's row caption changes with it.
    QVERIFY(SetCell(model, "Long Name", QStringLiteral("Loop")));
    QCOMPARE(w.Pane(false).CurrentGrid()->model()->index(1, 0).data().toString(), QStringLiteral("Loop"));

    // A character the meter's code page lacks is refused with a message naming it.
    message.clear();
    AnswerMessage(watcher, id::kOk, &message);
    // The check-mark character is missing from the device code page. The message names it in
    // parentheses, and the cell keeps its earlier value.
    SetCell(model, "Manufacturer", QString::fromUtf8("Velmor \u2713"));
    QVERIFY2(message.contains(QString::fromUtf8("(\u2713)")), qPrintable(message));
    QCOMPARE(Cell(model, "Manufacturer"), QStringLiteral("Velmor"));

    // MNOL takes numbers only.
    QVERIFY(SetCell(model, "MNOL", QStringLiteral("-12.5")));
    // The number is stored and shown with " dBm" appended.
    QCOMPARE(Cell(model, "MNOL"), QStringLiteral("-12.5 dBm"));
    // Non-numeric text makes setData return false and leaves the value unchanged.
    QVERIFY(!SetCell(model, "MNOL", QStringLiteral("abc")));
    QCOMPARE(Cell(model, "MNOL"), QStringLiteral("-12.5 dBm"));
  }

  // Both standards are put into the configuration. Row 0 is editable, while row 1 is shown as
  // locked.
  void standardsOfALockedDocument() {
    test::TempSettings settings;
    ConfigWindow w;
    w.Tab(TableKind::Standards);
    std::vector<std::unique_ptr<CConfigItem>> standards;
    standards.push_back(test::Standard("USR Limits"));
    standards.push_back(test::Standard("ICNIRP"));
    test::Fill(*w.Config(), TableKind::Standards, std::move(standards));
    CConfigEditTableDlg* editor = w.View().Editor();
    PropertyGridModel& model = *editor->PropertyModel();

    w.Select(false, {0});
    // The stored name "USR Limits" appears as "Limits": the editor shows the name without its
    // prefix and caps the editable part at 31 characters.
    QCOMPARE(Cell(model, "Long Name"), QStringLiteral("Limits"));
    QCOMPARE(model.Row(GridRow(model, "Long Name")).maxLength, 31);
    QVERIFY(SetCell(model, "Long Name", QStringLiteral("Limits B")));
    // Editing the shown part puts the prefix back in front: "Limits B" is stored as "USR Limits
    // B".
    QCOMPARE(w.Config()->Core().GetItem(TableKind::Standards, 0)->UniqueName().Value(), std::string("USR Limits B"));

    // The lock note appears only for a locked standard, so it is hidden for row 0.
    QVERIFY(editor->LockNote()->isHidden());

    w.Select(false, {1});
    // On the locked standard the Long Name value cell loses its editable flag.
    QVERIFY(!(model.flags(model.index(GridRow(model, "Long Name"), 1)) & Qt::ItemIsEditable));
    // A locked standard says why its editor is grey and how it is opened.
    QVERIFY(!editor->LockNote()->isHidden());
    QVERIFY(editor->LockNote()->text().contains(QStringLiteral("Ctrl+Alt+S")));
    // A row is selected before the buttons are read, so Edit and Remove have something to act on.
    auto buttonsOn = [editor] {
      CConfigEditListDlg* list = editor->RowLists().front();
      list->SelectRow(0);
      return list->NewButton()->isEnabled() && list->ImportButton()->isEnabled() && list->EditButton()->isEnabled() &&
             list->RemoveButton()->isEnabled();
    };
    // The locked standard turns off all four list buttons, not only the property cells.
    QVERIFY(!buttonsOn());
    // After the service unlock the standard is editable.
    w.Config()->Core().SetUnlocked(true);
    // Clearing the selection and selecting row 1 again makes the editor reload the item, so it
    // reads the new unlocked state.
    w.Select(false, {});
    w.Select(false, {1});
    QVERIFY(buttonsOn());
    QVERIFY(model.flags(model.index(GridRow(model, "Long Name"), 1)) & Qt::ItemIsEditable);
    QVERIFY(editor->LockNote()->isHidden());
  }

  // The antenna gets one extra point added at 500 MHz (5e8 Hz) with value 25.0, so its calibration
  // list shows 3 rows.
  void rowRemovalAsksAndSelectsTheNextRow() {
    test::TempSettings settings;
    ConfigWindow w;
    std::vector<std::unique_ptr<CConfigItem>> items;
    items.push_back(test::Antenna("Loop"));
    // AddPoint takes the frequency in hertz and the value.
    static_cast<CAntennaItem&>(*items.back()).AddPoint(5e8, 25.0);
    test::Fill(*w.Config(), TableKind::Antennas, std::move(items));
    w.Select(false, {0});
    CConfigEditListDlg* list = w.View().Editor()->RowLists().front();
    // Row 1 is selected, and Edit is enabled for it.
    list->SelectRow(1);
    QVERIFY(list->EditButton()->isEnabled());
    test::ModalWatcher watcher;
    QString question;
    // Answering No to the confirmation keeps all 3 rows. The question text is compared verbatim,
    // trailing spaces included.
    AnswerMessage(watcher, id::kNo, &question);
    list->RemoveButton()->click();
    QCOMPARE(question, QStringLiteral("Are you sure you want to delete the current selection?    "));
    QCOMPARE(list->Grid()->model()->rowCount(), 3);
    // The second removal is confirmed with Yes.
    AnswerMessage(watcher, id::kYes);
    list->RemoveButton()->click();
    QCOMPARE(list->Grid()->model()->rowCount(), 2);
    // After removing row 1 the row that followed it moves up into index 1 and is selected.
    QCOMPARE(list->SelectedRows(), std::vector<int>{1});
    // The item's Fmax cell is recomputed from the remaining points and shows 1 GHz.
    QCOMPARE(Cell(*w.View().Editor()->PropertyModel(), "Fmax"), QStringLiteral("1 GHz"));
    // A confirmed removal marks the document as modified.
    QVERIFY(w.Config()->Core().IsModified());
  }

  void doubleClickEditsTheRowAndUndoPutsItBack() {
    test::TempSettings settings;
    ConfigWindow w;
    test::Fill(*w.Config(), TableKind::Antennas, test::Antennas(1));
    w.Select(false, {0});
    CConfigEditListDlg* list = w.View().Editor()->RowLists().front();
    // The lambda captures `list` by reference, so after the pointer is reassigned below it reads
    // the new list.
    auto value = [&list] { return list->Grid()->model()->index(1, 1).data().toString(); };
    test::ModalWatcher watcher;
    // The start value is not a valid row index, so the check fails if the dialog never opens.
    int openedOn = -2;
    // The row dialog opens on the clicked row, applies 33 with its Edit button, then closes.
    watcher.Expect("zep::gui::CEditAntDlg", [&](QWidget* d) {
      auto* dialog = static_cast<CEditAntDlg*>(d);
      openedOn = dialog->CurrentRow();
      dialog->ValueEdit()->setText(QStringLiteral("33"));
      dialog->EditButton()->click();
      dialog->CloseButton()->click();
    });
    // What the grid reports for a left double click on the second row.
    emit list->Grid()->doubleClicked(list->Grid()->model()->index(1, 0));
    // The double click opens the dialog on row 1, and the new value shows as "33.00 dB(1/m)", with
    // the selection kept on row 1.
    QTRY_COMPARE(openedOn, 1);
    QTRY_COMPARE(value(), QStringLiteral("33.00 dB(1/m)"));
    QCOMPARE(list->SelectedRows(), std::vector<int>{1});
    // The edit made through the dialog is a single entry on the undo stack.
    QCOMPARE(w.Config()->UndoStack().count(), 1);
    w.Focus(false);
    QVERIFY(w.View().UndoAction()->isEnabled());
    // Undo restores "30.00 dB(1/m)" and clears the modified mark, since it returns the document to
    // its unmodified state.
    w.View().UndoAction()->trigger();
    // The list pointer is looked up again after Undo, and the value lambda then reads through the
    // new pointer.
    list = w.View().Editor()->RowLists().front();
    QCOMPARE(value(), QStringLiteral("30.00 dB(1/m)"));
    // The document counts as unmodified again because Undo brought it back to its starting state.
    QVERIFY(!w.Config()->Core().IsModified());
  }

  // Each kind of change runs on a fresh document with three antennas and row 1 selected. The table
  // snapshot must differ after the change, match exactly after Undo, and match the changed state
  // after Redo.
  void undoAndRedoEveryKindOfChange() {
    test::TempSettings settings;
    ConfigWindow w;
    test::ModalWatcher watcher;
    // The name identifies the failing case in QVERIFY2 messages.
    struct Case {
      const char* name;
      std::function<void()> change;
    };
    // The lambdas capture the window and watcher by reference, so each runs against the document
    // as it is at the moment it is called.
    const Case cases[] = {
        {"new item", [&] { w.Frame().ExecuteCommand(cmd::kNewItem); }},
        {"delete",
         [&] {
           // The delete confirmation is answered with Yes before the command that raises it.
           AnswerMessage(watcher, id::kYes);
           w.Frame().ExecuteCommand(cmd::kDeleteSelection);
         }},
        {"cut", [&] { w.Frame().ExecuteCommand(cmd::kEditCut); }},
        {"paste",
         [&] {
           // Paste needs something on the clipboard, so the selected row is copied first.
           w.Frame().ExecuteCommand(cmd::kEditCopy);
           w.Frame().ExecuteCommand(cmd::kEditPaste);
         }},
        {"move", [&] { w.Frame().ExecuteCommand(cmd::kMoveDown); }},
        {"property", [&] { SetCell(*w.View().Editor()->PropertyModel(), "Serial No.", QStringLiteral("SN-77")); }},
        {"row",
         [&] {
           CConfigEditListDlg* list = w.View().Editor()->RowLists().front();
           list->SelectRow(0);
           AnswerMessage(watcher, id::kYes);
           list->RemoveButton()->click();
         }},
    };
    // Each change is checked for an exact snapshot match and for the modified flag after the
    // change, after Undo and after Redo.
    for (const Case& c : cases) {
      // Emptying the document also clears the undo history, as checked after the loop, so every
      // case starts with nothing to undo.
      w.Config()->OnNewDocument();
      test::Fill(*w.Config(), TableKind::Antennas, test::Antennas(3));
      w.Select(false, {1});
      // The snapshot is taken after filling and selecting, so it holds the state just before the
      // change.
      const std::string before = TableBytes(*w.Config(), TableKind::Antennas);
      c.change();
      const std::string after = TableBytes(*w.Config(), TableKind::Antennas);
      QVERIFY2(after != before, c.name);
      QVERIFY2(w.Config()->Core().IsModified(), c.name);
      // Focus goes to the configuration pane so that the Undo action acts on it.
      w.Focus(false);
      QVERIFY2(w.View().UndoAction()->isEnabled(), c.name);
      // After Undo the table bytes must equal the before-snapshot and the modified flag must be
      // clear.
      w.View().UndoAction()->trigger();
      QVERIFY2(TableBytes(*w.Config(), TableKind::Antennas) == before, c.name);
      QVERIFY2(!w.Config()->Core().IsModified(), c.name);
      // Redo must restore the after-snapshot and set the modified flag again.
      w.View().RedoAction()->trigger();
      QVERIFY2(TableBytes(*w.Config(), TableKind::Antennas) == after, c.name);
      QVERIFY2(w.Config()->Core().IsModified(), c.name);
    }
    // Emptying the document forgets the history.
    w.Config()->OnNewDocument();
    // OnNewDocument leaves the undo stack empty.
    QCOMPARE(w.Config()->UndoStack().count(), 0);
  }

  // Both documents get one new item, so both are modified when Save runs.
  void saveAsksWhichDocumentsAndClearsTheMark() {
    test::TempSettings settings;
    ConfigWindow w;
    test::Fill(*w.Config(), TableKind::Antennas, test::Antennas(1));
    test::Fill(*w.Library(), TableKind::Antennas, test::Antennas(1));
    w.Focus(false);
    // The changes are made through New Item with each pane focused in turn, so each document is
    // marked modified.
    w.Frame().ExecuteCommand(cmd::kNewItem);
    w.Focus(true);
    w.Frame().ExecuteCommand(cmd::kNewItem);
    // Save is offered because at least one document has unsaved changes.
    QVERIFY(w.Enabled(cmd::kFileSave));
    // The path has no extension. Saving appends ".zep", as the reread below shows.
    const QString path = settings.Dir() + QStringLiteral("/saved");
    QString offered;
    // The usual file chooser is kept so it can be put back at the end for the tests that follow.
    const ConfigDocument::FileChooser usual = ConfigDocument::Chooser();
    // The replacement records the name offered to the user and returns the chosen path only for
    // save dialogs; any other use gets an empty path.
    ConfigDocument::Chooser() = [&](QWidget*, bool save, const QString&, const QString& start) {
      offered = start;
      return save ? path : QString();
    };
    test::ModalWatcher watcher;
    bool bothChecked = false;
    // Unlike New, Save presets both boxes as checked. The handler unchecks the library, so only
    // the configuration is saved.
    watcher.Expect("zep::gui::CConfFileTypeSelectionDlg", [&](QWidget* d) {
      auto* selection = static_cast<CConfFileTypeSelectionDlg*>(d);
      bothChecked = selection->Configuration() && selection->Library();
      selection->LibraryBox()->click();
      selection->OkButton()->click();
    });
    // Saving an untitled configuration offers "Untitled.zep" as the starting name, and afterwards
    // the caption takes the saved file's name without a star.
    QVERIFY(w.Frame().ExecuteCommand(cmd::kFileSave));
    QVERIFY(bothChecked);
    // The start name matches the untitled caption from the first test.
    QCOMPARE(offered, QStringLiteral("Untitled.zep"));
    QCOMPARE(w.Frame().ConfigurationPane()->windowTitle(), QStringLiteral("Configuration (saved.zep)"));
    // The library was not chosen, so it stays modified.
    QVERIFY(w.Library()->Core().IsModified());
    CConfigDoc reread;
    // Reading the written file gives 2 antennas: the one filled in plus the new item.
    LoadConfigFile(reread, (path + QStringLiteral(".zep")).toStdString());
    QCOMPARE(reread.ItemCount(TableKind::Antennas), 2);
    // Undo after saving makes the document modified again; redo brings back the saved state.
    w.Focus(false);
    // Undo after the save moves the document away from the saved state, so it counts as modified
    // again.
    w.View().UndoAction()->trigger();
    QVERIFY(w.Config()->Core().IsModified());
    w.View().RedoAction()->trigger();
    QVERIFY(!w.Config()->Core().IsModified());
    ConfigDocument::Chooser() = usual;
  }

  // The item name holds a character the file encoding lacks. Saving first shows a message, then
  // still goes ahead.
  void savingTextsTheFileCannotHoldWarnsFirst() {
    test::TempSettings settings;
    ConfigWindow w;
    // Antennas(1, prefix) names the item as the prefix followed by " 1".
    test::Fill(*w.Config(), TableKind::Antennas, test::Antennas(1, "Loop \xCE\xA9"));
    test::ModalWatcher watcher;
    QString message;
    AnswerMessage(watcher, id::kOk, &message);
    // SaveTo returns true after the warning has been answered with OK.
    QVERIFY(w.Config()->SaveTo(settings.Dir() + QStringLiteral("/omega.zep")));
    // The message quotes the item's full name and names the offending character in parentheses.
    QVERIFY2(message.contains(QString::fromUtf8("\"Loop \u03A9 1\"")), qPrintable(message));
    QVERIFY(message.contains(QString::fromUtf8("(\u03A9)")));
  }

  // The antenna has its first calibration row removed, so it no longer has enough rows for the
  // device. The transfer then shows a status error list instead of sending.
  void transferToTheDeviceChecksTheRowsFirst() {
    test::TempSettings settings;
    ConfigWindow w;
    auto shortAntenna = test::Antenna("Loop");
    // DeleteRows takes the row indices to remove; here only row 0.
    static_cast<CAntennaItem&>(*shortAntenna).DeleteRows({0});
    std::vector<std::unique_ptr<CConfigItem>> items;
    items.push_back(std::move(shortAntenna));
    test::Fill(*w.Config(), TableKind::Antennas, std::move(items));
    test::ModalWatcher watcher;
    QStringList line;
    // The first row of the error table is read cell by cell. When the dialog has no table, `line`
    // stays empty and the comparison fails.
    watcher.Expect("zep::gui::StatusErrorDlg", [&](QWidget* d) {
      auto* list = d->findChild<QTableWidget*>();
      // The loop reads every column of row 0, in order.
      for (int c = 0; list && c < list->columnCount(); ++c) line << list->item(0, c)->text();
      static_cast<QDialog*>(d)->accept();
    });
    w.Focus(false);
    QVERIFY(w.Frame().ExecuteCommand(cmd::kTransferToDevice));
    // The row names the table kind and the item, then two further values, and the link stays
    // disconnected afterwards.
    QCOMPARE(line, (QStringList{"Antenna", "Loop", "1", "2"}));
    // After the failed check no connection is left open.
    QVERIFY(w.App().Link()->IsDisconnected());
  }

  // The dialog takes day, month and year in that order. 29 February 2008 is a leap day, so the
  // date is valid, and the calendar opens on that month.
  void dateDialogAndDisabledCells() {
    // Day, month and year must come back unchanged through the dialog's getters.
    CDateSelectionDlg dialog(29, 2, 2008);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Select Date"));
    QCOMPARE(dialog.Calendar()->selectedDate(), QDate(2008, 2, 29));
    QCOMPARE(dialog.Calendar()->monthShown(), 2);
    QCOMPARE(dialog.Calendar()->yearShown(), 2008);
    // The date is rebuilt from the getters to show that no field is shifted or clamped.
    QCOMPARE(QDate(dialog.Year(), dialog.Month(), dialog.Day()), QDate(2008, 2, 29));

    // A disabled data cell is painted light grey with a frame; a header cell is not.
    QStandardItemModel model(1, 2);
    // The data cell is disabled and flagged as a data row through the custom role; only that
    // combination gets the grey fill.
    auto* data = new QStandardItem(QStringLiteral("x"));
    data->setEnabled(false);
    // The custom role marks the cell as belonging to a data row.
    data->setData(true, cellrole::kDataRow);
    auto* header = new QStandardItem(QStringLiteral("y"));
    header->setEnabled(false);
    // The header cell is also disabled, but its kind role marks it as a header, so it keeps the
    // white background.
    header->setData(static_cast<int>(CellKind::Header), cellrole::kKind);
    // setItem hands each item to the model, which owns and deletes it.
    model.setItem(0, 0, data);
    model.setItem(0, 1, header);
    // One delegate paints both cells into separate images, so the two results can be compared
    // directly.
    ZEPTSGridDelegate delegate;
    // Each cell is painted into a fresh white 40×20 image, and the pixel at (30, 10) is read away
    // from the frame lines.
    auto paint = [&](int column) {
      QImage image(40, 20, QImage::Format_RGB32);
      image.fill(Qt::white);
      QPainter painter(&image);
      QStyleOptionViewItem option;
      option.rect = QRect(0, 0, 40, 20);
      option.palette = QApplication::palette();
      delegate.paint(&painter, option, model.index(0, column));
      painter.end();
      // The pixel value of an RGB32 image carries 0xFF in its top byte, so the mask leaves only
      // the colour for comparison.
      return image.pixel(30, 10) & 0xFFFFFF;
    };
    // The disabled data cell shows the grey constant and the header cell stays pure white.
    QCOMPARE(paint(0), static_cast<QRgb>(kDisabledCellRgb));
    QCOMPARE(paint(1), static_cast<QRgb>(0xFFFFFF));
  }

  // With ZEP_SCREENSHOT_DIR set, saves the window in its typical states for a look by eye.
  void screenshots() {
    // The window is filled with antennas, a standard and a setup, so every tab has something to
    // show.
    test::TempSettings settings;
    ConfigWindow w;
    w.Frame().resize(1100, 760);
    test::Fill(*w.Config(), TableKind::Antennas, test::Antennas(3));
    test::Fill(*w.Library(), TableKind::Antennas, test::Antennas(5, "Library Antenna"));
    std::vector<std::unique_ptr<CConfigItem>> standards;
    standards.push_back(test::Standard("USR Limits"));
    test::Fill(*w.Config(), TableKind::Standards, std::move(standards));
    // The setup is created empty by table kind and then given a name, date and time before it goes
    // into the document.
    auto setup = CreateConfigItem(TableKind::Setups);
    setup->Name().SetValue("Survey");
    static_cast<CSetupItem&>(*setup).Date().Set(14, 3, 26);
    static_cast<CSetupItem&>(*setup).Time().Set(9, 30, 0);
    std::vector<std::unique_ptr<CConfigItem>> setups;
    setups.push_back(std::move(setup));
    test::Fill(*w.Config(), TableKind::Setups, std::move(setups));

    // Pending events are processed first, so layouts and repaints are finished before the window
    // is captured.
    auto save = [&w](const char* name) {
      QApplication::processEvents();
      test::SaveScreenshot(w.Frame(), QStringLiteral("config-") + QLatin1String(name));
    };
    w.Select(false, {1});
    save("antenna-factor");
    // The stored viewing type is read when an item is loaded, so selecting row 0 and then row 1
    // again reloads the editor with the gain column.
    WriteSettingInt("General Settings", "Antenna Viewing Type", 1);
    // Reselecting a different row first and then the same row reloads the item, so the new setting
    // is applied.
    w.Select(false, {0});
    w.Select(false, {1});
    QCOMPARE(w.View().Editor()->RowLists().front()->Grid()->model()->headerData(1, Qt::Horizontal).toString(),
             QStringLiteral("Gain (Ref. To Isotropic)"));
    save("antenna-gain");
    w.Tab(TableKind::Standards);
    w.Select(false, {0});
    save("standard");
    w.Tab(TableKind::Setups);
    w.Select(false, {0});
    // A setup has no row lists, so the editor shows only its property grid.
    QCOMPARE(w.View().Editor()->RowLists().size(), size_t{0});
    save("setup");
    w.Tab(TableKind::Antennas);
    // The library is made read-only so the screenshot shows its greyed rows and the caption mark.
    w.Library()->Core().SetReadOnly(true);
    w.Library()->Core().UpdateAllViews(UpdateHint::DocumentOpened);
    w.Select(true, {2});
    save("read-only");

    // A locked standard at two window sizes, and the Document Selection dialog of New.
    std::vector<std::unique_ptr<CConfigItem>> locked;
    // A second standard goes into the library. The library is writable again, so the note shown
    // comes from the lock, not from read-only status.
    locked.push_back(test::Standard("ICNIRP 1998"));
    test::Fill(*w.Library(), TableKind::Standards, std::move(locked));
    // The library's read-only flag is cleared before selecting the locked standard.
    w.Library()->Core().SetReadOnly(false);
    w.Tab(TableKind::Standards);
    // At each window size the locked standard is reselected, and the lock note must be visible
    // before the capture.
    for (const QSize size : {QSize(1024, 700), QSize(1600, 1000)}) {
      w.Frame().resize(size);
      w.Select(true, {0});
      QVERIFY(!w.View().Editor()->LockNote()->isHidden());
      save(QStringLiteral("locked-standard-%1x%2").arg(size.width()).arg(size.height()).toLatin1().constData());
    }
    test::ModalWatcher watcher;
    // The selection dialog is captured only when the directory variable is set, and is then
    // cancelled so New empties nothing.
    watcher.Expect("zep::gui::CConfFileTypeSelectionDlg", [](QWidget* d) {
      const QByteArray dir = qgetenv("ZEP_SCREENSHOT_DIR");
      if (!dir.isEmpty()) d->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/config-document-selection.png"));
      static_cast<QDialog*>(d)->reject();
    });
    w.Focus(true);
    // Focus is on the library, so the dialog opens with the keyboard on the library box.
    QVERIFY(w.Frame().ExecuteCommand(cmd::kFileNew));
  }
};

// QTEST_MAIN creates the application object and runs every test slot of the class.
QTEST_MAIN(ConfigEditorTest)
#include "ConfigEditorTest.moc"
