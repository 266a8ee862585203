// Draws the Read Out Data window for every dataset type (list, values page, plot, configuration
// page) and the "Select Datasets" dialog; with ZEP_SCREENSHOT_DIR set, saves them as PNG files there.
#include <QTabWidget>
#include <QTableView>
#include <QtTest>
#include <cmath>

#include "DatasetFixture.h"
#include "GuiTestSupport.h"
#include "gui/datalog/DatasetDlg.h"
#include "gui/datalog/DatasetListModel.h"
#include "gui/dataset_view/MainDlg.h"
#include "gui/dataset_view/PlotPage.h"

using namespace zep;
using namespace zep::gui;

namespace {

// Builds a SPEC value string: the fixed leading fields, then n, then n values. Each value is -20
// plus two bumps plus a ripple of amplitude 3. The first bump has height 40 and width 6 and is
// centred at n/3. The second has height 25 and width 3 and is centred at 0.7n. For n=300 the bumps
// sit at i=100 and i=210, so value 100 is about 20 + 3·sin(70). std::to_string writes each value
// with six decimals.
std::string Spectrum(int n) {
  std::string v = "4,OK,OV,100000," + std::to_string(n);
  for (int i = 0; i < n; ++i) {
    const double peak = 40 * std::exp(-std::pow((i - n / 3.0) / 6.0, 2)) + 25 * std::exp(-std::pow((i - 0.7 * n) / 3.0, 2));
    v += "," + std::to_string(-20 + peak + 3 * std::sin(i * 0.7));
  }
  return v;
}

// Builds a LIST value string: "30", then n, then n entries. Each entry is a value 30 + 8·sin(i/4),
// which stays between 22 and 38, followed by three status fields. Entries with i % 7 == 3 (3, 10,
// 17, …) get AV,OV,LOW instead of OK,OK,OK, so List(60) has nine flagged entries.
std::string List(int n) {
  std::string v = "30," + std::to_string(n);
  for (int i = 0; i < n; ++i)
    v += "," + std::to_string(30 + 8 * std::sin(i / 4.0)) + (i % 7 == 3 ? ",AV,OV,LOW" : ",OK,OK,OK");
  return v;
}

}  // namespace

class DatalogScreenshotsTest : public QObject {
  Q_OBJECT
 private slots:
  // One window at 1400x640 is split into a 560-wide list and an 840-wide page area, so every
  // screenshot has the same layout.
  void everyPageKind() {
    test::TempSettings settings;
    test::DatalogWindow w;
    w.top->resize(1400, 640);
    w.list->setGeometry(0, 0, 560, 640);
    w.pages->setGeometry(560, 0, 840, 640);
    // Both SPEC datasets share this field map; its keys and texts are passed to AddDataset as they
    // stand.
    const std::map<int, std::string> field = {{379, "dBuV/m"}, {378, "MAX_AVG"}, {769, "TIME"}, {386, "OK"}};
    test::AddDataset(w.Store(), {"SPEC", Spectrum(300), field, "12.05.25", "10:15:00", "Roof site A"});
    // The trailing 3 gives this dataset three sub-datasets, which the Expand(1) call below opens
    // in the list.
    test::AddDataset(w.Store(), {"SPEC", Spectrum(120), field, "12.05.25", "10:20:00", "Sweep three positions", 3});
    test::AddDataset(w.Store(), {"TAB", "3,OK,OV,-10,OK,-20,LOW,3,-30,LOW,FM,87500000,108000000,-14.5,OK,GSM 900,"
                                        "935000000,960000000,-22,OK,UMTS,2110000000,2170000000",
                                 {{379, "%"}, {399, "ICNIRP"}}, "12.05.25", "11:02:30", "Safety evaluation GSM"});
    test::AddDataset(w.Store(), {"LIST", List(60), {{379, "dBuV/m"}}, "13.05.25", "07:45:10", "Night watch"});
    test::AddDataset(w.Store(), {"VAL", "2,OK,OK,-12.5,LOW,4,0,-13,OK,OK,OK,10,-12,OK,OK,OK,20,-11.5,OK,OK,OK,30,-12.2,"
                                        "AV,OK,LOW",
                                 {{378, "SAVG"}}, "13.05.25", "08:00:00", "Office 3.14"});
    test::AddDataset(w.Store(), {"UTAB", "OK,OV,-31,-28,-40,LOW,-38,OK,4,30,-45,-41,Berlin Mitte 1,YES,10,-52,-47,"
                                         "Alexanderplatz,YES,20,-49,-46,Gamma,NO,5,-60,-55,Beta,YES,2,0,-33,OK,OK,60,-32,OK,OK",
                                 {{394, "VALUE"}, {396, "ON"}, {395, "2"}, {312, "2112400000"}}, "14.05.25",
                                 "12:30:00", "Full table extrapolated"});
    // Finished refills the list before Expand, because the rows only exist after the refill.
    w.Finished();
    w.list->Model()->Expand(1);
    const char* names[] = {"spec", "spec-sub-1", "spec-sub-2", "spec-sub-3", "tab", "list", "val", "utab"};
    // Six datasets plus the two extra rows from expanding the three-part spectrum give 8 rows. The
    // dataset row itself shows sub-dataset 1, so names[] maps rows 1 to 3 to spec-sub-1 to
    // spec-sub-3.
    QCOMPARE(w.list->Model()->rowCount(), 8);
    for (int row = 0; row < w.list->Model()->rowCount(); ++row) {
      w.list->Grid()->selectRow(row);
      QTabWidget* tabs = w.pages->Tabs();
      const QString name = QString::fromLatin1(names[row]);
      for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        // Processes pending events so the page of the newly chosen tab is laid out and drawn
        // before the grab.
        QApplication::processEvents();
        // Rows 0 and 4 onward are whole datasets, and every one of their tabs is saved. Rows 1 to
        // 3 are parts of the same spectrum, so only tab 1 (its plot) is saved for each part.
        if (row == 0 || row >= 4) {
          // The file name comes from the row name and the lowercased tab text, for example
          // "datalog-spec-values".
          test::SaveScreenshot(*w.top, QStringLiteral("datalog-%1-%2").arg(name, tabs->tabText(tab).toLower()));
        } else if (tab == 1) {
          test::SaveScreenshot(*w.top, QStringLiteral("datalog-%1-plot").arg(name));
        }
      }
    }
  }

  // The dataset list beside a TAB plot with long service names, at two window sizes.
  void tabPlotAtTwoSizes() {
    test::TempSettings settings;
    // Service names hold at most 15 characters.
    const char* services[] = {"FM Broadcast", "GSM 900 Downlnk", "GSM 1800 Uplink", "UMTS 2100 Down",
                              "LTE 800 Downlnk", "DVB T Channels", "WLAN Hotspots", "TETRA BOS"};
    // The TAB string starts with the fixed leading fields and then the service count, 8 here from
    // std::size.
    std::string tab = "3,OK,OV,-10,OK,-20,LOW," + std::to_string(std::size(services));
    int i = 0;
    for (const char* name : services) {
      // Each service adds a value -35 + 4i, OK, its name, and two numbers that both step by
      // 100000000 per service. For i = 7 these are -7, 787500000 and 808000000.
      tab += "," + std::to_string(-35 + 4 * i) + ",OK," + name + "," + std::to_string(87500000 + i * 100000000) + "," +
             std::to_string(108000000 + i * 100000000);
      ++i;
    }
    // A fresh window is built for each size, so the second screenshot does not inherit the first
    // one's state.
    for (const QSize size : {QSize(1024, 700), QSize(1600, 1000)}) {
      test::DatalogWindow w;
      w.top->resize(size);
      // The list gets 45% of the width: 460 pixels at 1024 and 720 pixels at 1600.
      const int left = size.width() * 45 / 100;
      w.list->setGeometry(0, 0, left, size.height());
      w.pages->setGeometry(left, 0, size.width() - left, size.height());
      test::AddDataset(w.Store(), {"SPEC", Spectrum(120), {{379, "dBuV/m"}}, "12.05.25", "10:15:00", "Roof site A"});
      test::AddDataset(w.Store(), {"TAB", tab, {{379, "dBuV/m"}, {399, "ICNIRP"}}, "12.05.25", "11:02:30",
                                   "Safety evaluation of the roof"});
      test::AddDataset(w.Store(), {"LIST", List(60), {{379, "dBuV/m"}}, "13.05.25", "07:45:10", "Night watch"});
      w.Finished();
      // Row 1 is the TAB dataset, since no dataset here has sub-rows open, and tab 1 is its plot.
      w.list->Grid()->selectRow(1);
      w.pages->Tabs()->setCurrentIndex(1);
      QApplication::processEvents();
      // This yields names such as "datalog-tab-plot-1024x700".
      test::SaveScreenshot(*w.top, QStringLiteral("datalog-tab-plot-%1x%2").arg(size.width()).arg(size.height()));
    }
  }

  void selectDatasetsDialog() {
    test::TempSettings settings;
    CDatasetTree tree;
    test::AddDataset(tree, {"SPEC", "4,OK,OK,100000,1,-3", {}, "12.05.25", "10:15:00", "Roof site A"});
    // The trailing 2 gives the TAB dataset two sub-datasets in the dialog's model.
    test::AddDataset(tree, {"TAB", "3,OK,OK,-10,OK,-20,OK,0", {}, "12.05.25", "11:02:30", "Safety", 2});
    std::vector<CDatasetHeader*> headers;
    for (std::size_t i = 0; i < tree.DeviceAt(0)->DatasetCount(); ++i) headers.push_back(tree.DeviceAt(0)->DatasetAt(i)->Header());
    DatasetSelectionModel model(headers);
    model.SelectAll();
    // Everything is checked first, then entry 1 is unchecked, so the screenshot shows both a
    // checked and an unchecked row.
    model.SetChecked(1, false);
    CDatasetDlg dialog(model);
    dialog.show();
    // Waits until the dialog is exposed so it has been painted before SaveScreenshot grabs it.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    test::SaveScreenshot(dialog, QStringLiteral("datalog-select-datasets"));
  }
};

QTEST_MAIN(DatalogScreenshotsTest)
#include "DatalogScreenshotsTest.moc"
