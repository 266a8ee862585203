// Open From Archive on archives in the states that went wrong before: the window says what is wrong
// (in a message box no wider than the screen, however long the file's name), and an empty file is a
// new archive, not one "open for reading only".
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <functional>

#include "GuiTestSupport.h"
#include "app/AppMode.h"
#include "app/Settings.h"
#include "archive/MeasurementArchive.h"
#include "archive/Sqlite.h"
#include "core/archive/ArchiveFixture.h"
#include "gui/app/CommandIds.h"
#include "gui/datalog/DatalogCommands.h"
#include "gui/app/MainFrame.h"
#include "gui/app/ZepToolsApp.h"
#include "gui/archive/ArchiveDlg.h"
#include "gui/archive/ArchiveListModel.h"
#include "gui/datalog/DatalogDoc.h"
#include "gui/widgets/MessageDlg.h"
#include "support/TempDir.h"

using namespace zep;
using namespace zep::gui;

namespace {

constexpr int kScreenWidth = 1280;

// An archive of `count` datasets, written by the program.
void WriteArchive(const std::string& path, int count) {
  MeasurementArchive a;
  QVERIFY(a.Open(path));
  ArchiveReadout r;
  r.serialNumber = "A-0815";
  for (int i = 0; i < count; ++i) QVERIFY(a.Keep(r, test::ValDataset("A-0815", "set " + std::to_string(i))) != 0);
}

void DamageTable(const std::string& path, const char* table) {
  std::int64_t page = 0, size = 0;
  {
    SqliteDb db;
    QVERIFY(db.Open(path, false, false));
    QVERIFY(db.Exec("PRAGMA wal_checkpoint(TRUNCATE)"));
    page = db.QueryInt(std::string("SELECT rootpage FROM sqlite_schema WHERE name = '") + table + "'");
    size = db.QueryInt("PRAGMA page_size");
  }
  QVERIFY(page > 1);
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp((page - 1) * size);
  f.put('\x7f');
  QVERIFY(f.good());
}

}  // namespace

class ArchiveStatesTest : public QObject {
  Q_OBJECT
 private slots:
  void openFromArchiveSaysWhatIsWrong() {
    struct Case {
      const char* name;
      std::function<void(const std::string& path)> prepare;
      const char* says;  // in the message; none: the dialog opens
    };
    const std::vector<Case> cases = {
        {"damaged dataset table",
         [](const std::string& p) {
           WriteArchive(p, 30);
           DamageTable(p, "dataset");
         },
         "is damaged"},
        {"text file", [](const std::string& p) { test::WriteWholeFile(p, "my notes\n" + std::string(200, 'x')); },
         "not a measurement archive of this program"},
        {"empty file", [](const std::string& p) { test::WriteWholeFile(p, ""); }, nullptr},
    };
    test::TempSettings settings;
    test::StartInMode(kModeReadOutData);
    CZEPTOOLSApp app;
    QVERIFY(app.InitInstance({}));
    auto* doc = qobject_cast<CDatalogDoc*>(app.Template(2)->Document());
    QVERIFY(doc);
    test::TempDir dir("states");
    // A long name: the message that names it must still fit on the screen.
    const std::string folder = dir.File(std::string(120, 'f'));
    std::filesystem::create_directories(folder);
    for (const Case& c : cases) {
      const std::string path = folder + "/" + std::string(60, 'a') + "-" + c.name + ".sqlite3";
      c.prepare(path);
      QVERIFY(WriteSettingText("Archive", "Archive File", path));
      app.SetArchiveLocation(ResolveArchiveLocation());
      QString said, listed;
      int width = 0;
      test::ModalWatcher watcher;
      watcher.Expect("", [&](QWidget* w) {
        if (auto* message = qobject_cast<CMessageDlg*>(w)) {
          said = message->Text().replace(QLatin1Char('\n'), QLatin1Char(' '));  // wrapped lines
          width = message->width();
        } else if (auto* dialog = qobject_cast<CArchiveDlg*>(w)) {
          listed = QString::number(dialog->Model()->rowCount());
        }
        static_cast<QDialog*>(w)->reject();
      });
      QVERIFY(app.Frame()->ExecuteCommand(cmd::kOpenFromArchive));
      QCOMPARE(watcher.Seen(), 1);
      if (c.says) {
        QVERIFY2(said.contains(QLatin1String(c.says)), qPrintable(said));
        QVERIFY2(width <= kScreenWidth, qPrintable(QString::number(width)));
      } else {
        QVERIFY2(said.isEmpty(), qPrintable(said));
        QCOMPARE(listed, QStringLiteral("0"));
      }
    }
    app.Frame()->close();
    app.ExitInstance();
  }
};

QTEST_MAIN(ArchiveStatesTest)
#include "ArchiveStatesTest.moc"
