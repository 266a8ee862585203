// Read-out summary of 10 000 datasets written as PDF (goal: under 2 s), against drawing the same
// texts at fixed places on the same PDF writer without any layout.
#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchQuick.h"
#include "datalog/DatasetTree.h"
#include "report/ReadoutReport.h"
#include "report/ReportScript.h"
#include "gui/report/render/ReportPainter.h"

namespace {

const int kDatasets = zep::bench::Size(10000, 100);

const zep::CDatasetTree& Store() {
  // Built once on the first call and kept for the program's life, so neither timed loop pays for
  // building the tree; C++ runs this static's initialisation only once, even with several threads.
  static const auto store = [] {
    auto tree = std::make_unique<zep::CDatasetTree>();
    zep::CDeviceNode* device = tree->AddDevice(std::make_unique<zep::CDevice>("A-0815"));
    const char* types[] = {"SPEC", "TAB", "LIST", "VAL", "UTAB"};
    for (int i = 0; i < kDatasets; ++i) {
      auto header = std::make_unique<zep::CDatasetHeader>();
      // Cycles the first field through 1 to 3 and the type through the five names; for example, i
      // = 7 gives "2,LIST,MAN,07.03.07,14:05:30,Dataset 8".
      header->ParseInfo(std::to_string(1 + i % 3) + "," + types[i % 5] + ",MAN,07.03.07,14:05:30,Dataset " +
                            std::to_string(i + 1),
                        true);
      device->AddDataset()->SetHeader(std::move(header));
    }
    return tree;
  }();
  return *store;
}

const zep::ReadoutReportDevice kDevice{"ZEP-3000", "A-0815", "V1.5.9", "03/14/2025"};

void BM_ReadoutReportPdf(benchmark::State& state) {
  const auto& store = Store();
  // Only the size of the last iteration's PDF survives the loop to be reported.
  std::size_t bytes = 0;
  // Each pass writes a fresh PDF into memory, so no file I/O is timed; layout and printing are
  // both inside the measured span.
  for (auto _ : state) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(600);
    zep::gui::ReportPainter painter(&writer, {});
    zep::CEasyReport report;
    painter.LayOut(report, zep::ReadoutReportTitle(),
                   [&](zep::ReportWriter& out) { zep::WriteReadoutReport(store, kDevice, out); });
    painter.Print(report);
    bytes = static_cast<std::size_t>(buffer.size());
    state.counters["pages"] = report.PageCount();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

// The same cells drawn one under another, 40 rows a page, with one font and no layout.
void BM_BareTextsPdf(benchmark::State& state) {
  zep::ReportScript script;
  zep::WriteReadoutReport(Store(), kDevice, script);
  // Keeps only the cell texts, in the order the report writes them; every other call is dropped,
  // so the timed loop draws nothing but text.
  struct Texts : zep::ReportWriter {
    std::vector<std::string> cells;
    void DefineTable(const std::vector<zep::ReportColumn>&, int, int) override {}
    void WriteCell(int, std::string_view text) override { cells.emplace_back(text); }
    void NextRow() override {}
    void HorizontalLine() override {}
    void PageBreak() override {}
    // The read-out summary has tables only.
    void Picture(const zep::Drawing&) override {}
    void ImageFile(std::string_view, int, int) override {}
    void Section(std::string_view) override {}
    void BandTable(std::string_view, const std::vector<zep::ReportColumn>&, const std::vector<std::string>&,
                   bool) override {}
    void Fields(const std::vector<zep::ReportField>&, int) override {}
    void HeaderNote(std::string_view) override {}
    void PageNumberFormat(std::string_view) override {}
  } texts;
  // The replay happens once, before timing, so only the drawing is measured.
  script.Replay(texts);
  for (auto _ : state) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(600);
    QPainter painter(&writer);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(10.6);
    painter.setFont(font);
    int row = 0;
    for (std::size_t i = 0; i < texts.cells.size(); ++i) {
      // Because of &&, the row advances only on the first cell of each seven; at i = 273 it
      // reaches 40, a new page starts and that row is drawn at row 0.
      if (i % 7 == 0 && ++row == 40) {
        writer.newPage();
        row = 0;
      }
      // Seven columns, each 600 units (one inch at 600 dpi) wide: cell i = 9 sits in column 2, at
      // x = 1300.
      painter.drawText(QRectF(100.0 + (i % 7) * 600, 200.0 + row * 100, 600, 100), Qt::AlignLeft,
                       QString::fromStdString(texts.cells[i]));
    }
    painter.end();
  }
}

BENCHMARK(BM_BareTextsPdf)->Unit(benchmark::kMillisecond)->Iterations(zep::bench::Iterations(2));
BENCHMARK(BM_ReadoutReportPdf)->Unit(benchmark::kMillisecond)->Iterations(zep::bench::Iterations(2));

}  // namespace

int main(int argc, char** argv) {
  // This must be set before QGuiApplication is built so the benchmark runs without a display; the
  // application object is what lets Qt use fonts for the PDF text.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
