// The measurement archive with 100 000 datasets: a filtered list (goal under 100 ms), 1 000 datasets
// built into a store as the window opens them (goal under 2 s), and the file's size against the
// bytes of the raw records it keeps (goal at most 1.3). The records are the simulator's, in a mix
// of the five types. The goals print as ratios (goal / measured, or measured / goal for the size).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchQuick.h"
#include "archive/MeasurementArchive.h"
#include "archive/SqliteStore.h"
#include "datalog/DatasetTree.h"
#include "sim/model/DatasetRecord.h"

namespace {

// 100 000 archived and 1 000 opened normally; 300 and 30 in the quick run.
const int kDatasets = zep::bench::Size(100000, 300);
const int kOpened = zep::bench::Size(1000, 30);
constexpr double kListGoalMs = 100;
constexpr double kOpenGoalMs = 2000;
constexpr double kSizeGoal = 1.3;

// Each comment combines two of these words, so word filters match a subset of the datasets.
const char* const kWords[] = {"Roof", "Basement", "Office", "Tower", "Hall", "Mast", "North", "South", "Lab"};

// Differs from a plain record by its comment words, 200 and 40 points, and seven serials. Example
// n = 12: LIST with mode C_ALL, comment "Tower Basement 12", serial A-1005.
zep::ReceivedDataset Dataset(int n) {
  static const char* const kTypes[] = {"SPEC", "TAB", "LIST", "VAL", "UTAB"};
  zep::sim::DatasetSpec spec;
  spec.type = kTypes[n % 5];
  spec.storeMode = spec.type == std::string("LIST") ? "C_ALL" : "MAN";
  char date[16], time[16];
  std::snprintf(date, sizeof date, "%02d.%02d.%02d", 1 + n % 28, 1 + (n / 28) % 12, 20 + (n / 336) % 6);
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", n % 24, (n / 24) % 60, n % 60);
  spec.date = date;
  spec.time = time;
  spec.comment = std::string(kWords[n % 9]) + " " + kWords[(n / 9) % 9] + " " + std::to_string(n);
  spec.points = spec.type == std::string("SPEC") ? 200 : spec.type == std::string("LIST") ? 40 : 0;
  spec.seed = static_cast<unsigned>(n + 1);
  zep::sim::RecordContext context;
  context.dataset = n + 1;
  zep::ReceivedDataset d;
  d.serialNumber = "A-" + std::to_string(1000 + n % 7);
  d.major = 1;
  d.minor = 5;
  d.patch = 9;
  d.info = "1," + spec.type + "," + spec.storeMode + "," + spec.date + "," + spec.time + "," + spec.comment;
  d.records.push_back(zep::sim::BuildDatasetRecord(spec, context));
  zep::CDatasetTree tree;
  // Builds the dataset into a throwaway tree; if that succeeds, Summarise fills d from the built
  // dataset before it is kept.
  if (zep::AddReceivedDataset(tree, d)) d.Summarise(*tree.DeviceAt(0)->DatasetAt(0));
  return d;
}

// The archive stays open for the whole run, because the list, open and size benchmarks all query
// it.
struct Fixture {
  std::string path = "/tmp/zep_bench_archive_" + std::to_string(::getpid()) + ".sqlite3";
  zep::MeasurementArchive archive;
  bool ok = false;

  Fixture() {
    std::filesystem::remove(path);
    if (!archive.Open(path)) return;
    zep::SqliteDb& db = dynamic_cast<zep::SqliteStore&>(*archive.Store()).Db();
    db.Exec("PRAGMA synchronous = OFF");  // only to fill it quickly
    // One readout per serial: n % 7 matches the serial A-(1000 + n % 7).
    zep::ArchiveReadout readouts[7];
    for (int n = 0; n < kDatasets; ++n) {
      zep::ArchiveReadout& r = readouts[n % 7];
      if (archive.Keep(r, Dataset(n)) == 0) {
        std::fprintf(stderr, "%s\n", archive.Message().c_str());
        return;
      }
    }
    db.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
    ok = true;
  }
  ~Fixture() {
    // Closes the archive before its files are removed.
    archive.Close();
    for (const char* tail : {"", "-wal", "-shm"}) std::filesystem::remove(path + tail);
  }
};

Fixture& Archive() {
  static Fixture fixture;
  return fixture;
}

void BM_ArchiveFilteredList(benchmark::State& state) {
  // DenseRange(0, 3) runs each of the four filters as its own benchmark, with range(0) as the
  // index.
  static const char* const kFilters[] = {"roof tower", "VAL 2023-03-01..2023-06-30", "serial:A-1003 SPEC", "mast 4242"};
  Fixture& f = Archive();
  if (!f.ok) return state.SkipWithError("the archive could not be filled");
  const char* filter = kFilters[state.range(0)];
  std::size_t rows = 0;
  double worstMs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    rows = f.archive.List(zep::ParseArchiveFilter(filter))->size();
    // Keeps the slowest iteration, because the goal holds for the worst case.
    worstMs = std::max(worstMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  state.SetLabel(filter);
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["worst_ms"] = worstMs;
  state.counters["goal_ratio"] = kListGoalMs / worstMs;  // at least 1
}
BENCHMARK(BM_ArchiveFilteredList)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(zep::bench::Iterations(5));

void BM_ArchiveOpenDatasets(benchmark::State& state) {
  Fixture& f = Archive();
  if (!f.ok) return state.SkipWithError("the archive could not be filled");
  std::vector<std::int64_t> ids;
  // Spreads the ids evenly over the archive: step 100 000 / 1 000 = 100 gives 1, 101, …, 99 901;
  // the quick run steps by 10.
  for (int i = 0; i < kOpened; ++i) ids.push_back(1 + static_cast<std::int64_t>(i) * (kDatasets / kOpened));
  double worstMs = 0;
  std::size_t loaded = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    zep::CDatasetTree store;
    (void)f.archive.LoadInto(store, ids);
    worstMs = std::max(worstMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    loaded = 0;
    for (std::size_t d = 0; d < store.DeviceCount(); ++d) loaded += store.DeviceAt(d)->DatasetCount();
  }
  state.counters["datasets"] = static_cast<double>(loaded);
  state.counters["worst_ms"] = worstMs;
  state.counters["goal_ratio"] = kOpenGoalMs / worstMs;  // at least 1
}
BENCHMARK(BM_ArchiveOpenDatasets)->Unit(benchmark::kMillisecond)->Iterations(zep::bench::Iterations(3));

void BM_ArchiveFileSize(benchmark::State& state) {
  Fixture& f = Archive();
  if (!f.ok) return state.SkipWithError("the archive could not be filled");
  double ratio = 0;
  for (auto _ : state) {
    const double file = static_cast<double>(std::filesystem::file_size(f.path));
    // Compares the file's bytes with the bytes of the raw records it keeps; a ratio of 1.3 just
    // meets the goal.
    ratio = file / static_cast<double>(f.archive.RecordBytes());
  }
  state.counters["size_ratio"] = ratio;             // at most 1.3
  state.counters["goal_ratio"] = kSizeGoal / ratio;  // at least 1
}
BENCHMARK(BM_ArchiveFileSize)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
