// Dataset record parsing against a bare split-and-from_chars loop over the same text (goal: within 1.5x).
#include "BenchQuick.h"
#include "datalog/DatasetData.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <string>

namespace {

// A generation-3 SPEC record with `n` values.
std::string SpecRecord(int n) {
  // The header fields end with the value count. Each value is -40 - (i % 400)·0.125, so the values
  // run from -40 to -89.875 and repeat every 400. to_string prints six decimals, e.g. -40.125000.
  std::string text =
      "1,2,3,SPEC,MAN,07.03.07,14:05:30,100000,300000,1000,-20,dBm,ACT,TIME,120,16,10.5,0,60,X,ICNIRP,Svc,"
      "dev,A-1,01.02.06,1.5.7,Cab1,C-9,02.02.06,Ant1,N-7,03.02.06,4,OK,OK,100000," +
      std::to_string(n);
  for (int i = 0; i < n; ++i) text += "," + std::to_string(-40 - (i % 400) * 0.125);
  return text;
}

const std::string& Text() {
  // Built once, with Size(200000, 2000) values, and shared by both benchmarks.
  static const std::string text = SpecRecord(zep::bench::Size(200000, 2000));
  return text;
}

void BM_BareSplitFromChars(benchmark::State& state) {
  const std::string& text = Text();
  for (auto _ : state) {
    double sum = 0;
    const char* p = text.data();
    const char* end = p + text.size();
    // p <= end lets the field after the last comma be parsed. Text fields such as SPEC make
    // from_chars fail, which leaves v at 0.
    while (p <= end) {
      const char* q = p;
      while (q < end && *q != ',' && *q != '\r') ++q;
      double v = 0;
      std::from_chars(p, q, v);
      sum += v;
      p = q + 1;
    }
    benchmark::DoNotOptimize(sum);
  }
  // Both benchmarks count the same bytes per iteration, so their throughputs compare directly.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_BareSplitFromChars)->Unit(benchmark::kMillisecond);

void BM_ParseRecord(benchmark::State& state) {
  const std::string& text = Text();
  for (auto _ : state) {
    // A fresh object each iteration, so the timing includes filling an empty values container.
    zep::CSpecData data;
    if (!data.ParseRecord(text, "comment", 3)) state.SkipWithError("record did not parse");
    benchmark::DoNotOptimize(data.values.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseRecord)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
