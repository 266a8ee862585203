// CSV export from the measurement archive, read a batch at a time: 100 000 datasets take at most
// 3 times as long as ten times 10 000 (goal_ratio = 3 / (t(100 000) / (10 t(10 000))), at least 1),
// and the peak memory of the export does not grow with the number (peak_heap_MB, rss_growth_MB:
// each size runs in a child process of its own, so the filled archive of this one does not count).
// Also the same datasets opened into a store, as the window opens them.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "BenchQuick.h"
#include "app/Prompts.h"
#include "archive/MeasurementArchive.h"
#include "archive/SqliteStore.h"
#include "datalog/DatasetExport.h"
#include "datalog/DatasetTree.h"
#include "datalog/StreamedExport.h"
#include "sim/model/DatasetRecord.h"

// Live heap bytes and their peak, for the memory the export itself holds.
namespace {
// gLive is the sum of malloc_usable_size over every block handed out by the replaced operator new
// and not yet deleted, and gPeak is the highest value gLive has reached since it was last reset.
// Both are atomic so that allocations from any thread can update them.
std::atomic<long long> gLive{0}, gPeak{0};
// Allocates with malloc, turning a zero-byte request into one byte so a distinct non-null pointer
// comes back, and throws std::bad_alloc on failure as operator new must. It counts the usable size
// rather than n, so that Uncounted can subtract exactly the same amount from the pointer alone.
void* Counted(std::size_t n) {
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  const long long live = gLive += static_cast<long long>(malloc_usable_size(p));
  // Raises gPeak to live unless another thread has already stored a higher value. On failure
  // compare_exchange_weak reloads peak, so the loop ends once the store succeeds or peak is at
  // least live.
  for (long long peak = gPeak.load(); live > peak && !gPeak.compare_exchange_weak(peak, live);) {}
  return p;
}
// Deleting null does nothing; any other block is uncounted by the same usable size Counted added,
// then freed.
void Uncounted(void* p) {
  if (!p) return;
  gLive -= static_cast<long long>(malloc_usable_size(p));
  std::free(p);
}
}  // namespace
// Replacing the global forms routes every allocation in the process, including those made by
// libraries, through the counter.
void* operator new(std::size_t n) { return Counted(n); }
void* operator new[](std::size_t n) { return Counted(n); }
// The forms that answer nothing instead of throwing (std::stable_sort's buffer) pair with the same delete.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  // The nothrow form must not throw, so the bad_alloc raised by Counted becomes nullptr.
  try {
    return Counted(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept { return operator new(n, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Uncounted(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Uncounted(p); }
// Every block comes from malloc through Counted, so all delete forms share Uncounted. The sized
// forms ignore their size because the usable size is what was counted.
void operator delete(void* p) noexcept { Uncounted(p); }
void operator delete[](void* p) noexcept { Uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { Uncounted(p); }
void operator delete[](void* p, std::size_t) noexcept { Uncounted(p); }

namespace {

// 100 000 normally and 1 000 in the quick run; kSmall is always a tenth of it (10 000 or 100), so
// the factor 10 in the time ratio holds in both runs.
const int kLarge = zep::bench::Size(100000, 1000);
const int kSmall = kLarge / 10;
constexpr double kTimeGoal = 3;

// Builds dataset n deterministically from n. Example n = 30: type kTypes[0] = SPEC with mode MAN
// and 100 points, date "03.02.20" (1+30%28, 1+(30/28)%12, 20+30/336), time "06:01:30", serial
// A-1000. The seed n+1 gives each record its own values.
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
  spec.comment = "Site " + std::to_string(n);
  spec.points = spec.type == std::string("SPEC") ? 100 : spec.type == std::string("LIST") ? 20 : 0;
  spec.seed = static_cast<unsigned>(n + 1);
  zep::sim::RecordContext context;
  context.dataset = n + 1;
  zep::ReceivedDataset d;
  d.serialNumber = "A-" + std::to_string(1000 + n % 3);
  d.major = 1;
  d.minor = 5;
  d.patch = 9;
  // Joins the fields in the order number, type, store mode, date, time and comment, separated by
  // commas.
  d.info = "1," + spec.type + "," + spec.storeMode + "," + spec.date + "," + spec.time + "," + spec.comment;
  d.records.push_back(zep::sim::BuildDatasetRecord(spec, context));
  return d;
}

// Fills a fresh archive file whose name includes the process id. ok turns true only after all
// kLarge datasets have been kept and the WAL has been checkpointed.
struct Fixture {
  std::string path = "/tmp/zep_bench_export_" + std::to_string(::getpid()) + ".sqlite3";
  bool ok = false;

  Fixture() {
    std::filesystem::remove(path);
    zep::MeasurementArchive archive;
    if (!archive.Open(path)) return;
    // A reference dynamic_cast throws std::bad_cast if the store is not a SqliteStore.
    zep::SqliteDb& db = dynamic_cast<zep::SqliteStore&>(*archive.Store()).Db();
    db.Exec("PRAGMA synchronous = OFF");  // only to fill it quickly
    // One readout per serial number: n % 3 picks both the readout here and the serial that
    // Dataset(n) assigns. A Keep result of 0 stops the fill, prints the archive's message and
    // leaves ok false.
    zep::ArchiveReadout readouts[3];
    for (int n = 0; n < kLarge; ++n)
      if (archive.Keep(readouts[n % 3], Dataset(n)) == 0) {
        std::fprintf(stderr, "%s\n", archive.Message().c_str());
        return;
      }
    // TRUNCATE copies the WAL into the main file and empties the WAL, so the child processes read
    // one complete file.
    db.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
    ok = true;
  }
  // Removes the database together with its -wal and -shm side files.
  ~Fixture() {
    for (const char* tail : {"", "-wal", "-shm"}) std::filesystem::remove(path + tail);
  }
};

// A function-local static is built on the first call only, shared by both benchmarks, and
// destroyed at exit.
Fixture& Archive() {
  static Fixture fixture;
  return fixture;
}

// Lets the export run without anyone answering: it never asks to stop, prints each message to
// stderr and answers OK, and agrees to replace an existing output file.
class QuietHost : public zep::ExportHost {
 public:
  void Notify(const zep::ExportNotification&) override {}
  bool StopRequested() override { return false; }
  int ShowMessage(const std::string& text, unsigned) override {
    std::fprintf(stderr, "%s\n", text.c_str());
    return zep::id::kOk;
  }
  int AskReplaceFile(const std::string&) override { return zep::id::kYes; }
};

// seconds stays -1 unless the export was written. The struct holds only doubles, so it can travel
// through the pipe as raw bytes.
struct Measured {
  double seconds = -1;
  double peakHeapMB = 0;
  double rssGrowthMB = 0;
  double fileMB = 0;
};

// On Linux ru_maxrss is the process's peak resident size in kilobytes.
long MaxRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The export of the first `count` datasets, in a child process; its time and memory.
Measured ExportInChild(const std::string& archivePath, int count) {
  // The pipe carries exactly one Measured from the child to the parent. If creating it fails, a
  // default Measured with seconds -1 is returned.
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    Measured m;
    // Growth is measured from the child's own peak at this point, so only the rise caused by the
    // export counts.
    const long rssBefore = MaxRssKb();
    const std::string out = archivePath + ".csv";
    {
      zep::MeasurementArchive archive;
      if (archive.Open(archivePath, zep::MeasurementArchive::Access::Read)) {
        std::vector<std::int64_t> ids;
        // Asks for ids 1 to count, the first count datasets as the fixture kept them.
        for (int i = 1; i <= count; ++i) ids.push_back(i);
        zep::ExportFormatParameters params;
        params.useSystemSeparator = false;
        params.columnSeparator = ";";
        QuietHost host;
        // Resetting gPeak to the current live bytes and subtracting heapBefore makes peakHeapMB
        // the extra heap the export held at its highest point.
        gPeak = gLive.load();
        const long long heapBefore = gLive.load();
        const auto start = std::chrono::steady_clock::now();
        // The export pulls its batches through this callback, which fetches the datasets of one
        // part of ids from the archive into data.
        const auto result = zep::RunStreamedExport(
            ids, [&archive](const std::vector<std::int64_t>& part, std::vector<zep::ReceivedDataset>& data) {
              return archive.Fetch(part, data);
            }, params, out, host);
        if (result.outcome == zep::StreamedExportOutcome::Written) {
          m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
          m.peakHeapMB = static_cast<double>(gPeak.load() - heapBefore) / 1e6;
          m.rssGrowthMB = static_cast<double>(MaxRssKb() - rssBefore) / 1024.0;
          std::error_code ec;
          // The error_code overload of file_size does not throw.
          m.fileMB = static_cast<double>(std::filesystem::file_size(out, ec)) / 1e6;
        }
      }
    }
    // Removes the CSV after measuring so that no output is left behind.
    std::filesystem::remove(out);
    // _exit skips static destructors and atexit handlers, so the child never runs the Fixture
    // destructor, which would delete the archive file the parent still reads. A short write gives
    // exit status 1.
    const bool sent = ::write(pipeFds[1], &m, sizeof m) == static_cast<ssize_t>(sizeof m);
    ::_exit(sent ? 0 : 1);
  }
  ::close(pipeFds[1]);
  Measured m;
  // If the fork failed or the read was short, m becomes a default Measured, whose seconds of -1
  // marks a failed export.
  if (pid < 0 || ::read(pipeFds[0], &m, sizeof m) != static_cast<ssize_t>(sizeof m)) m = {};
  ::close(pipeFds[0]);
  // Reaps the child so that no zombie remains.
  if (pid > 0) ::waitpid(pid, nullptr, 0);
  return m;
}

void BM_ArchiveCsvExport(benchmark::State& state) {
  Fixture& f = Archive();
  if (!f.ok) return state.SkipWithError("the archive could not be filled");
  Measured small, large;
  for (auto _ : state) {
    small = ExportInChild(f.path, kSmall);
    large = ExportInChild(f.path, kLarge);
  }
  if (small.seconds <= 0 || large.seconds <= 0) return state.SkipWithError("the export failed");
  // Example: small 2 s and large 25 s give a ratio of 25 / 20 = 1.25 and a goal_ratio of 3 / 1.25
  // = 2.4; any goal_ratio of at least 1 meets the goal.
  const double ratio = large.seconds / (10 * small.seconds);
  state.counters["small_s"] = small.seconds;
  state.counters["large_s"] = large.seconds;
  state.counters["time_ratio"] = ratio;  // linear: about 1; at most 3
  state.counters["goal_ratio"] = kTimeGoal / ratio;
  state.counters["small_peak_heap_MB"] = small.peakHeapMB;
  state.counters["large_peak_heap_MB"] = large.peakHeapMB;
  state.counters["small_rss_growth_MB"] = small.rssGrowthMB;
  state.counters["large_rss_growth_MB"] = large.rssGrowthMB;
  state.counters["large_file_MB"] = large.fileMB;
}
BENCHMARK(BM_ArchiveCsvExport)->Unit(benchmark::kSecond)->Iterations(1);

// The window opens archived datasets into its store (and exports that store): building 100 000
// takes about ten times as long as 10 000, not a hundred (each dataset's copy number).
void BM_ArchiveOpenIntoStore(benchmark::State& state) {
  // Shares the fixture's file with the export benchmark and opens it read-only in this process.
  Fixture& f = Archive();
  if (!f.ok) return state.SkipWithError("the archive could not be filled");
  zep::MeasurementArchive archive;
  if (!archive.Open(f.path, zep::MeasurementArchive::Access::Read)) return state.SkipWithError("no archive");
  double seconds[2] = {0, 0};
  for (auto _ : state) {
    for (int k = 0; k < 2; ++k) {
      std::vector<std::int64_t> ids;
      for (int i = 1; i <= (k == 0 ? kSmall : kLarge); ++i) ids.push_back(i);
      const auto start = std::chrono::steady_clock::now();
      // Each size gets a fresh store, so the large load does not start from the small one's
      // datasets; its destruction at the end of the loop body falls outside the timed part.
      zep::CDatasetTree store;
      if (!archive.LoadInto(store, ids)) return state.SkipWithError("a dataset did not load");
      seconds[k] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
  }
  // seconds[0] holds the kSmall load and seconds[1] the kLarge load; linear growth gives about 1.
  const double ratio = seconds[1] / (10 * seconds[0]);
  state.counters["small_s"] = seconds[0];
  state.counters["large_s"] = seconds[1];
  state.counters["time_ratio"] = ratio;  // linear: about 1
  state.counters["goal_ratio"] = kTimeGoal / ratio;
}
BENCHMARK(BM_ArchiveOpenIntoStore)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
