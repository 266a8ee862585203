// The content pages of the Read Out Data window and the information strips of their hosts, for
// datasets of every type built from device records.
#include <QAccessible>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QLabel>
#include <QtTest>

#include "DatasetFixture.h"
#include "GuiTestSupport.h"
#include "gui/dataset_view/MainDlg.h"
#include "gui/dataset_view/PageModel.h"
#include "gui/dataset_view/PlotPage.h"
#include "link/Session.h"

using namespace zep;
using namespace zep::gui;

namespace {

// Shows `spec` as the current dataset and answers the rows of its "Values" page.
struct Shown {
  // Built before the constructor body runs, so the store exists when the dataset is added; it also
  // owns the views that `values` and `general` point into.
  test::DatalogWindow w;
  // Stays null when AddDataset fails; spectrumValuesPage checks it first, while the helpers below
  // use it without a check.
  CMainDlg* values = nullptr;
  CMainDlg* general = nullptr;

  // Adds the dataset, announces the store as a finished read-out would, then selects the first
  // list row; the two hosts are fetched only after the selection.
  explicit Shown(const test::DatasetSpec& spec) {
    if (!test::AddDataset(w.Store(), spec)) return;
    w.Finished();
    w.list->Grid()->selectRow(0);
    values = w.pages->ValuesHost();
    general = w.pages->GeneralHost();
  }
  // Reads the display text of each column of one row of a host's page grid, the Values host when
  // none is given; a row past the end gives empty strings, since an invalid index yields an
  // invalid QVariant.
  QStringList Row(int row, CMainDlg* host = nullptr) const {
    const QAbstractItemModel* m = (host ? host : values)->Page()->Grid()->model();
    QStringList texts;
    for (int c = 0; c < m->columnCount(); ++c) texts << m->index(row, c).data().toString();
    return texts;
  }
  int Rows(CMainDlg* host = nullptr) const { return (host ? host : values)->Page()->Grid()->model()->rowCount(); }
  // Collects one column over all rows of the Values page; `value` gives an empty string for a row
  // with fewer columns.
  QStringList Column(int column) const {
    QStringList texts;
    for (int r = 0; r < Rows(); ++r) texts << Row(r).value(column);
    return texts;
  }
  // `header` chooses between the strip above the page and the footer strip of the host.
  QString Strip(bool header, int row, int column, CMainDlg* host = nullptr) const {
    return (host ? host : values)->StripText(header, row, column);
  }
};

// A TAB record with two services, FM and GSM, each with its limits in Hz, and OV as its second
// flag, which gives the page its OVERDRIVE row.
const std::string kTwoServices =
    "3,OK,OV,-10,OK,-20,LOW,2,-30,LOW,FM,87500000,108000000,-40,OK,GSM,935000000,960000000";

}  // namespace

class DatasetViewTest : public QObject {
  Q_OBJECT
 private slots:
  void spectrumValuesPage() {
    test::TempSettings settings;
    Shown s({"SPEC", "4,OK,OV,100000,3,-45.2,-47.85,-50", {{378, "MAX_AVG"}, {769, "TIME"}, {386, "OK"}}});
    QVERIFY(s.values);
    // Four parameter rows, a blank row, the column titles and three points make 9 rows, with the
    // points at rows 6 to 8.
    QCOMPARE(s.Rows(), 3 + 6);
    QCOMPARE(s.Row(0), QStringList({"No. of SAVG:", "4"}));
    QCOMPARE(s.Row(2), QStringList({"Overdrive Flag", "OV"}));
    QCOMPARE(s.Row(3), QStringList({"Frequency Resolution [Hz]", "100000"}));
    QCOMPARE(s.Row(4), QStringList({"", ""}));
    QCOMPARE(s.Row(5), QStringList({"Frequency [Hz]", "Value [dBm]"}));
    // Points step by the 100000 Hz resolution, 100000 to 300000, and values get two decimals:
    // -45.2 shows as -45.20, -50 as -50.00.
    QCOMPARE(s.Row(6), QStringList({"100000", "-45.20"}));
    QCOMPARE(s.Row(8), QStringList({"300000", "-50.00"}));
    // The column titles sit in row 5 as data, so the grid's own header stays hidden.
    QVERIFY(s.values->Page()->Grid()->horizontalHeader()->isHidden());
    // Footer: axis and the overdrive warning in red; no averaging item on the values page.
    QCOMPARE(s.Strip(false, 0, 0), QStringLiteral("X-Axis"));
    QCOMPARE(s.Strip(false, 0, 2), QStringLiteral("OVERDRIVE"));
    QCOMPARE(s.values->FooterStrip()->item(0, 2)->foreground().color(), QColor(255, 0, 0));
    QCOMPARE(s.values->FooterStrip()->rowCount(), 1);
    // The general page carries the averaging item: average time, complete.
    QCOMPARE(s.Strip(false, 3, 6, s.general), QStringLiteral("AVG: 120"));
    QCOMPARE(s.Strip(false, 3, 7, s.general), QStringLiteral("100 %"));
    QCOMPARE(s.Row(0, s.general), QStringList({"Dataset Type", "SPEC"}));
    QVERIFY(s.Rows(s.general) > 20);
  }

  void valueAndGeneralPages() {
    test::TempSettings settings;
    Shown s({"VAL", "2,OK,OK,-12.5,LOW,1,0,-1,AV,OV,OK",
             {{379, "%"}, {399, "  ICNIRP  "}, {378, "SAVG"}, {405, "noData"}}});
    // Five rows, although the record holds more fields after the value.
    QCOMPARE(s.Rows(), 5);  // the history is not listed
    // The value is shown in scientific notation with ten decimals and a three-digit exponent:
    // -12.5 becomes -1.2500000000e+001.
    QCOMPARE(s.Row(3), QStringList({"Value [%]", "-1.2500000000e+001"}));
    QCOMPARE(s.Row(4), QStringList({"Value Noise Flag", "LOW"}));
    QCOMPARE(s.Strip(true, 2, 5), QStringLiteral("Standard:"));
    // The standard name is shown without the spaces around it.
    QCOMPARE(s.Strip(true, 2, 6), QStringLiteral("ICNIRP"));
    // The record has no OV flag, so the footer's overdrive cell is empty.
    QCOMPARE(s.Strip(false, 0, 2), QString());
    QCOMPARE(s.Strip(false, 3, 6, s.general), QStringLiteral("No. of SAVG:"));
    QCOMPARE(s.Strip(false, 3, 7, s.general), QStringLiteral("2"));
    // General page: the comment at its place, empty cells for missing names and their dates.
    QStringList names, values;
    // Labels and values are collected side by side so the checks below find a row by its label,
    // not by its position.
    for (int r = 0; r < s.Rows(s.general); ++r) {
      names << s.Row(r, s.general).value(0);
      values << s.Row(r, s.general).value(1);
    }
    QCOMPARE(values.value(names.indexOf("Unit")), QStringLiteral("%"));
    QCOMPARE(values.value(names.indexOf("Comment")), QStringLiteral("c"));
    QCOMPARE(values.value(names.indexOf("Cable Name")), QString());
    QCOMPARE(values.value(names.indexOf("Cable Calibration Date")), QString());
    QVERIFY(names.indexOf("Comment") > names.indexOf("Standard Name"));

    // A standard name made only of spaces leaves both the label and its value empty.
    Shown blank({"VAL", "2,OK,OK,-12.5,LOW,0", {{379, "%"}, {399, "   "}}});
    QCOMPARE(blank.Strip(true, 2, 5), QString());
    QCOMPARE(blank.Strip(true, 2, 6), QString());
  }

  void safetyPage() {
    test::TempSettings settings;
    Shown two({"TAB", kTwoServices, {{379, "dBuV/m"}}});
    QCOMPARE(two.values->Page()->Grid()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Service"));
    QCOMPARE(two.Column(0), QStringList({"FM", "GSM", "Others", "OVERDRIVE", "Total"}));
    // LOW-flagged levels show as a bound with "<", and frequencies in MHz with three decimals:
    // 87500000 Hz becomes 87.500 MHz.
    QCOMPARE(two.Row(0), QStringList({"FM", "< -30.00 dBµV/m", "87.500 MHz", "108.000 MHz"}));
    QCOMPARE(two.Row(2), QStringList({"Others", "< -20.00 dBµV/m", "", ""}));
    QCOMPARE(two.Row(3), QStringList({"OVERDRIVE", "", "", ""}));
    // Total spans from the lowest start, FM at 87.5 MHz, to the highest stop, GSM at 960 MHz.
    QCOMPARE(two.Row(4), QStringList({"Total", "-10.00 dBµV/m", "87.500 MHz", "960.000 MHz"}));
    const QModelIndex total = two.values->Page()->Grid()->model()->index(4, 1);
    // The Total row asks for a line above it through the model's own role, and its level is
    // right-aligned.
    QVERIFY(total.data(PageModel::kTopLineRole).toBool());
    QCOMPARE(total.data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));
    QCOMPARE(two.Strip(false, 0, 2), QStringLiteral("OVERDRIVE"));
    // The overdrive warning appears in both hosts' footers.
    QCOMPARE(two.Strip(false, 0, 2, two.general), QStringLiteral("OVERDRIVE"));

    // Without OV and with a single service, the page has neither an Others nor an OVERDRIVE row.
    Shown one({"TAB", "3,OK,OK,-10,OK,-20,OK,1,-30,OK,FM,87500000,108000000"});
    QCOMPARE(one.Column(0), QStringList({"FM", "Total"}));
  }

  void listPageAndItsResolution() {
    test::TempSettings settings;
    Shown slow({"LIST", "90,3,-1,OK,OK,OK,-2,AV,OV,LOW,-3,OK,OK,OK"});
    // Times step by the 90 s resolution from the dataset's start: 14:05:30, 14:07:00, 14:08:30.
    QCOMPARE(slow.Column(0), QStringList({"14:05:30.0", "14:07:00.0", "14:08:30.0"}));
    // The second entry, whose flags are not all OK, shows its level as a bound, "Not complete" and
    // "Yes".
    QCOMPARE(slow.Row(1), QStringList({"14:07:00.0", "< -2.00 dBm", "Not complete", "Yes"}));
    QCOMPARE(slow.Row(0).mid(2), QStringList({"Completed", "No"}));
    QCOMPARE(slow.Strip(true, 1, 5), QStringLiteral("Time Resolution:"));
    // A 90 s resolution is shown in minutes as 1.5 min; 30 s below stays in seconds.
    QCOMPARE(slow.Strip(true, 1, 6), QStringLiteral("1.5 min"));
    QCOMPARE(slow.values->FooterStrip()->rowCount(), 1);  // the axis only: no overdrive item
    QCOMPARE(slow.Strip(false, 0, 2), QString());
    // Strip cells and page cells read to a screen reader as they show.
    QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(slow.values->HeaderStrip());
    // Both the strip and the grid must expose a table interface, or the cell checks below would
    // have nothing to query.
    QVERIFY(strip && strip->tableInterface());
    QCOMPARE(strip->tableInterface()->cellAt(1, 6)->text(QAccessible::Name), QStringLiteral("1.5 min"));
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(slow.values->Page()->Grid());
    QVERIFY(grid && grid->tableInterface());
    QCOMPARE(grid->tableInterface()->cellAt(1, 3)->text(QAccessible::Name), QStringLiteral("Yes"));
    QCOMPARE(grid->tableInterface()->columnDescription(2), QStringLiteral("Averaging"));

    Shown fast({"LIST", "30,1,-1,OK,OK,OK"});
    QCOMPARE(fast.Strip(true, 1, 6), QStringLiteral("30 s"));
    Shown tenths({"LIST", "0.5,2,-1,OK,OK,OK,-1,OK,OK,OK"});
    // A half-second resolution shows tenths: the second entry sits at 14:05:30.5.
    QCOMPARE(tenths.Column(0), QStringList({"14:05:30.0", "14:05:30.5"}));
  }

  void umtsPage() {
    test::TempSettings settings;
    // Four codes, one left out; the analog value is 0 dBm. The factor 2 the meter applied is taken
    // out of the Value/Analog figure (-5 dBm / 2 against 0 dBm).
    const std::string rows = "4,30,-5,-1,Beta,YES,10,-999,-2,alpha,YES,20,-4,-3,Gamma,NO,5,-9,-1,Beta,YES";
    Shown s({"UTAB", "OK,OV,-1,-2,0,LOW,-4,OK," + rows + ",0",
             {{394, "VALUE"}, {396, "ON"}, {395, "2"}, {393, "SENSITIVE"}, {312, "935200000"}}});
    // Sorted by value, descending: 20 (-4, left out), 30 (-5), 5 (-9), 10 (-999).
    QCOMPARE(s.Column(0), QStringList({"2", "3", "4", "Total", "Analog"}));
    QCOMPARE(s.Column(1), QStringList({"30", "5", "10", "", ""}));
    // The last figure is -5 dBm minus 10·log10(2) ≈ 3.01 dB, against the 0 dBm analog value: -8.01
    // dB.
    QCOMPARE(s.Row(0), QStringList({"2", "30", "-5.00 dBm", "-1.00 dBm", "Beta", "-8.01 dB"}));
    QCOMPARE(s.Row(4), QStringList({"Analog", "", "< 0.00 dBm", "-4.00 dBm", "", ""}));
    QHeaderView* header = s.values->Page()->Grid()->horizontalHeader();
    QVERIFY(header->isSortIndicatorShown());
    // With the setting VALUE the sort indicator sits on column 2 and points down; with MAX_VALUE
    // below it moves to column 3.
    QCOMPARE(header->sortIndicatorSection(), 2);
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    // Footer items of the page.
    QCOMPARE(s.Strip(false, 1, 0), QString());
    QCOMPARE(s.Strip(false, 2, 0), QStringLiteral("SENSITIVE"));
    QCOMPARE(s.Strip(false, 3, 0), QStringLiteral("Partial Table"));
    QCOMPARE(s.Strip(false, 0, 3), QStringLiteral("Extr. Fact. 2"));
    QCOMPARE(s.Strip(false, 1, 3), QStringLiteral("Fcent:"));
    // The centre frequency 935200000 Hz is shown as 935.2 MHz.
    QCOMPARE(s.Strip(false, 1, 4), QStringLiteral("935.2 MHz"));
    QVERIFY(s.values->FooterStrip()->item(0, 3)->font().bold());

    Shown byMax({"UTAB", "OK,OK,-1,-2,0,OK,-4,OK," + rows + ",0", {{394, "MAX_VALUE"}, {396, "OFF"}}});
    QCOMPARE(byMax.Column(1).mid(0, 3), QStringList({"30", "5", "10"}));  // -1, -1, -2
    QCOMPARE(byMax.values->Page()->Grid()->horizontalHeader()->sortIndicatorSection(), 3);
    // With the setting OFF the factor item disappears from the footer.
    QCOMPARE(byMax.Strip(false, 0, 3), QString());
    // A code without any power in the linear scale: no quotient, shown as -999 dB.
    Shown zero({"UTAB", "OK,OK,1,1,1,OK,1,OK,1,7,0,0,Zero,YES,0", {{379, "V/m"}, {396, "OFF"}}});
    // A code whose levels are all zero has no quotient in the linear scale and shows -999.00 dB
    // instead.
    QCOMPARE(zero.Row(0).value(5), QStringLiteral("-999.00 dB"));
    Shown none({"UTAB", "OK,OK,-1,-2,0,OK,-4,OK,0,0", {{394, "CELL"}}});
    QCOMPARE(none.Strip(false, 1, 0), QStringLiteral("No Scr. Code found!!"));
    QCOMPARE(none.Strip(false, 3, 0), QStringLiteral("Full Table"));
    // With CELL the indicator points up.
    QCOMPARE(none.values->Page()->Grid()->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
  }

  void stripColumnsFollowTheRule() {
    test::TempSettings settings;
    Shown s({"LIST", "90,1,-1,OK,OK,OK"});
    s.w.pages->Tabs()->setCurrentIndex(0);
    s.values->resize(600, 400);
    QTableWidget* header = s.values->HeaderStrip();
    // Widths are taken at 600 px so the resize below can show which columns keep their width and
    // which grow.
    const int icon = header->columnWidth(0);
    const int label = header->columnWidth(5);
    const int stretch = header->columnWidth(1);
    QCOMPARE(header->columnWidth(2), 30);  // empty columns
    QVERIFY(label > 30);
    s.values->resize(800, 400);
    QCOMPARE(header->columnWidth(0), icon);
    QCOMPARE(header->columnWidth(5), label);
    // All 200 px gained by the host go to stretch column 1; icon and label columns keep their
    // widths.
    QCOMPARE(header->columnWidth(1) - stretch, 200);
    // The footer shares what is left between its two stretch columns.
    QTableWidget* footer = s.values->FooterStrip();
    // The footer's two stretch columns, 2 and 5, share what is left equally.
    QCOMPARE(footer->columnWidth(2), footer->columnWidth(5));
    int sum = 0;
    for (int c = 0; c < 8; ++c) sum += footer->columnWidth(c);
    // Rounding may leave the columns one pixel off the strip's width, never more.
    QVERIFY(qAbs(sum - footer->width()) <= 1);
    // A host first shown in a later tab lays out its strips for its real width as well.
    s.w.pages->Tabs()->setCurrentIndex(2);
    QTableWidget* generalFooter = s.general->FooterStrip();
    QVERIFY(generalFooter->columnWidth(2) > 100);
  }

  void plotFollowsTheDataset() {
    test::TempSettings settings;
    Shown s({"LIST", "30,3,-1,OK,OK,OK,-2,OK,OK,LOW,-3,OK,OK,OK", {{379, "dBuV"}}});
    PlotPage* plot = s.w.pages->PlotTab();
    QVERIFY(plot);
    const PlotSeries& series = plot->Plot()->Series();
    QCOMPARE(series.kind, PlotKind::TimeSeries);
    // x holds the seconds since the first entry, stepping by the 30 s resolution: 0, 30, 60.
    QCOMPARE(series.x, std::vector<double>({0, 30, 60}));
    // Only the second entry, whose flags include LOW, is marked.
    QCOMPARE(series.marked, std::vector<unsigned char>({0, 1, 0}));
    s.w.pages->Tabs()->setCurrentWidget(plot);
    plot->resize(600, 400);
    const QRect area = plot->Plot()->PlotArea();
    // A point 3 px right of the area's centre reads the middle sample at 30 s, with its LOW level
    // as a bound.
    QCOMPARE(plot->Plot()->ReadoutAt(QPointF(area.left() + area.width() / 2.0 + 3, area.center().y())),
             QStringLiteral("30 s: < -2.00 dBµV"));
    // Zooming in as far as it goes keeps a view the axes can still be drawn for.
    for (int i = 0; i < 400; ++i) plot->Plot()->ZoomX(0.5, area.center().x());
    QVERIFY(plot->Plot()->View().width() > 0);
    QVERIFY(!plot->Plot()->grab().isNull());
    plot->Plot()->ResetView();
    // Near 900 MHz a step of a few nanohertz no longer changes a double: the same must hold there.
    Shown far({"SPEC", "4,OK,OK,1,3,-1,-2,-3", {{344, "900000000"}}});
    PlotWidget* spectrum = far.w.pages->PlotTab()->Plot();
    far.w.pages->Tabs()->setCurrentWidget(far.w.pages->PlotTab());
    // Around 900 MHz, 200 halvings must leave a span of at least 0.5 in axis units.
    for (int i = 0; i < 200; ++i) spectrum->ZoomX(0.5, spectrum->PlotArea().center().x());
    QVERIFY(spectrum->View().width() >= 0.5);
    QVERIFY(!spectrum->grab().isNull());
    // A screen reader finds the buttons by their visible text.
    for (QPushButton* button : plot->findChildren<QPushButton*>()) {
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(button);
      QVERIFY(a);
      // The accessible name is the button text without its '&' shortcut marker.
      QCOMPARE(a->text(QAccessible::Name), button->text().remove(QLatin1Char('&')));
    }
    const QString png = settings.Dir() + QStringLiteral("/plot.png");
    const QString svg = settings.Dir() + QStringLiteral("/plot.svg");
    // Saving by file extension: both the PNG and the SVG must be written and readable, the SVG
    // holding an svg element.
    QVERIFY(plot->SaveImage(png));
    QVERIFY(plot->SaveImage(svg));
    QVERIFY(QImage(png).width() > 0);
    QFile file(svg);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("<svg"));
  }

  // Bar names wrap instead of being cut; value labels stay inside the plot and never overlap; the
  // point read-out is read out by its value.
  void barTextsKeepClearOfEachOther() {
    const QFontMetrics fm(QApplication::font());
    // The available width equals that of "Downlink", so the name breaks before it into two lines.
    const QStringList lines = BarLabelLines(QStringLiteral("GSM 900 Downlink"), fm.horizontalAdvance(QStringLiteral("Downlink")), fm);
    QCOMPARE(lines, QStringList({"GSM 900", "Downlink"}));

    const QRect area(10, 10, 300, 200);
    std::vector<QPointF> tops;
    QStringList texts;
    for (int i = 0; i < 12; ++i) {
      // Twelve labels 26 px apart, narrower than the label text, alternate between two heights so
      // that many collide.
      tops.emplace_back(area.left() + i * 26.0, i % 2 ? 12.0 : 60.0);  // the last one near the right edge
      texts << QStringLiteral("-123.45 dBµV/m");
    }
    // One more point at the right edge and above the area tests that a label is moved inside
    // rather than cut.
    tops.emplace_back(area.right() - 2.0, 5.0);
    texts << QStringLiteral("-1.00 dBµV/m");
    const std::vector<QRectF> placed = PlaceValueLabels(tops, texts, area, fm);
    int shown = 0;
    for (std::size_t i = 0; i < placed.size(); ++i) {
      // An empty rectangle means the label was left out; only shown labels must fit and must not
      // overlap earlier ones.
      if (placed[i].isEmpty()) continue;
      ++shown;
      QVERIFY(QRectF(area).contains(placed[i]));
      for (std::size_t j = 0; j < i; ++j) QVERIFY(!placed[i].intersects(placed[j]));
    }
    // Dropping labels must still leave at least four of the thirteen shown.
    QVERIFY(shown >= 4);

    test::TempSettings settings;
    Shown s({"LIST", "30,3,-1,OK,OK,OK,-2,OK,OK,LOW,-3,OK,OK,OK", {{379, "dBuV"}}});
    PlotPage* plot = s.w.pages->PlotTab();
    auto* readout = plot->findChild<QLabel*>(QStringLiteral("plotReadout"));
    QVERIFY(readout);
    // The signal is emitted directly so the label's text is set without moving the mouse over the
    // plot.
    emit plot->Plot()->readoutChanged(QStringLiteral("30 s: -2.00 dBµV"));
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(readout);
    QVERIFY(a);
    QCOMPARE(a->text(QAccessible::Name), QStringLiteral("30 s: -2.00 dBµV"));
  }
};

QTEST_MAIN(DatasetViewTest)
#include "DatasetViewTest.moc"
