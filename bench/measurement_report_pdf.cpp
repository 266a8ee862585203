// The measurement report written as PDF: a demo meter's 11 datasets with every section (goal: under
// 1 s), and 100 spectra of 10 000 points with plots and thinned tables (goal: under 5 s), against the
// present read-out summary of the same 100 datasets in the same run.
#include <QBuffer>
#include <QGuiApplication>
#include <QPdfWriter>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "BenchQuick.h"
#include "../tests/support/RecordText.h"
#include "datalog/DatasetData.h"
#include "datalog/DatasetTree.h"
#include "gui/report/render/ReportPainter.h"
#include "report/MeasurementReport.h"
#include "report/ReadoutReport.h"

namespace {

// The device identity passed to each report call below.
const zep::ReadoutReportDevice kDevice{"ZEP-3000", "A-0815", "V1.5.9", "03/14/2025"};

// Adds one dataset whose header holds the sub count, the type and fixed fields, and whose name
// uses device->DatasetCount() as read after AddDataset. Each of the subs records is parsed from
// the same value list as a generation-3 record.
void Add(zep::CDeviceNode* device, const std::string& type, int subs, const std::string& values) {
  zep::CDatasetNode* node = device->AddDataset();
  auto header = std::make_unique<zep::CDatasetHeader>();
  header->ParseInfo(std::to_string(subs) + "," + type + ",MAN,07.03.07,14:05:30,Dataset " +
                        std::to_string(device->DatasetCount()),
                    true);
  node->SetHeader(std::move(header));
  for (int k = 0; k < subs; ++k) {
    auto data = zep::CreateDatasetData(zep::test::TypeCodeOf(type));
    data->ParseRecord(zep::test::RecordText(type, 3, values), "bench", 3);
    node->AddData(std::move(data));
  }
}

// A fixed prefix ending in the point count, then one value per point: a sine wave with a period of
// about 628 points and an amplitude of 15 around -60, plus a 0.5-step sawtooth repeating every 13
// points. For example, i = 0 gives -60.000000, since to_string prints six decimals.
std::string Spectrum(int points) {
  std::string list = "0,OK,OK,5000000," + std::to_string(points);
  for (int i = 0; i < points; ++i) list += "," + std::to_string(-60 + 15 * std::sin(i * 0.01) + (i % 13) * 0.5);
  return list;
}

// The demo meter's mix: spectra (one with three sub-datasets), safety evaluations, a time list,
// values with history, code tables.
const zep::CDatasetTree& Demo() {
  // An immediately invoked lambda builds the tree on the first call, and the function-local static
  // keeps it for every later call and iteration.
  static const auto store = [] {
    auto tree = std::make_unique<zep::CDatasetTree>();
    zep::CDeviceNode* d = tree->AddDevice(std::make_unique<zep::CDevice>("A-0815"));
    std::string tab = "0,OK,OK,1.68,OK,0.05,OK,8";
    // Eight entries, each with a range from 100000000·(i+1) to 50000000 above that. For i = 7 this
    // is 800000000 to 850000000, which still fits in int.
    for (int i = 0; i < 8; ++i)
      tab += ",0." + std::to_string(3 + i) + ",OK,Service " + std::to_string(i) + "," +
             std::to_string(100000000 * (i + 1)) + "," + std::to_string(100000000 * (i + 1) + 50000000);
    std::string list = "1,120";
    for (int i = 0; i < 120; ++i) list += ",0." + std::to_string(500 + i * 10) + ",OK,OK,OK";
    std::string val = "2,OK,OK,-12.5,OK,60";
    // The second field of each entry is "-1" followed by i % 10, so it runs from -10 to -19.
    for (int i = 0; i < 60; ++i) val += "," + std::to_string(i) + ",-1" + std::to_string(i % 10) + ",OK,OK,OK";
    std::string utab = "OK,OK,-1,-2,-3,LOW,-4,OK,12";
    for (int i = 0; i < 12; ++i) utab += "," + std::to_string(i * 8) + ",-5,-6,Cell " + std::to_string(i) + ",YES";
    utab += ",30";
    for (int i = 0; i < 30; ++i) utab += "," + std::to_string(i * 2) + ",-9,AV,OK";
    // Eleven datasets in all: 2 SPEC, 2 TAB, 1 LIST, 1 VAL, 2 UTAB and 3 more VAL.
    Add(d, "SPEC", 1, Spectrum(501));
    Add(d, "SPEC", 3, Spectrum(501));
    Add(d, "TAB", 1, tab);
    Add(d, "TAB", 2, tab);
    Add(d, "LIST", 1, list);
    Add(d, "VAL", 2, val);
    Add(d, "UTAB", 1, utab);
    Add(d, "UTAB", 1, utab);
    for (int i = 0; i < 3; ++i) Add(d, "VAL", 1, val);
    return tree;
  }();
  return *store;
}

const zep::CDatasetTree& HundredSpectra() {
  static const auto store = [] {
    auto tree = std::make_unique<zep::CDatasetTree>();
    zep::CDeviceNode* d = tree->AddDevice(std::make_unique<zep::CDevice>("A-0815"));
    // One value list is built once and reused for every spectrum, with Size(10000, 500) points in
    // each of Size(100, 3) datasets.
    const std::string values = Spectrum(zep::bench::Size(10000, 500));
    for (int i = 0; i < zep::bench::Size(100, 3); ++i) Add(d, "SPEC", 1, values);
    return tree;
  }();
  return *store;
}

// Each iteration lays out and prints into a fresh in-memory buffer at 600 dpi. The bytes and pages
// counters keep the figures of the last iteration.
void Write(benchmark::State& state, const std::string& title, const zep::gui::ReportBody& body) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(600);
    zep::gui::ReportPainter painter(&writer, {});
    zep::CEasyReport report;
    painter.LayOut(report, title, body);
    painter.Print(report);
    bytes = static_cast<std::size_t>(buffer.size());
    state.counters["pages"] = report.PageCount();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_SummaryOf100Spectra(benchmark::State& state) {
  const auto& store = HundredSpectra();
  // The existing read-out summary over the same store, as the comparison.
  Write(state, zep::ReadoutReportTitle(), [&](zep::ReportWriter& out) { zep::WriteReadoutReport(store, kDevice, out); });
}

void BM_MeasurementReportDemo(benchmark::State& state) {
  const auto& store = Demo();
  const zep::MeasurementReportOptions options;
  Write(state, zep::MeasurementReportTitle(),
        [&](zep::ReportWriter& out) { zep::WriteMeasurementReport(store, kDevice, options, out); });
}

void BM_MeasurementReport100Spectra(benchmark::State& state) {
  const auto& store = HundredSpectra();
  const zep::MeasurementReportOptions options;  // plots, values thinned to a page
  Write(state, zep::MeasurementReportTitle(),
        [&](zep::ReportWriter& out) { zep::WriteMeasurementReport(store, kDevice, options, out); });
}

// Both lighter cases run zep::bench::Iterations(2) times, while the 100-spectra report runs once.
BENCHMARK(BM_SummaryOf100Spectra)->Unit(benchmark::kMillisecond)->Iterations(zep::bench::Iterations(2));
BENCHMARK(BM_MeasurementReportDemo)->Unit(benchmark::kMillisecond)->Iterations(zep::bench::Iterations(2));
BENCHMARK(BM_MeasurementReport100Spectra)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  // Unlike an inherited setting, this always forces the offscreen platform, so no display is
  // needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
