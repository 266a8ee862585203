// The measurement report's exposure part: the cover's summary highest first with what was not
// evaluated and what expired under it, each section's table and its plot's limit curve, and no
// exposure at all without a standard.
#include "report/MeasurementReport.h"
#include "report/ReportExposure.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ReportTestSupport.h"
#include "datalog/DatasetData.h"
#include "datalog/DatasetTree.h"
#include "support/RecordText.h"

namespace zep {
namespace {

// A TAB record of two services, FM and GSM, with these fields.
std::string Services(const std::string& fm, const std::string& gsm) {
  return "3,OK,OK,20,OK,0.1,OK,2," + fm + ",OK,FM,87500000,108000000," + gsm + ",OK,GSM,935000000,960000000";
}

class Recorder : public test::CallLog {
 public:
  std::vector<Drawing> pictures;
  std::vector<std::vector<std::string>> bands;
  void Picture(const Drawing& d) override {
    pictures.push_back(d);
    calls.push_back("D");
  }
  void BandTable(std::string_view caption, const std::vector<ReportColumn>&, const std::vector<std::string>& cells,
                 bool) override {
    bands.push_back(cells);
    calls.push_back("B " + std::string(caption));
  }
  std::size_t Find(const std::string& call) const {
    return static_cast<std::size_t>(std::find(calls.begin(), calls.end(), call) - calls.begin());
  }
};

struct ReportExposure : ::testing::Test {
  CDatasetTree store;
  CDeviceNode* device = store.AddDevice(std::make_unique<CDevice>("A-0001"));
  ReadoutReportDevice dev{"ZEP-3000", "A-0001", "1.5.7", "01.02.06"};
  MeasurementReportOptions options;
  Recorder out;

  void Add(const std::string& type, const std::string& comment, const std::string& values, const std::string& unit) {
    CDatasetNode* node = device->AddDataset();
    auto header = std::make_unique<CDatasetHeader>();
    ASSERT_TRUE(header->ParseInfo("1," + type + ",MAN,07.03.07,14:05:30," + comment, true));
    node->SetHeader(std::move(header));
    auto data = CreateDatasetData(test::TypeCodeOf(type));
    ASSERT_TRUE(data->ParseRecord(test::RecordText(type, 3, values, {{379, unit}}), comment, 3));
    node->AddData(std::move(data));
  }
  void SetUp() override {
    options.plots = true;
    options.values = ReportValues::None;
    // The records name "ICNIRP": a flat 28 V/m here.
    options.exposure.offered.standards.push_back({{"ICNIRP", "Flat Limit", {{1e5, 28, 0}}, {}}, "test.zel", {}});
    Add("TAB", "low", Services("1", "2"), "V/m");
    Add("VAL", "level", "2,OK,OK,-12.5,OK,0", "dBm");
    Add("TAB", "high", Services("14", "7"), "V/m");
    Add("VAL", "field", "2,OK,OK,5.6,OK,0", "V/m");
  }
};

TEST_F(ReportExposure, SummaryHighestFirstWithRemarksAndTheSectionsTables) {
  options.exposure.enabled = true;
  // Measured 07.03.07, cable calibrated 02.02.06: 13 months.
  options.exposure.options.calibrationIntervalMonths = 12;
  WriteMeasurementReport(store, dev, options, out);
  const auto& c = out.calls;
  const std::size_t summary = out.Find("C0 Exposure");
  ASSERT_LT(summary, c.size());
  EXPECT_EQ(c[summary + 2], "C0 Standard: Flat Limit (test.zel)");
  // 3/1 (14 and 7 V/m: 31.25 %), 4/1 (5.6 V/m: 4.0 %), 1/1 (1 and 2 V/m: 0.64 %), then 2/1 in dBm.
  std::vector<std::string> order;
  for (std::size_t i = summary; i < c.size() && c[i] != "C0 1. General Information"; ++i)
    if (c[i].rfind("C0 ", 0) == 0 && c[i].find('/') == 4) order.push_back(c[i].substr(3, 3));
  EXPECT_EQ(order, (std::vector<std::string>{"3/1", "4/1", "1/1", "2/1"}));
  EXPECT_LT(out.Find("C2 31.251"), out.Find("C2 4.000"));
  EXPECT_LT(out.Find("C4   not evaluated"), out.Find("C0 Not evaluated (not a field strength unit): 2/1"));
  EXPECT_LT(out.Find("C0 calibration expired: 1/1, 3/1, 4/1"), out.Find("C0 1. General Information"));

  // The TAB section's table: both services, the larger marked, Others and Total; its verdict.
  ASSERT_GE(out.bands.size(), 2u);
  const std::vector<std::string>& high = out.bands[1];
  ASSERT_EQ(high.size(), 4u * 9u);
  EXPECT_EQ(high[0], "FM");
  EXPECT_EQ(high[3], "14.00 V/m");
  EXPECT_EQ(high[8], " << largest");
  EXPECT_EQ(high[9], "GSM");
  EXPECT_EQ(high[12], "7.00 V/m");  // the same decimals down the column
  EXPECT_EQ(high[17], "");
  EXPECT_EQ(high[27], "Total");
  EXPECT_LT(out.Find("C0 Verdict: within the limit"), c.size());
  // The dBm level says why in its section.
  EXPECT_LT(out.Find("C0 Not evaluated: not a field strength unit."), c.size());
}

TEST_F(ReportExposure, ASpectrumPlotCarriesTheLimitCurveAndItsLegend) {
  CDatasetTree spectra;
  device = spectra.AddDevice(std::make_unique<CDevice>("A-0002"));
  Add("SPEC", "spec", "0,OK,OK,100000,3,1,2,1", "V/m");
  options.exposure.enabled = true;
  WriteMeasurementReport(spectra, dev, options, out);
  ASSERT_EQ(out.pictures.size(), 1u);
  bool legend = false, curve = false;
  for (const DrawShape& s : out.pictures[0].shapes) {
    legend = legend || s.text == "Limit: Flat Limit";
    // 28 V/m is far above the values: the curve runs flat along the top of the frame.
    curve = curve || (s.kind == ShapeKind::Polyline && s.points.size() >= 4 && s.points[1] == s.points.back() &&
                      s.pen > 0 && s.color == 0xE67800);
  }
  EXPECT_TRUE(legend);
  EXPECT_TRUE(curve);
}

// A level over time far below its limit keeps its scale and the legend names the limit; a level in
// dB (a log scale) and one near its limit show the curve in the frame.
TEST(ReportPlotScale, ALimitFarAboveALevelOverTimeLeavesTheScaleToTheValues) {
  struct Case {
    const char* unit;
    double limit;
    bool ownScale;
  };
  for (const Case& k : {Case{"V/m", 42, true}, Case{"V/m", 3, false}, Case{"dBuV/m", 152, false}}) {
    PlotSeries s;
    s.kind = PlotKind::TimeSeries;
    s.unit = k.unit;
    s.x = {0, 1, 2};
    s.y = {1, 2, 1.5};
    s.limitX = {0, 2};
    s.limitY = {k.limit, k.limit};
    s.limitLabel = "Limit: L";
    const PlotView view = ReportPlotView(s);
    EXPECT_EQ(view.y1 < k.limit, k.ownScale) << k.unit << " " << k.limit;
    EXPECT_EQ(s.limitLabel != "Limit: L", k.ownScale) << s.limitLabel;
    if (k.ownScale) {
      EXPECT_EQ(s.limitLabel.rfind("Limit: L (", 0), 0u) << s.limitLabel;
    }
  }
}

TEST_F(ReportExposure, WithoutAStandardTheReportHasNoExposure) {
  WriteMeasurementReport(store, dev, options, out);
  for (const std::string& call : out.calls) {
    EXPECT_EQ(call.find("Exposure"), std::string::npos) << call;
    EXPECT_EQ(call.find("Verdict"), std::string::npos) << call;
  }
  for (const Drawing& d : out.pictures)
    for (const DrawShape& s : d.shapes) EXPECT_EQ(s.text.find("Limit:"), std::string::npos);
}

}  // namespace
}  // namespace zep
