// The Read Out Data window with large data: the dataset list of 10 000 datasets filled and sorted,
// and a spectrum of 1 000 000 points opened on its values page and its plot, each to the first
// paint (goal: under 200 ms). The baseline is the same work's bare core part (filling and sorting
// the rows, building the plot series), so the ratio shows what the window adds.
#include <QApplication>
#include <QTableView>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "BenchQuick.h"
#include "gui/datalog/DatasetListModel.h"
#include "datalog/DatasetTree.h"
#include "gui/dataset_view/ContentPages.h"
#include "dataset_view/CurrentDataset.h"
#include "dataset_view/DatasetListRows.h"
#include "gui/dataset_view/MainDlg.h"
#include "dataset_view/PlotData.h"
#include "gui/dataset_view/PlotPage.h"
#include "app/UpdateHint.h"

namespace {

// 10 000 datasets and 1 000 000 points normally; 200 and 5 000 in the quick run.
const int kDatasets = zep::bench::Size(10000, 200);
const int kPoints = zep::bench::Size(1000000, 5000);

// QT_QPA_PLATFORM must be set before the QApplication is constructed, because the platform is
// chosen then. argc and argv are static because QApplication needs them to stay valid for its
// lifetime.
QApplication& App() {
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication app(argc, argv);
  return app;
}

// The last two decimal digits, zero-padded: 7 gives "07" and 123 gives "23".
std::string Two(int n) { return std::string(1, static_cast<char>('0' + n / 10 % 10)) + static_cast<char>('0' + n % 10); }

// 10 000 VAL datasets with times that are not in store order.
zep::CDatasetTree& ManyDatasets() {
  // Built on the first call only; a device count above zero means the tree is already filled.
  static zep::CDatasetTree tree;
  if (tree.DeviceCount()) return tree;
  zep::CDeviceNode* device = tree.AddDevice(std::make_unique<zep::CDevice>("B-1"));
  for (int i = 0; i < kDatasets; ++i) {
    // Multiplying by 7919 modulo 1440 scatters the minute of the day: i = 1 gives 719 (11:59) and
    // i = 2 gives 1438 (23:58), so store order differs from time order.
    const int minute = (i * 7919) % 1440;
    auto header = std::make_unique<zep::CDatasetHeader>();
    header->ParseInfo("1,VAL,MAN," + Two(1 + i % 28) + ".05.25," + Two(minute / 60) + ":" + Two(minute % 60) +
                          ":00,Dataset " + std::to_string(i),
                      true);
    device->AddDataset()->SetHeader(std::move(header));
  }
  return tree;
}

// One spectrum of a million values, as the current dataset.
zep::CurrentDataset& BigSpectrum() {
  static zep::CDatasetTree tree;
  static zep::CurrentDataset current;
  // A non-null current dataset means the spectrum is already built.
  if (current.Dataset()) return current;
  zep::CDatasetNode* node = tree.AddDevice(std::make_unique<zep::CDevice>("B-1"))->AddDataset();
  auto header = std::make_unique<zep::CDatasetHeader>();
  header->ParseInfo("1,SPEC,MAN,15.05.25,16:00:00,big", true);
  node->SetHeader(std::move(header));
  auto spec = std::make_unique<zep::CSpecData>();
  spec->frequencyResolution = 3000;
  spec->values.resize(kPoints);
  // Levels step 0.3 over 101 values from -60 to -30, following the pattern i × 37 mod 101.
  for (int i = 0; i < kPoints; ++i) spec->values[static_cast<std::size_t>(i)] = static_cast<float>(-60 + (i * 37 % 101) * 0.3);
  node->AddData(std::move(spec));
  current.SelectRow(*node, 1);
  return current;
}

// The bare core: rows filled and sorted by date and time without any widget.
void BM_ListRowsCore(benchmark::State& state) {
  zep::CDatasetTree& tree = ManyDatasets();
  for (auto _ : state) {
    zep::DatasetListRows rows;
    rows.Fill(tree.DeviceAt(0));
    rows.Sort(zep::DatasetListRows::kDateTime, true);
    benchmark::DoNotOptimize(rows.RowCount());
  }
}
BENCHMARK(BM_ListRowsCore)->Unit(benchmark::kMillisecond);

void BM_ListWindowFillSortPaint(benchmark::State& state) {
  App();
  zep::CDatasetTree& tree = ManyDatasets();
  for (auto _ : state) {
    QTableView view;
    zep::gui::DatasetListModel model;
    view.setModel(&model);
    view.resize(600, 800);
    model.Fill(tree.DeviceAt(0));
    // Sizes every column but the last to its contents.
    for (int c = 0; c + 1 < model.columnCount(); ++c) view.resizeColumnToContents(c);
    model.sort(zep::DatasetListRows::kDateTime, Qt::AscendingOrder);
    // grab renders the widget into a pixmap, which forces the first paint inside the timed loop.
    benchmark::DoNotOptimize(view.grab());
  }
}
BENCHMARK(BM_ListWindowFillSortPaint)->Unit(benchmark::kMillisecond);

void BM_SpectrumSeriesCore(benchmark::State& state) {
  zep::CurrentDataset& current = BigSpectrum();
  for (auto _ : state) benchmark::DoNotOptimize(zep::BuildPlotSeries(current).x.size());
}
BENCHMARK(BM_SpectrumSeriesCore)->Unit(benchmark::kMillisecond);

void BM_SpectrumValuesPageFirstPaint(benchmark::State& state) {
  App();
  zep::CurrentDataset& current = BigSpectrum();
  for (auto _ : state) {
    // A new host each iteration, so every pass pays for building the page and its first paint.
    zep::gui::CMainDlg host(std::make_unique<zep::gui::CValuesDlg>(current));
    host.resize(700, 600);
    host.Update(zep::UpdateHint::CurrentDatasetChanged);
    benchmark::DoNotOptimize(host.grab());
  }
}
BENCHMARK(BM_SpectrumValuesPageFirstPaint)->Unit(benchmark::kMillisecond);

void BM_SpectrumPlotFirstPaint(benchmark::State& state) {
  App();
  zep::CurrentDataset& current = BigSpectrum();
  for (auto _ : state) {
    zep::gui::PlotPage page(current);
    page.resize(900, 600);
    page.Update(zep::UpdateHint::CurrentDatasetChanged);
    benchmark::DoNotOptimize(page.grab());
  }
}
BENCHMARK(BM_SpectrumPlotFirstPaint)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
