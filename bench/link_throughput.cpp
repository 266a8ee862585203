// The command link against the simulator on a pseudo-terminal: the round trip of one short query,
// and how much of the line's byte rate a long reply uses when the simulator paces its bytes as a
// real 115200 baud line would (--baud-pacing). The ratio "link_utilisation" is bytes per second
// received divided by the line's byte rate (10 bits per byte).
//
// The simulator is found through ZEP_SIM_PATH, else beside this build (../src/sim/zep-sim).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchQuick.h"
#include "link/Command.h"
#include "link/PosixSerialPort.h"

extern char** environ;

namespace {

constexpr int kLineBitsPerByte = 10;  // start bit, 8 data bits, stop bit
const int kSpectrumPoints = zep::bench::Size(2000, 200);

std::string SimPath() {
  if (const char* path = std::getenv("ZEP_SIM_PATH")) return path;
  std::vector<char> self(4096);
  ssize_t n = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
  std::string exe = n > 0 ? std::string(self.data(), static_cast<std::size_t>(n)) : std::string();
  return exe.substr(0, exe.rfind('/')) + "/../src/sim/zep-sim";
}

// One simulator process for a benchmark; its pty path is the first line it prints.
class Sim {
 public:
  explicit Sim(std::vector<std::string> args) {
    int out[2];
    int in[2];
    if (::pipe(out) != 0 || ::pipe(in) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string path = SimPath();
    args.insert(args.begin(), path);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int rc = posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    stdin_ = in[1];
    if (rc != 0) throw std::runtime_error("cannot start " + path);
    char c = 0;
    while (::read(out[0], &c, 1) == 1 && c != '\n') pty_ += c;
    ::close(out[0]);
    if (pty_.empty()) throw std::runtime_error("the simulator printed no terminal");
  }
  ~Sim() {
    ::close(stdin_);
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  Sim(const Sim&) = delete;
  Sim& operator=(const Sim&) = delete;
  const std::string& pty() const { return pty_; }

 private:
  pid_t pid_ = -1;
  int stdin_ = -1;
  std::string pty_;
};

void OpenPort(zep::PosixSerialPort& port, const Sim& sim, int waitAfterWriteMs) {
  zep::CommParameters params;
  params.portName = sim.pty();
  params.waitAfterWrite = waitAfterWriteMs;
  params.timeout = 10000;
  if (port.Open(params) != zep::kOpenOk) throw std::runtime_error("cannot open " + sim.pty());
  zep::CommandRequest remote = zep::CommandRequest::Session(";REMOTE", "ON", true);
  if (zep::ExecuteWithRepeat(port, remote) != zep::kResultOk) throw std::runtime_error("no remote control");
}

// Protocol cost of one query without the pause after the write (which adds waitAfterWrite ms).
void BM_QueryRoundTrip(benchmark::State& state) {
  Sim sim({});
  zep::PosixSerialPort port;
  OpenPort(port, sim, 0);
  for (auto _ : state) {
    zep::CommandRequest query = zep::CommandRequest::Session("REMOTE?");
    if (zep::ExecuteWithRepeat(port, query) != zep::kResultOk) state.SkipWithError("query failed");
  }
  port.Close();
}
BENCHMARK(BM_QueryRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A long reply over a line paced at 115200 baud; goal: at least 90 % of the line's byte rate.
void BM_LongReplyUtilisation(benchmark::State& state) {
  Sim sim({"--profile", "bench-spectrum", "--spectrum-points", std::to_string(kSpectrumPoints), "--baud-pacing"});
  zep::PosixSerialPort port;
  OpenPort(port, sim, zep::kDefaultWaitAfterWriteMs);
  double bytes = 0;
  double seconds = 0;
  for (auto _ : state) {
    zep::CommandRequest data = zep::CommandRequest::Session("DL_DATA?", "1,1");
    auto start = std::chrono::steady_clock::now();
    if (zep::ExecuteWithRepeat(port, data) != zep::kResultOk) state.SkipWithError("read failed");
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    bytes += static_cast<double>(data.reply.size() + 1);  // the reply and its ";"
  }
  port.Close();
  const double lineBytesPerSecond = static_cast<double>(zep::kBaudLow) / kLineBitsPerByte;
  state.counters["reply_bytes"] = bytes / static_cast<double>(state.iterations());
  state.counters["link_utilisation"] = seconds > 0 ? bytes / seconds / lineBytesPerSecond : 0;
}
BENCHMARK(BM_LongReplyUtilisation)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(zep::bench::Iterations(3));

}  // namespace

BENCHMARK_MAIN();
