// The declared commands build the menus, tool bars and keys as they always were (menu 128 pruned
// per mode, tool bars 129 and 130, accelerator tables 280 and 135), every text they name exists,
// and a command with its own handler runs through the frame like a routed one.
#include <QAction>
#include <QMenuBar>
#include <QtTest>
#include <set>

#include "GuiTestSupport.h"
#include "app/Strings.h"
#include "gui/app/Accelerators.h"
#include "gui/app/AppLink.h"
#include "gui/app/CommandRegistry.h"
#include "gui/app/MainFrame.h"
#include "gui/app/MainMenu.h"
#include "gui/app/ZepToolsApp.h"
#include "gui/widgets/GuiText.h"

using namespace zep;
using namespace zep::gui;

namespace {

// Joins one mode's menu outline from the installed commands into a single space-separated string,
// so a whole mode compares in one QCOMPARE.
QString Outline(int mode) {
  QStringList parts;
  for (const QString& part : MenuOutline(InstalledCommands(), mode, true)) parts << part;
  return parts.join(QLatin1Char(' '));
}

// Expected outline pieces. A menu starts with its title string id, then lists command ids, with
// "-" for a separator and "end" closing the menu. kFile nests gui.MenuTransfer with its own "end"
// before the file menu's remaining items.
const QString kTools = QStringLiteral("gui.MenuTools 32783 - 32811 32825 - 57665 end");
const QString kFile = QStringLiteral(
    "gui.MenuFile 57600 57601 57603 32847 - gui.MenuTransfer 32850 32851 - 32976 32974 32975 end - 57609 57607 "
    "32960 end");
const QString kEdit =
    QStringLiteral("gui.MenuEdit 32853 - 57635 57634 57637 - 32861 32858 - 32859 32860 - 32874 32873 end");
// The view menu with the two pane commands 32836 and 32837 is used for modes 0 and 1; mode 2 uses
// the version without them.
const QString kViewWithPanes = QStringLiteral("gui.MenuView 32836 32837 - 32918 - 59392 59393 end");
const QString kView = QStringLiteral("gui.MenuView 32918 - 59392 59393 end");
const QString kDatasets = QStringLiteral(
    "gui.MenuDatasets 32788 32970 32972 32971 32789 - 32977 32973 - 57609 57607 32960 32961 end");
const QString kDevice = QStringLiteral("gui.MenuDevice 32801 - 32816 - 32930 - 32802 end");
const QString kHelp = QStringLiteral("gui.MenuHelp 57667 - 57664 end");

// Flattens an accelerator table to a set of (key text, command id) pairs. The comparison then
// ignores order, and duplicate pairs collapse into one.
std::set<std::pair<QString, int>> Keys(int table) {
  std::set<std::pair<QString, int>> keys;
  for (const Accelerator& a : AcceleratorTable(table)) keys.insert({a.key.toString(), a.commandId});
  return keys;
}

// True only for a non-null id whose looked-up string is non-empty; a null text pointer counts as
// missing.
bool HasText(const char* id) { return id && !LoadString(std::string_view(id)).empty(); }

}  // namespace

class CommandRegistryTest : public QObject {
  Q_OBJECT
 private slots:
  // Each mode has a fixed menu order. Tools, device and help appear in all three modes, file and
  // edit only in mode 1, and datasets only in mode 2.
  void menusToolBarsAndKeysAreThoseOfEachMode_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("menu");
    QTest::newRow("no mode") << 0 << QStringList{kTools, kViewWithPanes, kDevice, kHelp}.join(QLatin1Char(' '));
    QTest::newRow("device configuration")
        << 1 << QStringList{kTools, kFile, kEdit, kViewWithPanes, kDevice, kHelp}.join(QLatin1Char(' '));
    QTest::newRow("read out data") << 2 << QStringList{kTools, kView, kDatasets, kDevice, kHelp}.join(QLatin1Char(' '));
  }
  void menusToolBarsAndKeysAreThoseOfEachMode() {
    QFETCH(int, mode);
    QFETCH(QString, menu);
    QCOMPARE(Outline(mode), menu);
  }

  // In the tool bar lists, 0 marks a separator. Table 135 holds the read-out keys, 280 the
  // configuration keys, and table 0 yields none.
  void toolBarsAndKeys() {
    QCOMPARE(ToolbarButtons(129), (std::vector<int>{57600, 57601, 57603, 0, 32850, 32851, 0, 57609, 57607, 0, 32853,
                                                    57635, 57634, 57637, 32859, 32860, 0, 32918, 0, 32801, 0, 57667}));
    QCOMPARE(ToolbarButtons(130),
             (std::vector<int>{32918, 0, 32788, 32970, 0, 57609, 57607, 0, 32801, 0, 57667}));
    // Expected keys are turned into text through QKeySequence::toString, the same form Keys uses,
    // so both sides compare as text.
    const auto key = [](QKeyCombination k) { return QKeySequence(k).toString(); };
    const std::set<std::pair<QString, int>> readOut = {
        {key(Qt::SHIFT | Qt::Key_F1), 57669}, {key(Qt::Key_Escape), 32801}, {key(Qt::CTRL | Qt::Key_P), 57607},
        {key(Qt::CTRL | Qt::SHIFT | Qt::Key_O), 32970}, {key(Qt::Key_F1), 57670}};
    QCOMPARE(Keys(135), readOut);
    // Some commands have two keys; for example, 57634 has Ctrl+C and Ctrl+Insert, and the set
    // keeps both pairs.
    const std::set<std::pair<QString, int>> configuration = {
        {key(Qt::Key_Escape), 32801},           {key(Qt::CTRL | Qt::Key_C), 57634},
        {key(Qt::CTRL | Qt::Key_Insert), 57634}, {key(Qt::SHIFT | Qt::Key_Delete), 57635},
        {key(Qt::CTRL | Qt::Key_X), 57635},      {key(Qt::Key_Delete), 32861},
        {key(Qt::CTRL | Qt::Key_V), 57637},      {key(Qt::SHIFT | Qt::Key_Insert), 57637},
        {key(Qt::CTRL | Qt::Key_A), 32858},      {key(Qt::CTRL | Qt::Key_N), 57600},
        {key(Qt::CTRL | Qt::Key_O), 57601},      {key(Qt::CTRL | Qt::Key_P), 57607},
        {key(Qt::CTRL | Qt::Key_S), 57603},      {key(Qt::Key_F1), 57670},
        {key(Qt::CTRL | Qt::ALT | Qt::Key_S), 32879}};
    QCOMPARE(Keys(280), configuration);
    QVERIFY(Keys(0).empty());
  }

  // A misspelt string id would show an empty menu item; the texts the user sees stay as they were.
  void everyCommandNamesTextsThatExist() {
    // Only a command placed on a menu or tool bar must have a text, a prompt and a short name. A
    // failure reports the command id.
    for (const Command& c : InstalledCommands().All()) {
      const bool shown = !c.menus.empty() || !c.toolBars.empty();
      QVERIFY2(!shown || (HasText(c.text) && !CommandPrompt(c).isEmpty() && !CommandShortName(c).isEmpty()),
               qPrintable(QString::number(c.id)));
    }
    for (const Menu& m : InstalledCommands().Menus()) QVERIFY2(HasText(m.title), m.title);
    // One command yields three strings: the menu text with its shortcut after a tab, the status
    // prompt, and the short name.
    const Command* print = InstalledCommands().Find(57607);
    QVERIFY(print);
    QCOMPARE(CommandText(*print), QStringLiteral("&Print...\tCtrl+P"));
    QCOMPARE(CommandPrompt(*print), QStringLiteral("Print the active document"));
    QCOMPARE(CommandShortName(*print), QStringLiteral("Print"));
    // The panes' captions are the short names of the numbered strings 32836 and 32837.
    QCOMPARE(CommandShortName(*InstalledCommands().Find(32836)), QStringLiteral("Configuration"));
  }

  void aCommandIsDeclaredOnce() {
    // A fresh registry throws std::logic_error on a second command with the same id and on a
    // second menu with the same title.
    CommandRegistry registry;
    registry.Add({.id = 1});
    QVERIFY_THROWS_EXCEPTION(std::logic_error, registry.Add({.id = 1}));
    registry.AddMenu({"gui.MenuFile"});
    QVERIFY_THROWS_EXCEPTION(std::logic_error, registry.AddMenu({"gui.MenuFile"}));
  }

  // The frame's actions carry the declared texts, check marks and chapters; a command with its own
  // update rule is enabled and disabled by it (Device Diagnostics: only while an action may start).
  void theFrameBuildsItsActionsFromTheRecords() {
    test::TempSettings settings;
    // Starts in mode 2 against scratch settings, so the menu bar is the read-out one, as the
    // titles below show.
    test::StartInMode(2);
    CZEPTOOLSApp app;
    QVERIFY(app.InitInstance({}));
    CMainFrame* frame = app.Frame();
    QVERIFY(frame);
    QAction* keep = frame->Action(32973);
    QVERIFY(keep && keep->isCheckable());
    QCOMPARE(keep->text(), QStringLiteral("&Keep Read-Outs in the Archive"));
    QCOMPARE(keep->property("helpChapter").toString(), QStringLiteral("archive"));
    QCOMPARE(frame->Action(32930)->statusTip(), QStringLiteral("Display device diagnostics"));
    // UpdateCommandUI must run before the check so that action 32930 reflects the link's present
    // CanStartAction.
    frame->UpdateCommandUI();
    QCOMPARE(frame->Action(32930)->isEnabled(), app.Link()->CanStartAction());
    QStringList titles;
    for (QAction* a : frame->menuBar()->actions()) titles << a->text();
    // The menu bar titles follow the mode 2 outline: tools, view, datasets, device, help.
    QCOMPARE(titles, (QStringList{QStringLiteral("ZEP-&Tools"), QStringLiteral("&View"), QStringLiteral("Data&sets"),
                                  QStringLiteral("&Device"), QStringLiteral("&Help")}));
    // Closing the frame and then calling ExitInstance undoes InitInstance; ConfigWindow's
    // destructor uses the same order.
    frame->close();
    app.ExitInstance();
  }
};

QTEST_MAIN(CommandRegistryTest)
#include "CommandRegistryTest.moc"
