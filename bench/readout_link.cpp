// Link utilisation of the read-out: one large spectrum read from zep-sim with --baud-pacing; the
// data phase's bytes against what the baud rate allows in the same time (goal: at least 90 %). And
// the cost of keeping a read-out in the measurement archive.
// The simulator is found beside the build (../src/sim/zep-sim) or through ZEP_SIM_PATH.
#include "BenchQuick.h"
#include "app/Dispatcher.h"
#include "archive/ArchiveRecorder.h"
#include "app/Prompts.h"
#include "datalog/DatasetReadout.h"
#include "datalog/DatasetTree.h"
#include "link/PosixSerialPort.h"
#include "link/Session.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
// Number of spectrum points the simulator serves in the utilisation benchmark.
const int kPoints = zep::bench::Size(20000, 1000);


// ZEP_SIM_PATH wins; otherwise the path is relative to this executable's directory from
// /proc/self/exe.
std::string SimPath() {
  if (const char* env = std::getenv("ZEP_SIM_PATH")) return env;
  char self[PATH_MAX] = {};
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string dir = n > 0 ? std::string(self, static_cast<std::size_t>(n)) : std::string();
  dir = dir.substr(0, dir.rfind('/'));
  return dir + "/../src/sim/zep-sim";
}

// Answers every prompt without a user: messages go to stderr and count as OK, file replacement is
// refused, and the dataset selection is confirmed whenever the model allows it.
class Quiet : public zep::Prompts, public zep::DatasetSelectionPrompt {
 public:
  int ShowMessage(const std::string& text, unsigned) override {
    std::fprintf(stderr, "%s\n", text.c_str());
    return zep::id::kOk;
  }
  int AskReplaceFile(const std::string&) override { return zep::id::kNo; }
  bool SelectDatasets(zep::DatasetSelectionModel& model) override {
    // Selection marks the start of the data phase, so connecting and listing datasets before it
    // are not counted.
    dataStart = Clock::now();
    return model.CanConfirm();
  }
  // Holds the clock's epoch until SelectDatasets runs.
  Clock::time_point dataStart;
};

// state.range(0): the baud rate, 115200 or 230400.
void BM_ReadoutLinkUtilisation(benchmark::State& state) {
  // Any argument other than 230400 runs at the low rate.
  const bool high = state.range(0) == 230400;
  // 10 line bits per byte: 115200 gives 11520 bytes/s and 230400 gives 23040.
  const double bytesPerSecond = static_cast<double>(state.range(0)) / 10.0;  // 8N1
  // zep-sim on a pseudo-terminal; its first output line is the terminal's path.
  int out[2];
  if (pipe(out) != 0) return state.SkipWithError("pipe");
  int in[2];
  if (pipe(in) != 0) return state.SkipWithError("pipe");
  const std::string sim = SimPath();
  const std::string points = std::to_string(kPoints);
  // The process id keeps concurrent runs from sharing a log. The log is read after the read-out to
  // count the bytes on the wire.
  const std::string logPath = "/tmp/zep_bench_readout_" + std::to_string(::getpid()) + ".log";
  // The child wires its stdin and stdout to the pipes and closes their other ends. If exec fails,
  // _exit(127) leaves without running the parent's exit handlers.
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    close(in[1]);
    close(out[0]);
    execl(sim.c_str(), sim.c_str(), "--profile", "bench-spectrum", "--spectrum-points", points.c_str(),
          "--baud-pacing", "--log", logPath.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // The parent closes the child's ends, so reading out[0] sees end of file if the child dies, and
  // the child sees end of file on stdin once in[1] closes.
  close(in[0]);
  close(out[1]);
  std::string port;
  char c = 0;
  while (read(out[0], &c, 1) == 1 && c != '\n') port += c;
  // An empty port means the child exited or printed an empty first line. Closing in[1] lets it end
  // so waitpid returns.
  if (port.empty()) {
    close(in[1]);
    waitpid(pid, nullptr, 0);
    return state.SkipWithError(("zep-sim did not start: " + sim).c_str());
  }

  double utilisation = 0;
  for (auto _ : state) {
    zep::PosixSerialPort serial;
    zep::QueueDispatcher dispatcher;
    Quiet prompts;
    zep::CDatasetTree store;
    Clock::time_point dataEnd;
    {
      zep::Session session(serial, dispatcher, prompts);
      // Replaces loading of the stored parameters with a fixed port, no search and no dialog, and
      // the baud choice from the argument. The saveParameters hook below persists nothing.
      session.hooks().loadParameters = [&port, high](zep::CommParameters& p) {
        p.automaticSearch = false;
        p.alwaysShowDialog = false;
        p.portName = port;
        p.highBaudRate = high;
      };
      session.hooks().saveParameters = [](const zep::CommParameters&) {};
      session.Start();
      // Each DatasetAdded overwrites dataEnd, so it ends at the last dataset added.
      zep::CDatasetReadout::RequestOnSession(session, store, prompts, prompts, [&](zep::UpdateHint hint, zep::CDeviceNode*) {
        if (hint == zep::UpdateHint::DatasetAdded) dataEnd = Clock::now();
      });
      // Runs the dispatcher until the session is back to Disconnected, or for at most 10 minutes.
      dispatcher.RunUntil([&] { return session.state() == zep::ConnectionState::Disconnected; },
                          std::chrono::minutes(10));
      session.Stop();
    }
    if (!store.HasDatasets()) {
      state.SkipWithError("nothing was read");
      break;
    }
    // Bytes on the wire in the data phase: the command, the reply and its terminator (from the log).
    std::size_t bytes = 0;
    // Without a readable log, or if the command is not found in it, bytes stays 0 and so does the
    // utilisation.
    if (std::FILE* log = std::fopen(logPath.c_str(), "r")) {
      std::string text;
      char buf[65536];
      std::size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, log)) > 0) text.append(buf, n);
      std::fclose(log);
      std::size_t at = text.find("> DL_DATA? 1,1");
      // The reply is the first line starting with "< " after the logged command.
      std::size_t reply = at == std::string::npos ? std::string::npos : text.find("\n< ", at);
      if (reply != std::string::npos) {
        std::size_t end = text.find('\n', reply + 1);
        if (end == std::string::npos) end = text.size();
        // Skips the three characters "\n< ".
        std::string line = text.substr(reply + 3, end - reply - 3);
        // The log cuts long replies and closes the line with "... (N bytes)": N is the full length.
        std::size_t replyBytes = line.size();
        const std::size_t cut = line.rfind("... (");
        if (cut != std::string::npos && line.size() > 7 && line.compare(line.size() - 7, 7, " bytes)") == 0)
          replyBytes = std::strtoull(line.c_str() + cut + 5, nullptr, 10);
        // 13 bytes of command with its ";", the reply, and 1 terminator byte.
        bytes = std::string("DL_DATA? 1,1;").size() + replyBytes + 1;
      }
    }
    const double seconds = std::chrono::duration<double>(dataEnd - prompts.dataStart).count();
    // For example, 160000 bytes in 15 s at 11520 bytes/s gives 160000 / 172800 ≈ 92.6 %.
    utilisation = 100.0 * static_cast<double>(bytes) / (seconds * bytesPerSecond);
    state.counters["data_seconds"] = seconds;
  }
  close(in[1]);  // zep-sim ends with its standard input
  waitpid(pid, nullptr, 0);
  // Setting ZEP_BENCH_KEEP_LOG keeps the log file.
  if (!std::getenv("ZEP_BENCH_KEEP_LOG")) std::remove(logPath.c_str());
  state.counters["utilisation_pct"] = utilisation;
}
BENCHMARK(BM_ReadoutLinkUtilisation)->Arg(115200)->Arg(230400)->Unit(benchmark::kMillisecond)->Iterations(1);

// Archiving during a paced read-out: the same datasets read with and without the measurement archive
// (alternating, in one run); archive_ratio is the rate with it against the rate without (goal >= 0.99).
const int kArchiveDatasets = zep::bench::Size(24, 3);
// Each pair is one read-out with the archive and one without.
const int kArchivePairs = zep::bench::Size(4, 1);

// Returns the data phase in seconds, or -1 when the archive did not keep all kArchiveDatasets or
// the store does not hold exactly one device with that many datasets.
double TimedReadout(const std::string& port, const std::string& archivePath) {
  zep::PosixSerialPort serial;
  zep::QueueDispatcher dispatcher;
  Quiet prompts;
  zep::CDatasetTree store;
  Clock::time_point dataEnd;
  std::shared_ptr<zep::ArchiveRecorder> recorder;
  {
    zep::Session session(serial, dispatcher, prompts);
    session.hooks().loadParameters = [&port](zep::CommParameters& p) {
      p.automaticSearch = false;
      p.alwaysShowDialog = false;
      p.portName = port;
      // Always the high rate here, whatever the rate of the other benchmark.
      p.highBaudRate = true;
    };
    session.hooks().saveParameters = [](const zep::CommParameters&) {};
    session.Start();
    zep::CDatasetReadout::RequestOnSession(
        session, store, prompts, prompts,
        [&](zep::UpdateHint hint, zep::CDeviceNode*) {
          // Each None update overwrites dataEnd, so the time of the last one counts.
          if (hint == zep::UpdateHint::None) dataEnd = Clock::now();
        },
        [&](std::shared_ptr<zep::CDatasetReadout> readout) {
          // With an empty path no recorder is attached, and the same read-out runs without the
          // archive.
          if (archivePath.empty()) return;
          recorder = std::make_shared<zep::ArchiveRecorder>(archivePath, session.deviceInfo(),
                                                            [](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); });
          readout->SetRecorder(recorder);
        });
    dispatcher.RunUntil([&] { return session.state() == zep::ConnectionState::Disconnected; }, std::chrono::minutes(10));
    session.Stop();
  }
  if (!archivePath.empty() && (!recorder || recorder->Kept() != kArchiveDatasets)) return -1;
  if (store.DeviceCount() != 1 || store.DeviceAt(0)->DatasetCount() != static_cast<std::size_t>(kArchiveDatasets)) return -1;
  return std::chrono::duration<double>(dataEnd - prompts.dataStart).count();
}

void BM_ReadoutArchiveCost(benchmark::State& state) {
  // The process id keeps the directory apart from other runs. remove_all deletes it at the end.
  const std::string dir = "/tmp/zep_bench_archive_" + std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  const std::string scenario = dir + "/scenario.json";
  {
    std::FILE* f = std::fopen(scenario.c_str(), "w");
    std::fprintf(f, "{\"identity\": {\"firmware\": \"V1.5.9\"}, \"datasets\": [");
    // Even i gives SPEC with 1 sub and 200 points, odd i gives VAL with 2 subs and 10 points. The
    // minute is i, so 24 datasets use 10:00 to 10:23.
    for (int i = 0; i < kArchiveDatasets; ++i)
      std::fprintf(f, "%s{\"type\": \"%s\", \"time\": \"10:%02d:00\", \"subs\": %d, \"points\": %d, \"comment\": \"site %d\"}",
                   i ? "," : "", i % 2 ? "VAL" : "SPEC", i, i % 2 ? 2 : 1, i % 2 ? 10 : 200, i);
    std::fprintf(f, "]}");
    std::fclose(f);
  }
  int out[2], in[2];
  if (pipe(out) != 0 || pipe(in) != 0) return state.SkipWithError("pipe");
  const std::string sim = SimPath();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    close(in[1]);
    close(out[0]);
    // Paced like the utilisation benchmark, but with a scenario file and no log.
    execl(sim.c_str(), sim.c_str(), "--scenario", scenario.c_str(), "--baud-pacing", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  std::string port;
  char c = 0;
  while (read(out[0], &c, 1) == 1 && c != '\n') port += c;
  if (port.empty()) {
    close(in[1]);
    waitpid(pid, nullptr, 0);
    return state.SkipWithError(("zep-sim did not start: " + sim).c_str());
  }
  double without = 0, with = 0;
  for (auto _ : state) {
    for (int k = 0; k < kArchivePairs; ++k) {
      // A fresh archive each time, so that every dataset is written (none is found already kept).
      const std::string file = dir + "/archive" + std::to_string(k) + ".sqlite3";
      // The order alternates: the second read-out of a pair runs on a simulator that just served one.
      const bool archiveFirst = k % 2 == 1;
      // k = 0 runs without the archive first, k = 1 with it first, and so on, and each time is
      // added to its own total.
      const double first = TimedReadout(port, archiveFirst ? file : std::string());
      const double second = TimedReadout(port, archiveFirst ? std::string() : file);
      // A -1 from either read-out ends the benchmark as skipped.
      if (first <= 0 || second <= 0) return state.SkipWithError("read-out failed");
      without += archiveFirst ? second : first;
      with += archiveFirst ? first : second;
    }
  }
  close(in[1]);
  waitpid(pid, nullptr, 0);
  std::filesystem::remove_all(dir);
  state.counters["without_s"] = without / kArchivePairs;
  state.counters["with_archive_s"] = with / kArchivePairs;
  // A ratio of times without/with equals the rate with against the rate without. For example, 40.0
  // s / 40.3 s ≈ 0.993.
  state.counters["archive_ratio"] = without / with;
}
BENCHMARK(BM_ReadoutArchiveCost)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
