// The five row dialogs on items built here: opening values, checks and their messages, the
// Add/Edit/Close states, the antenna's input form and the GSM channel.
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "GuiTestSupport.h"
#include "gui/widgets/MessageDlg.h"
#include "app/Settings.h"
#include "gui/config_editor/EditAntDlg.h"
#include "gui/config_editor/EditCblDlg.h"
#include "gui/config_editor/EditClnDlg.h"
#include "gui/config_editor/EditSrvDlg.h"
#include "gui/config_editor/EditStnDlg.h"
#include "config/SetupItem.h"
#include "gui/config_editor/RowEditing.h"

using namespace zep;
using namespace zep::gui;

namespace {

// These are compared verbatim with the text the message dialog shows.
const QString kFrequencyRange = QStringLiteral("Invalid Input: Legal frequency values range from 100 kHz to 3 GHz.");
const QString kFrequencyExists = QStringLiteral("Invalid Input: The specified frequency already exists.");

// Presses a dialog button and answers the message it may raise; the message text, or empty.
QString PressExpectingMessage(QPushButton* button) {
  test::ModalWatcher watcher;
  QString text;
  watcher.Expect("zep::gui::CMessageDlg", [&text](QWidget* w) {
    text = static_cast<CMessageDlg*>(w)->Text();
    w->close();
  });
  // The watcher closes any message raised during the click, so click() returns; text stays empty
  // when no message appears.
  button->click();
  return text;
}

// Sets the text directly, without key events, so typed-key filtering plays no part.
void Type(QLineEdit* edit, const QString& text) {
  edit->clear();
  edit->setText(text);
}

// The shot must be larger than 100×50 pixels and must have been saved.
void SaveScreenshot(QDialog& dialog, const QString& name) {
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  bool saved = true;
  const QPixmap picture = test::Screenshot(dialog, name, &saved);
  QVERIFY(picture.width() > 100 && picture.height() > 50);
  QVERIFY(saved);
}

// Every control can be reached by name through the accessibility interface.
void CheckAccessibleNames(QWidget& dialog) { QCOMPARE(test::UnnamedControls(dialog, false), QStringList()); }

}  // namespace

class RowDialogTest : public QObject {
  Q_OBJECT
 private slots:
  // init and cleanup run around every test function, so each starts with fresh settings, and an
  // Antenna Viewing Type written by one test never reaches the next.
  void init() { settings_ = std::make_unique<test::TempSettings>(); }
  void cleanup() { settings_.reset(); }

  void cableAddThenEditWithTheStatesOfTheButtons() {
    CCableItem cable;
    // Row -1 opens for a new row: Add is the enabled default button and Edit is disabled.
    CEditCblDlg dialog(cable, -1);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit Calibration Point"));
    QCOMPARE(dialog.FrequencyUnit()->currentText(), QStringLiteral("kHz"));
    QVERIFY(dialog.AddButton()->isEnabled() && dialog.AddButton()->isDefault());
    QVERIFY(!dialog.EditButton()->isEnabled());

    // 99.9 kHz lies below the 100 kHz floor: a message appears, no row is added and Changed()
    // stays false.
    Type(dialog.FrequencyEdit(), QStringLiteral("99.9"));
    Type(dialog.FactorEdit(), QStringLiteral("1.5"));
    QCOMPARE(PressExpectingMessage(dialog.AddButton()), kFrequencyRange);
    QCOMPARE(cable.RowCount(0), 0);
    QVERIFY(!dialog.Changed());

    // 0.1 in unit index 1 is stored as 1e5 Hz, so it is 0.1 MHz, exactly the 100 kHz floor, and is
    // accepted.
    Type(dialog.FrequencyEdit(), QStringLiteral("0.1"));
    dialog.FrequencyUnit()->setCurrentIndex(1);
    QCOMPARE(PressExpectingMessage(dialog.AddButton()), QString());
    QCOMPARE(cable.RowCount(0), 1);
    QCOMPARE(cable.Points()[0].frequency.Value(), 1e5);
    QCOMPARE(cable.Fmin().Value(), std::string("100 kHz"));
    // The new row is current: Edit is enabled and Enter edits it.
    QCOMPARE(dialog.CurrentRow(), 0);
    QVERIFY(dialog.EditButton()->isEnabled() && dialog.EditButton()->isDefault() && !dialog.AddButton()->isDefault());
    QCOMPARE(dialog.FrequencyEdit()->text(), QStringLiteral("0.1"));  // the texts stay

    // A comma as decimal separator is read as 2.5.
    Type(dialog.FactorEdit(), QStringLiteral("2,5"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Return in the field presses the default button, which is now Edit.
    QTest::keyClick(dialog.FactorEdit(), Qt::Key_Return);
    QCOMPARE(cable.RowCount(0), 1);  // its own frequency is not a duplicate
    QCOMPARE(cable.Points()[0].factor.Value(), 2.5f);
    QVERIFY(dialog.isVisible());  // the dialog stays open for the next row

    // Adding 100 kHz again hits the row that already has it.
    QCOMPARE(PressExpectingMessage(dialog.AddButton()), kFrequencyExists);
    Type(dialog.FactorEdit(), QStringLiteral("1000"));
    // 1000 dB exceeds the 999 dB ceiling; the row keeps 2.5.
    QCOMPARE(PressExpectingMessage(dialog.EditButton()),
             QStringLiteral("Invalid Input: Legal factor values range from 0 dB to 999 dB."));
    QCOMPARE(cable.Points()[0].factor.Value(), 2.5f);
    QVERIFY(dialog.Changed());
    CheckAccessibleNames(dialog);
    dialog.CloseButton()->click();
    QVERIFY(!dialog.isVisible());
  }

  void editedRowFollowsItsSortedPositionAndAddStopsAtTheMaximum() {
    CCableItem cable;
    // 198 points at 1 to 198 MHz. Two more make 200, after which Add is disabled, so 200 rows is
    // the most a table takes.
    for (int i = 1; i <= 198; ++i) cable.AddPoint(i * 1e6, 1);
    CEditCblDlg dialog(cable, 0);
    QCOMPARE(dialog.FrequencyEdit()->text(), QStringLiteral("1"));
    QCOMPARE(dialog.FrequencyUnit()->currentText(), QStringLiteral("MHz"));
    QCOMPARE(dialog.FactorEdit()->text(), QStringLiteral("1.00"));
    QVERIFY(dialog.EditButton()->isDefault());
    Type(dialog.FrequencyEdit(), QStringLiteral("2.5"));
    // Unit index 2 is GHz; 2.5 GHz is above every other point, so the edited row moves from 0 to
    // the last index, 197.
    dialog.FrequencyUnit()->setCurrentIndex(2);
    PressExpectingMessage(dialog.EditButton());
    QCOMPARE(dialog.CurrentRow(), 197);  // 2.5 GHz sorts last
    Type(dialog.FrequencyEdit(), QStringLiteral("2.6"));
    PressExpectingMessage(dialog.AddButton());
    QVERIFY(dialog.AddButton()->isEnabled());
    Type(dialog.FrequencyEdit(), QStringLiteral("2.7"));
    PressExpectingMessage(dialog.AddButton());
    QCOMPARE(cable.RowCount(0), 200);
    QVERIFY(!dialog.AddButton()->isEnabled());
  }

  void antennaGainFormAndSwitchingTheInputType() {
    // Setting 1 opens the dialog in gain form.
    WriteSettingInt("General Settings", "Antenna Viewing Type", 1);
    CAntennaItem antenna;
    CEditAntDlg dialog(antenna, -1);
    QCOMPARE(dialog.InputType()->currentIndex(), 1);
    QCOMPARE(dialog.ValueLabel()->text(), QStringLiteral("Gai&n (ref. to isotropic):"));
    QCOMPARE(dialog.ValueUnit()->text(), QStringLiteral("dBi"));
    Type(dialog.FrequencyEdit(), QStringLiteral("1"));
    dialog.FrequencyUnit()->setCurrentIndex(2);
    // At 1 GHz a gain of 10 dBi is stored as factor 20.21, so gain plus factor is 30.21. The
    // factor range 0 to 999 dB then gives gain limits of 30.21 and 30.21 − 999 = −968.79, so 30.22
    // is just too high.
    Type(dialog.ValueEdit(), QStringLiteral("30.22"));
    QCOMPARE(PressExpectingMessage(dialog.AddButton()),
             QStringLiteral("Invalid Input: Legal gain values range from -968.79 dBi to 30.21 dBi."));
    Type(dialog.ValueEdit(), QStringLiteral("10"));
    PressExpectingMessage(dialog.AddButton());
    QCOMPARE(antenna.RowCount(0), 1);
    QVERIFY(std::abs(antenna.Points()[0].factor.Value() - 20.21f) < 1e-4f);

    // Factor form: the value is converted at the current row's frequency; the setting follows.
    int redraws = 0;
    // Counts the row-changed calls made while the form is switched.
    dialog.SetRowChanged([&redraws](int) { ++redraws; });
    // The typed 5 is discarded: switching reloads the current row at 1 GHz and shows its stored
    // factor 20.21. The setting becomes 0 and the callback fires once.
    Type(dialog.FrequencyEdit(), QStringLiteral("5"));
    dialog.InputType()->setCurrentIndex(0);
    QCOMPARE(dialog.ValueEdit()->text(), QStringLiteral("20.21"));
    QCOMPARE(dialog.FrequencyEdit()->text(), QStringLiteral("1"));  // back to the row's frequency
    QCOMPARE(dialog.ValueLabel()->text(), QStringLiteral("Electric a&ntenna factor:"));
    QCOMPARE(dialog.ValueUnit()->text(), QStringLiteral("dB(1/m)"));
    QCOMPARE(GetSettingInt("General Settings", "Antenna Viewing Type", -1), 0);
    QCOMPARE(redraws, 1);
    // Back in gain form, the factor 20.21 at 1 GHz shows as 10.00 again.
    dialog.InputType()->setCurrentIndex(1);
    QCOMPARE(dialog.ValueEdit()->text(), QStringLiteral("10.00"));
    CheckAccessibleNames(dialog);
    QCOMPARE(QAccessible::queryAccessibleInterface(dialog.ValueEdit())->text(QAccessible::Name),
             QStringLiteral("Gain (ref. to isotropic)"));

    // A stored row opens converted in gain form.
    CEditAntDlg reopened(antenna, 0);
    QCOMPARE(reopened.ValueEdit()->text(), QStringLiteral("10.00"));
  }

  void viewingTypesOutsideTheTwoFormsCountAsFactor() {
    // Only 0 and 1 name a form; 5 falls back to the factor form.
    WriteSettingInt("General Settings", "Antenna Viewing Type", 5);
    CAntennaItem antenna;
    CEditAntDlg dialog(antenna, -1);
    QCOMPARE(dialog.InputType()->currentIndex(), 0);
    QCOMPARE(dialog.ValueUnit()->text(), QStringLiteral("dB(1/m)"));
  }

  void currentSensorHasOnlyTheConversionFactor() {
    WriteSettingInt("General Settings", "Antenna Viewing Type", 1);
    CAntennaItem sensor;
    // A current sensor disables the form choice, and its value is stored exactly as typed.
    sensor.AntennaProperty().SetIndex(CAntennaItem::Current);
    CEditAntDlg dialog(sensor, -1);
    QVERIFY(!dialog.InputType()->isEnabled());
    QCOMPARE(dialog.ValueLabel()->text(), QStringLiteral("Co&nversion factor:"));
    QCOMPARE(dialog.ValueUnit()->text(), QStringLiteral("dBA/V"));
    Type(dialog.FrequencyEdit(), QStringLiteral("200"));
    Type(dialog.ValueEdit(), QStringLiteral("40"));
    PressExpectingMessage(dialog.AddButton());
    QCOMPARE(sensor.Points()[0].factor.Value(), 40.0f);  // stored as typed, no gain conversion
  }

  void standardValuesWithTheirUnits() {
    CStandardItem standard;
    // One H-field row: 1 MHz, value 0.000005 and steepness −20; it opens as 5 in µV/m.
    standard.AddRow(CStandardItem::HFieldTable, 1e6, 0.000005, -20);
    CEditStnDlg opened(standard, CStandardItem::HFieldTable, 0);
    QCOMPARE(opened.windowTitle(), QStringLiteral("Edit Field"));
    QCOMPARE(opened.ValueEdit()->text(), QStringLiteral("5"));
    QCOMPARE(opened.ValueUnit()->currentText(), QStringLiteral("\u00b5V/m"));
    QCOMPARE(opened.SteepnessEdit()->text(), QStringLiteral("-20"));

    CEditStnDlg dialog(standard, CStandardItem::EFieldTable, -1);
    // A new E-field row starts in nV/m; a typed 1 with unit index 6 is stored as 1e9.
    QCOMPARE(dialog.ValueUnit()->currentText(), QStringLiteral("nV/m"));
    Type(dialog.FrequencyEdit(), QStringLiteral("1"));
    dialog.FrequencyUnit()->setCurrentIndex(1);
    Type(dialog.ValueEdit(), QStringLiteral("1"));
    dialog.ValueUnit()->setCurrentIndex(6);
    Type(dialog.SteepnessEdit(), QStringLiteral("0"));
    QCOMPARE(PressExpectingMessage(dialog.AddButton()), QString());  // 1 MHz exists only in the H-field table
    QCOMPARE(standard.Rows(CStandardItem::EFieldTable)[0].value.Value(), 1e9f);
    // Steepness 1000 is outside −999 to 999.
    Type(dialog.SteepnessEdit(), QStringLiteral("1000"));
    QCOMPARE(PressExpectingMessage(dialog.EditButton()),
             QStringLiteral("Invalid Input: Legal steepness values range from -999 to 999."));
    CheckAccessibleNames(dialog);
  }

  void serviceBandsAndTheGsmChannel() {
    CServiceTableItem services;
    CEditSrvDlg dialog(services, -1);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit Service"));
    QCOMPARE(dialog.NameEdit()->maxLength(), 15);
    // Lower 935.3 is above upper 935.1; the row is stored with the two bounds swapped into order.
    Type(dialog.LowerEdit(), QStringLiteral("935.3"));
    dialog.LowerUnit()->setCurrentIndex(1);
    Type(dialog.UpperEdit(), QStringLiteral("935.1"));
    dialog.UpperUnit()->setCurrentIndex(1);
    Type(dialog.NameEdit(), QStringLiteral("Band A"));
    PressExpectingMessage(dialog.AddButton());
    QCOMPARE(services.Rows()[0].lower.Value(), 935.1e6);
    QCOMPARE(services.Rows()[0].upper.Value(), 935.3e6);

    // 886 lies between the two intervals; a message appears and the fields, the name among them,
    // stay as they were.
    Type(dialog.ChannelEdit(), QStringLiteral("886"));
    QCOMPARE(PressExpectingMessage(dialog.AssignButton()),
             QStringLiteral("Invalid Input: Channel must be in one of the intervals [1, 124] or [512, 885]."));
    QCOMPARE(dialog.NameEdit()->text(), QStringLiteral("Band A"));
    // Channel 512 fills in 1.8051 to 1.8053 GHz and the name "GSM Ch. [512]".
    Type(dialog.ChannelEdit(), QStringLiteral("512"));
    QCOMPARE(PressExpectingMessage(dialog.AssignButton()), QString());
    QCOMPARE(dialog.LowerEdit()->text(), QStringLiteral("1.8051"));
    QCOMPARE(dialog.LowerUnit()->currentText(), QStringLiteral("GHz"));
    QCOMPARE(dialog.UpperEdit()->text(), QStringLiteral("1.8053"));
    QCOMPARE(dialog.NameEdit()->text(), QStringLiteral("GSM Ch. [512]"));
    QCOMPARE(services.RowCount(0), 1);  // Assign only fills the fields
    Type(dialog.ChannelEdit(), QStringLiteral("1"));  // 935.1 to 935.3 MHz: the band of the row
    PressExpectingMessage(dialog.AssignButton());
    // Adding channel 1's band as a new row overlaps the stored row, which has the same band.
    QCOMPARE(PressExpectingMessage(dialog.AddButton()), QStringLiteral("Invalid Input: The frequency ranges overlap."));
    QCOMPARE(PressExpectingMessage(dialog.EditButton()), QString());  // the edited row is not compared with itself
    // Edit wrote the name the channel assignment filled in.
    QCOMPARE(services.Rows()[0].name.Value(), std::string("GSM Ch. [1]"));
    CheckAccessibleNames(dialog);
  }

  void cellCodes() {
    CCellNameTableItem cells;
    cells.AddRow(7, "Seven");
    CEditClnDlg dialog(cells, 0);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit Cell"));
    QCOMPARE(dialog.CodeEdit()->text(), QStringLiteral("7"));
    QCOMPARE(dialog.NameEdit()->text(), QStringLiteral("Seven"));
    QCOMPARE(dialog.CodeEdit()->maxLength(), 3);
    dialog.CodeEdit()->clear();
    // The field drops the letters, so "6x0a0" becomes "600", which is above 511.
    QTest::keyClicks(dialog.CodeEdit(), QStringLiteral("6x0a0"));
    QCOMPARE(dialog.CodeEdit()->text(), QStringLiteral("600"));  // digits only
    QCOMPARE(PressExpectingMessage(dialog.AddButton()),
             QStringLiteral("Invalid Input: Legal scrambling codes range from 0 to 511."));
    // Add compares with every row, so the code 7 of row 0, the row being edited, counts as
    // existing.
    Type(dialog.CodeEdit(), QStringLiteral("7"));
    QCOMPARE(PressExpectingMessage(dialog.AddButton()),
             QStringLiteral("Invalid Input: The specified scrambling code already exists."));
    Type(dialog.CodeEdit(), QStringLiteral("3"));
    QCOMPARE(PressExpectingMessage(dialog.EditButton()), QString());
    QCOMPARE(cells.Rows()[0].code.Value(), 3);
    CheckAccessibleNames(dialog);
  }

  // For a new row, Tab runs from the two fields to Add and then Close, with no Edit button in the
  // sequence.
  void tabReachesTheFieldsBeforeTheButtons() {
    CCellNameTableItem cells;
    CEditClnDlg dialog(cells, -1);
    dialog.show();
    dialog.activateWindow();
    // Waits until the window is active, so the Tab keys go to the focused widget.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.CodeEdit()->setFocus();
    QList<QWidget*> order;
    for (int i = 0; i < 4; ++i) {
      order << QApplication::focusWidget();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(order, (QList<QWidget*>{dialog.CodeEdit(), dialog.NameEdit(), dialog.AddButton(), dialog.CloseButton()}));
  }

  void editItemRowsOpensTheDialogOfTheItem() {
    CCellNameTableItem cells;
    std::vector<int> changedRows;
    test::ModalWatcher watcher;
    // The watcher adds code 12 and closes; EditItemRows returns true and reports row 0 through the
    // callback.
    watcher.Expect("zep::gui::CEditClnDlg", [](QWidget* w) {
      auto* dialog = static_cast<CEditClnDlg*>(w);
      dialog->CodeEdit()->setText(QStringLiteral("12"));
      dialog->NameEdit()->setText(QStringLiteral("Twelve"));
      dialog->AddButton()->click();
      dialog->CloseButton()->click();
    });
    QVERIFY(EditItemRows(nullptr, cells, 0, -1, [&changedRows](int row) { changedRows.push_back(row); }));
    QCOMPARE(cells.RowCount(0), 1);
    QCOMPARE(changedRows, std::vector<int>{0});

    watcher.Expect("zep::gui::CEditClnDlg", [](QWidget* w) { static_cast<CEditClnDlg*>(w)->reject(); });
    // Closing without a change returns false, and so does a setup item, which has no rows.
    QVERIFY(!EditItemRows(nullptr, cells, 0, 0));  // closed without a change
    CSetupItem setup;
    QVERIFY(!EditItemRows(nullptr, setup, 0, -1));  // setups have no rows
  }

  void screenshots() {
    CCableItem cable;
    cable.AddPoint(1e8, 1.5);
    CEditCblDlg cableDialog(cable, 0);
    SaveScreenshot(cableDialog, QStringLiteral("row-cable"));
    CAntennaItem antenna;
    antenna.AddPoint(1e9, 20.21);
    for (int form : {0, 1}) {
      // The form is written before each dialog is built, since the dialog opens in the form the
      // setting holds.
      WriteSettingInt("General Settings", "Antenna Viewing Type", form);
      CEditAntDlg dialog(antenna, 0);
      SaveScreenshot(dialog, form ? QStringLiteral("row-antenna-gain") : QStringLiteral("row-antenna-factor"));
    }
    CStandardItem standard;
    // One row in table 0: 1 MHz, value 87, steepness −20.
    standard.AddRow(0, 1e6, 87, -20);
    CEditStnDlg standardDialog(standard, 0, 0);
    SaveScreenshot(standardDialog, QStringLiteral("row-standard"));
    CServiceTableItem services;
    CEditSrvDlg serviceDialog(services, -1);
    SaveScreenshot(serviceDialog, QStringLiteral("row-service"));
    CCellNameTableItem cells;
    CEditClnDlg cellDialog(cells, -1);
    SaveScreenshot(cellDialog, QStringLiteral("row-cell"));
  }

 private:
  std::unique_ptr<test::TempSettings> settings_;
};

QTEST_MAIN(RowDialogTest)
#include "RowDialogTest.moc"
