// Loading and saving a .zel library of 10 000 items (goal: under 200 ms each), against reading and
// writing the same bytes as a plain file in the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "BenchQuick.h"
#include "config/CableItem.h"
#include "config/CellNameTableItem.h"
#include "config/ConfigFile.h"
#include "config/ServiceTableItem.h"
#include "config/SetupItem.h"
#include "config/StandardItem.h"

namespace {

// 10 000 items normally, 100 in the quick run.
const int kItems = zep::bench::Size(10000, 100);

std::string BenchPath(const char* name) {
  // Example: process 4242 with ".zel" gives zep_bench_4242.zel in the temp directory, so
  // concurrent runs use separate files.
  return (std::filesystem::temp_directory_path() / (std::string("zep_bench_") + std::to_string(::getpid()) + name)).string();
}

// A library like a large real one: mostly antennas and cables with calibration points.
void FillLibrary(zep::CLibraryDoc& doc) {
  for (int i = 0; i < kItems; ++i) {
    const std::string name = "Item " + std::to_string(i);
    // Out of every ten items, four are antennas, two cables, and one each a standard, service
    // table, cell name table and setup.
    switch (i % 10) {
      case 0: case 1: case 2: case 3: {
        auto a = std::make_unique<zep::CAntennaItem>();
        a->LongName().SetValue(name);
        a->Manufacturer().SetValue("Maker");
        // 20 points from 100 kHz in steps of 140 MHz; the last is 1e5 + 19 × 1.4e8 = 2.6601e9.
        for (int p = 0; p < 20; ++p) a->AddPoint(1e5 + p * 1.4e8, 10 + p);
        doc.AppendItem(zep::TableKind::Antennas, std::move(a));
        break;
      }
      case 4: case 5: {
        auto c = std::make_unique<zep::CCableItem>();
        c->LongName().SetValue(name);
        for (int p = 0; p < 10; ++p) c->AddPoint(1e6 + p * 2.5e8, 0.5 * p);
        doc.AppendItem(zep::TableKind::Cables, std::move(c));
        break;
      }
      case 6: {
        auto s = std::make_unique<zep::CStandardItem>();
        s->LongName().SetValue(name);
        for (int r = 0; r < 5; ++r) {
          // Each r adds one row to table 0 and one to table 1, 10 rows in all.
          s->AddRow(0, 1e6 * (r + 1), 87, 0);
          s->AddRow(1, 1e6 * (r + 1), 0.23f, 0);
        }
        doc.AppendItem(zep::TableKind::Standards, std::move(s));
        break;
      }
      case 7: {
        auto s = std::make_unique<zep::CServiceTableItem>();
        s->LongName().SetValue(name);
        for (int r = 0; r < 10; ++r) s->AddRow(935.1e6 + r * 0.2e6, 935.3e6 + r * 0.2e6, "GSM Ch. [" + std::to_string(r) + "]");
        doc.AppendItem(zep::TableKind::ServiceTables, std::move(s));
        break;
      }
      case 8: {
        auto c = std::make_unique<zep::CCellNameTableItem>();
        c->LongName().SetValue(name);
        for (int r = 0; r < 10; ++r) c->AddRow(r * 7, "Cell " + std::to_string(r));
        doc.AppendItem(zep::TableKind::CellNameTables, std::move(c));
        break;
      }
      default: {
        auto s = std::make_unique<zep::CSetupItem>();
        s->Name().SetValue("Setup " + std::to_string(i));
        s->SetSetupText("SPEC 100000 3e+009 MAXPEAK AUTO");
        doc.AppendItem(zep::TableKind::Setups, std::move(s));
      }
    }
  }
}

struct Fixture {
  // Members are initialised in declaration order (doc, path, plain, bytes) before the body runs.
  // bytes is the saved file, so the baselines move exactly the bytes the library produces.
  Fixture() : path(BenchPath(".zel")), plain(BenchPath(".bin")) {
    FillLibrary(doc);
    zep::SaveConfigFile(doc, path);
    bytes = zep::ReadWholeFile(path);
  }
  ~Fixture() {
    std::remove(path.c_str());
    std::remove(plain.c_str());
  }
  zep::CLibraryDoc doc;
  std::string path, plain, bytes;
};

// One fixture, built on the first call, serves all four benchmarks.
Fixture& Shared() {
  static Fixture f;
  return f;
}

void BM_LoadLibrary(benchmark::State& state) {
  auto& f = Shared();
  for (auto _ : state) {
    // A fresh document each iteration, so loads don't pile up in one model.
    zep::CLibraryDoc doc;
    zep::LoadConfigFile(doc, f.path);
    benchmark::DoNotOptimize(doc.ItemCount(zep::TableKind::Antennas));
  }
  state.counters["bytes"] = static_cast<double>(f.bytes.size());
}

void BM_SaveLibrary(benchmark::State& state) {
  auto& f = Shared();
  // Overwrites the same .zel each time, so the load benchmark reads an equal file.
  for (auto _ : state) zep::SaveConfigFile(f.doc, f.path);
}

// Baselines: the same bytes read and written (atomically, with fsync) without the model.
void BM_ReadBytesBaseline(benchmark::State& state) {
  auto& f = Shared();
  for (auto _ : state) benchmark::DoNotOptimize(zep::ReadWholeFile(f.path).size());
}

void BM_WriteBytesBaseline(benchmark::State& state) {
  auto& f = Shared();
  // Writes to the .bin path, leaving the .zel untouched.
  for (auto _ : state) zep::WriteFileAtomically(f.plain, f.bytes);
}

BENCHMARK(BM_LoadLibrary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveLibrary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBytesBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteBytesBaseline)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
