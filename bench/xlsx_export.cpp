// XLSX export of one million values (goal: under 5 s and 300 MB peak memory). Reports the peak
// resident size of the process as a counter.
#include "BenchQuick.h"
#include "datalog/DatasetExport.h"
#include "datalog/DatasetTree.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

const int kValues = zep::bench::Size(1000000, 5000);

// Answers the export's prompts without a user: it never asks to stop, prints each message to
// standard error and returns fixed replies.
class QuietHost : public zep::ExportHost {
 public:
  void Notify(const zep::ExportNotification&) override {}
  bool StopRequested() override { return false; }
  int ShowMessage(const std::string& text, unsigned) override {
    std::fprintf(stderr, "%s\n", text.c_str());
    return 1;
  }
  int AskReplaceFile(const std::string&) override { return 6; }
};

void BM_XlsxMillionValues(benchmark::State& state) {
  zep::CDatasetTree store;
  {
    // Builds one record from the fixed fields, then the value count, then the values themselves.
    std::string text =
        "1,2,3,SPEC,MAN,07.03.07,14:05:30,100000,300000,1000,-20,dBm,ACT,TIME,120,16,10.5,0,60,X,ICNIRP,Svc,"
        "dev,A-1,01.02.06,1.5.7,Cab1,C-9,02.02.06,Ant1,N-7,03.02.06,4,OK,OK,100000," +
        std::to_string(kValues);
    // The values repeat every 400, from -40 down to -89.875; for example, i = 401 appends
    // ",-40.125000".
    for (int i = 0; i < kValues; ++i) text += "," + std::to_string(-40 - (i % 400) * 0.125);
    auto* node = store.AddDevice(std::make_unique<zep::CDevice>("A"))->AddDataset();
    auto header = std::make_unique<zep::CDatasetHeader>();
    header->ParseInfo("1,SPEC,MAN,07.03.07,14:05:30,bench", true);
    node->SetHeader(std::move(header));
    auto data = std::make_unique<zep::CSpecData>();
    if (!data->ParseRecord(text, "bench", 3)) state.SkipWithError("record did not parse");
    node->AddData(std::move(data));
    store.SetAllFlags(true);
  }
  zep::ExportFormatParameters params;
  params.exportToExcel = true;
  // The process id in the name keeps parallel runs from writing the same file.
  const std::string path = "/tmp/zep_bench_" + std::to_string(::getpid()) + ".xlsx";
  QuietHost host;
  for (auto _ : state) {
    if (!zep::RunExport(store, params, path, host)) state.SkipWithError("export failed");
  }
  std::remove(path.c_str());
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives MB; it is the peak of the whole
  // process, including the time spent building the record.
  state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  // The items counted are the exported values, kValues per iteration.
  state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_XlsxMillionValues)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
