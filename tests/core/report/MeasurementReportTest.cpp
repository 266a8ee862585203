// The measurement report's content: cover, sections in order, TAB results, plots as pictures,
// value tables, and the cover file.
#include "report/MeasurementReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ReportTestSupport.h"
#include "support/RecordText.h"
#include "datalog/DatasetData.h"
#include "datalog/DatasetTree.h"
#include "report/ReportScript.h"

namespace zep {
namespace {

CDatasetNode* AddDataset(CDeviceNode* device, const std::string& type, const std::string& comment,
                         const std::string& values) {
  CDatasetNode* node = device->AddDataset();
  auto header = std::make_unique<CDatasetHeader>();
  EXPECT_TRUE(header->ParseInfo("1," + type + ",MAN,07.03.07,14:05:30," + comment, true));
  node->SetHeader(std::move(header));
  auto data = CreateDatasetData(test::TypeCodeOf(type));
  EXPECT_TRUE(data->ParseRecord(test::RecordText(type, 3, values), comment, 3));
  node->AddData(std::move(data));
  return node;
}

std::string SpectrumValues(int count) {
  std::string list = "0,OK,OK,100000," + std::to_string(count);
  for (int i = 0; i < count; ++i) list += "," + std::to_string(-40 - i % 7);
  return list;
}

// Records what the report writes, with the pictures kept.
class Recorder : public test::CallLog {
 public:
  std::vector<Drawing> pictures;
  std::vector<std::pair<std::string, std::vector<std::string>>> bands;  // caption line, cells
  void Picture(const Drawing& d) override {
    pictures.push_back(d);
    calls.push_back("D");
  }
  void Section(std::string_view name) override { calls.push_back("S " + std::string(name)); }
  void BandTable(std::string_view, const std::vector<ReportColumn>& columns, const std::vector<std::string>& cells,
                 bool onePage) override {
    std::string heading;
    for (const auto& c : columns) heading += c.caption + "|";
    bands.push_back({heading, cells});
    calls.push_back(std::string("B ") + (onePage ? "page " : "all ") + heading);
  }
  std::vector<std::vector<ReportField>> fields;  // each Fields call
  void Fields(const std::vector<ReportField>& f, int perRow) override {
    fields.push_back(f);
    calls.push_back("F " + std::to_string(perRow));
  }
  // The value of `label` in the `block`th Fields call; "?" when it has none.
  std::string Field(std::size_t block, const std::string& label) const {
    if (block >= fields.size()) return "?";
    for (const ReportField& f : fields[block])
      if (f.label == label) return f.value;
    return "?";
  }
  std::size_t Find(const std::string& call, std::size_t from = 0) const {
    const auto it = std::find(calls.begin() + static_cast<std::ptrdiff_t>(from), calls.end(), call);
    return static_cast<std::size_t>(it - calls.begin());
  }
};

std::vector<std::string> TextsOf(const Drawing& d) {
  std::vector<std::string> out;
  for (const DrawShape& s : d.shapes)
    if (s.kind == ShapeKind::Text) out.push_back(s.text);
  return out;
}

struct Report : ::testing::Test {
  CDatasetTree store;
  CDeviceNode* device = store.AddDevice(std::make_unique<CDevice>("A-1"));
  ReadoutReportDevice dev{"ZEP-3000", "A-0815", "V1.5.9", "01/01/2025"};
  MeasurementReportOptions options;
  Recorder out;
};

TEST_F(Report, CoverSummaryThenASectionPerChosenDatasetInOrder) {
  AddDataset(device, "SPEC", "roof", SpectrumValues(5));
  AddDataset(device, "TAB", "safety",
             "0,OK,OK,1.5,OK,0.25,OK,3,0.5,OK,FM,87500000,108000000,0.75,LOW,GSM 900,925000000,960000000,"
             "0.125,OK,DECT,1880000000,1900000000");
  AddDataset(device, "SPEC", "left out", SpectrumValues(3));
  options.cover.company = "Acme";
  options.cover.address = "Street 1\nTown";
  options.datasets = {1, 0};
  WriteMeasurementReport(store, dev, options, out);
  const auto& c = out.calls;
  // The cover: one field a row, the address with its lines, the date of the measurements.
  ASSERT_GE(out.fields.size(), 3u);
  EXPECT_EQ(c[out.Find("F 1")], "F 1");
  EXPECT_EQ(out.Field(0, "Company"), "Acme");
  EXPECT_EQ(out.Field(0, "Address"), "Street 1\nTown");
  EXPECT_EQ(out.Field(0, "Date of measurements"), "03/07/2007");
  const std::size_t company = out.Find("F 1");
  const std::size_t summary = out.Find("C0 Device Type:");
  const std::size_t spec = out.Find("S Dataset 1/1: SPEC roof");
  const std::size_t tab = out.Find("S Dataset 2/1: TAB safety");
  EXPECT_LT(company, summary);
  EXPECT_LT(summary, spec);
  EXPECT_LT(spec, tab);
  EXPECT_EQ(out.Find("S Dataset 3/1: SPEC left out"), c.size());
  EXPECT_EQ(c.back(), "S ");  // the last section is closed
  // Header block of the section, two fields a row: comment and device.
  EXPECT_LT(out.Find("F 2", spec), tab);
  EXPECT_EQ(out.Field(1, "Comment"), "roof");
  EXPECT_EQ(out.Field(1, "Device"), "ZEP-3000 A-0815");
  // TAB results: total, others, each service with its band, the largest marked, nothing computed.
  const std::size_t total = out.Find("C0 Total", tab);
  ASSERT_LT(total, c.size());
  // (the records are in dBm: two decimals)
  EXPECT_EQ(c[total + 1], "C2 1.50");
  EXPECT_EQ(c[out.Find("C0 Others", tab) + 1], "C2 0.25");
  const std::size_t gsm = out.Find("C0 GSM 900", tab);
  EXPECT_EQ(c[gsm + 1], "C1 925.000 - 960.000");
  EXPECT_EQ(c[gsm + 2], "C2 < 0.75");
  EXPECT_EQ(c[gsm + 3], "C3    << largest");
  EXPECT_EQ(std::count_if(c.begin(), c.end(), [](const std::string& s) { return s.find("largest") != std::string::npos; }),
            1);
  // Plots: a spectrum with its axis titles, bars named by the services.
  ASSERT_EQ(out.pictures.size(), 2u);
  const auto specTexts = TextsOf(out.pictures[0]);
  EXPECT_NE(std::find(specTexts.begin(), specTexts.end(), "Frequency [kHz]"), specTexts.end());
  EXPECT_NE(std::find(specTexts.begin(), specTexts.end(), "dBm"), specTexts.end());
  const auto barTexts = TextsOf(out.pictures[1]);
  for (const char* name : {"FM", "GSM 900", "DECT"})
    EXPECT_NE(std::find(barTexts.begin(), barTexts.end(), name), barTexts.end()) << name;
  // Values of the spectrum in the unit of its axis, in the heading too; TAB has its results instead.
  ASSERT_EQ(out.bands.size(), 1u);
  EXPECT_EQ(out.bands[0].first, "Frequency [kHz]|Value [dBm]|");
  EXPECT_EQ(out.bands[0].second,
            (std::vector<std::string>{"100", "-40.00", "200", "-41.00", "300", "-42.00", "400", "-43.00", "500",
                                      "-44.00"}));
  EXPECT_EQ(out.Field(1, "Fmin [kHz]"), "100");
}

TEST_F(Report, OptionsLeaveOutPlotsAndValues) {
  AddDataset(device, "SPEC", "roof", SpectrumValues(5));
  options.plots = false;
  options.values = ReportValues::None;
  WriteMeasurementReport(store, dev, options, out);
  EXPECT_TRUE(out.pictures.empty());
  EXPECT_TRUE(out.bands.empty());
  options.plots = true;
  options.values = ReportValues::All;
  Recorder all;
  WriteMeasurementReport(store, dev, options, all);
  EXPECT_EQ(all.pictures.size(), 1u);
  EXPECT_LT(all.Find("B all Frequency [kHz]|Value [dBm]|"), all.calls.size());
}

TEST_F(Report, MillionPointSpectrumIsDrawnAsLowestAndHighestPerColumn) {
  auto data = std::make_unique<CSpecData>();
  CDatasetNode* node = AddDataset(device, "SPEC", "big", SpectrumValues(2));
  auto* spec = dynamic_cast<CSpecData*>(node->DataAt(0));
  ASSERT_NE(spec, nullptr);
  spec->values.resize(1'000'000);
  for (std::size_t i = 0; i < spec->values.size(); ++i)
    spec->values[i] = static_cast<float>(-60 + 10 * std::sin(static_cast<double>(i) * 0.001));
  spec->values[654'321] = 5;  // one peak far above the rest
  WriteMeasurementReport(store, dev, options, out);
  ASSERT_EQ(out.pictures.size(), 1u);
  std::size_t points = 0;
  float highest = 1e9f;  // y grows downwards
  float top = 0, bottom = 0;
  for (const DrawShape& s : out.pictures[0].shapes) {
    if (s.kind == ShapeKind::Rect) {
      top = s.points[1];
      bottom = s.points[3];
    }
    if (s.kind != ShapeKind::Polyline || s.color != 0x005AAA) continue;
    points += s.points.size() / 2;
    for (std::size_t i = 1; i < s.points.size(); i += 2) highest = std::min(highest, s.points[i]);
  }
  EXPECT_LE(points, 4u * static_cast<std::size_t>(kReportPlotWidth));
  EXPECT_GT(points, 1000u);
  // The single peak survives the reduction: 5 dBm is drawn in the top fifth of the frame (the
  // rest of the line stays below -50 dBm, in its lower half).
  EXPECT_LT(highest, top + (bottom - top) * 0.2f);
}

// Settings as their kind says: reals with their decimals, frequencies in MHz like the axis and the
// table, choices by their shown text; never the export's "-2.0000000000e+001".
TEST_F(Report, SettingsArePrintedWithTheirDecimalsAndUnits) {
  CDatasetNode* node = device->AddDataset();
  auto header = std::make_unique<CDatasetHeader>();
  ASSERT_TRUE(header->ParseInfo("1,SPEC,MAN,07.03.07,14:05:30,roof", true));
  node->SetHeader(std::move(header));
  auto data = CreateDatasetData(test::TypeCodeOf("SPEC"));
  ASSERT_TRUE(data->ParseRecord(test::RecordText("SPEC", 3, SpectrumValues(3), {{379, "V/m"}, {375, "-2.0000000000e+001"}, {388, "5.0000000000e-001"}, {377, "120000"}}), "roof", 3));
  node->AddData(std::move(data));
  WriteMeasurementReport(store, dev, options, out);
  ASSERT_GE(out.fields.size(), 2u);
  struct Case {
    const char* label;
    const char* value;
  };
  const Case cases[] = {
      {"Meas. Range [V/m]", "-20.00"}, {"Threshold [V/m]", "0.50"}, {"Fmin [kHz]", "100"},
      {"Fmax [kHz]", "300"},           {"RBW [kHz]", "120"},        {"Unit", "V/m"},
  };
  for (const Case& k : cases) EXPECT_EQ(out.Field(1, k.label), k.value) << k.label;
  for (const ReportField& f : out.fields[1]) {
    EXPECT_EQ(f.value.find("e+0"), std::string::npos) << f.label << ": " << f.value;
    EXPECT_EQ(f.value.find("e-0"), std::string::npos) << f.label << ": " << f.value;
  }
}

// UTAB: the cells are the results and stay with --values none; the plot says what it shows; the
// values of one column share their decimals.
TEST_F(Report, UtabResultsStayWithoutValuesAndThePlotIsNamed) {
  AddDataset(device, "UTAB", "cells",
             "OK,OK,0.9,1.2,0.1,OK,0.2,OK,2,11,0.816,0.9,Mitte,YES,12,0.05,0.07,Nord,YES,2,0,0.92,OK,OK,1,1.48,OK,OK");
  options.values = ReportValues::None;
  WriteMeasurementReport(store, dev, options, out);
  ASSERT_EQ(out.bands.size(), 1u);
  EXPECT_EQ(out.bands[0].first, "Cell|Code|Value [dBm]|Max [dBm]|");
  EXPECT_EQ(out.bands[0].second,
            (std::vector<std::string>{"Mitte", "11", "0.82", "0.90", "Nord", "12", "0.05", "0.07"}));
  EXPECT_EQ(out.Find("C0 Total over time [dBm]"), out.Find("D") + 2);  // its caption right under it
}

TEST(ReportCoverFile, KeysReplaceTheStoredTextsAndMistakesAreRefused) {
  ReportCover cover;
  cover.company = "Stored";
  cover.remarks = "old";
  std::string error;
  ASSERT_TRUE(ParseReportCover(R"({"project":"P","site":"S","address":"A\nB","operator":"O","remarks":"R"})", cover,
                               error))
      << error;
  EXPECT_EQ(cover.company, "Stored");
  EXPECT_EQ(cover.project, "P");
  EXPECT_EQ(cover.address, "A\nB");
  EXPECT_EQ(cover.operatorName, "O");
  EXPECT_EQ(cover.remarks, "R");
  for (const char* bad : {"[1]", "{\"company\": 3}", "{\"company\": \"x\""}) {
    ReportCover kept = cover;
    EXPECT_FALSE(ParseReportCover(bad, kept, error)) << bad;
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(kept.project, "P") << bad;
  }
}

}  // namespace
}  // namespace zep
