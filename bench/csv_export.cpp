// CSV export of a large spectrum against writing the same numbers with to_chars into a buffer
// (goal: within 2x).
#include "BenchQuick.h"
#include "datalog/DatasetData.h"
#include "datalog/ExportFormat.h"
#include "datalog/ExportRecord.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <string>

namespace {

// 500 000 values normally, 2 000 in the quick run.
const int kValues = zep::bench::Size(500000, 2000);

const zep::CSpecData& Data() {
  static const zep::CSpecData data = [] {
    // A fixed header, then the value count, then kValues levels cycling through 400 steps of 0.125
    // from -40 down to -89.875. The record is parsed once and shared by both benchmarks.
    std::string text =
        "1,2,3,SPEC,MAN,07.03.07,14:05:30,100000,300000,1000,-20,dBm,ACT,TIME,120,16,10.5,0,60,X,ICNIRP,Svc,"
        "dev,A-1,01.02.06,1.5.7,Cab1,C-9,02.02.06,Ant1,N-7,03.02.06,4,OK,OK,100000," +
        std::to_string(kValues);
    for (int i = 0; i < kValues; ++i) text += "," + std::to_string(-40 - (i % 400) * 0.125);
    zep::CSpecData d;
    d.ParseRecord(text, "comment", 3);
    return d;
  }();
  return data;
}

void BM_ToCharsIntoBuffer(benchmark::State& state) {
  const auto& data = Data();
  std::string out;
  for (auto _ : state) {
    out.clear();
    char buf[64];
    double f = 100000;
    // Each line is the frequency with no decimals, ';', the level with two decimals and CRLF,
    // starting at 100 000 and advancing by frequencyResolution.
    for (float v : data.values) {
      auto r = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::fixed, 0);
      out.append(buf, r.ptr);
      out += ';';
      r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(v), std::chars_format::fixed, 2);
      out.append(buf, r.ptr);
      out += "\r\n";
      f += data.frequencyResolution;
    }
    benchmark::DoNotOptimize(out.data());
  }
  // Items are values, so the two benchmarks compare directly as values per second.
  state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_ToCharsIntoBuffer)->Unit(benchmark::kMillisecond);

void BM_WriteCsvRecord(benchmark::State& state) {
  const auto& data = Data();
  zep::ExportFormatParameters params;
  params.useSystemSeparator = false;
  params.columnSeparator = ";";
  params.useSystemDecimalPoint = false;
  params.decimalPoint = ",";
  std::string out;
  for (auto _ : state) {
    out.clear();
    // Uses the same ';' column separator as the baseline, with ',' as the decimal point.
    zep::WriteCsvRecord(data, out, params, 1, 1);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_WriteCsvRecord)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
