// Load From Device of many datasets (zep-sim --dataset-count, 10 000 unless ZEP_BENCH_DATASETS says
// otherwise) in the desktop program, against `zep readout --datasets all --csv` on a simulator of its
// own in the same run. Counters: datasets per second of each and window_to_cli, the window's rate as
// a share of the command line's (goal: at least 0.95). The longest blocked event loop is reported too.
// zep-sim and zep are found beside the build (../src/sim/zep-sim, ../src/cli/zep) or through
// ZEP_SIM_PATH and ZEP_CLI_PATH.
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "BenchQuick.h"
#include "app/AppMode.h"
#include "app/Settings.h"
#include "gui/app/CommandIds.h"
#include "gui/datalog/DatalogCommands.h"
#include "gui/app/MainFrame.h"
#include "gui/app/ZepToolsApp.h"
#include "gui/datalog/DatalogViews.h"
#include "gui/datalog/DatasetDlg.h"
#include "gui/shell/Startup.h"
#include "gui/link/DeviceLink.h"
#include "link/CommParameters.h"
#include "link/Session.h"

namespace {

// Thirty minutes in milliseconds; both benchmarks stop waiting after this long, the command line
// through waitForFinished and the window through its check timer.
constexpr int kTimeoutMs = 30 * 60 * 1000;

// Datasets per second of the command-line run. BM_CliReadout sets it and BM_WindowReadout divides
// by it, so window_to_cli is reported only when BM_CliReadout has already set it to a positive
// value in this process.
double g_cliRate = 0;

// A positive ZEP_BENCH_DATASETS wins. An unset, zero, negative or non-numeric value makes atoi
// give 0 or less, which falls back to zep::bench::Size(10000, 30).
int DatasetCount() {
  const char* env = std::getenv("ZEP_BENCH_DATASETS");
  const int n = env ? std::atoi(env) : 0;
  return n > 0 ? n : zep::bench::Size(10000, 30);
}

// A set environment variable is used as the path unchanged. Otherwise the relative part is
// appended to this executable's directory, e.g. /b/bench/x gives /b/bench/../src/sim/zep-sim. If
// readlink fails, exe is empty, left(-1) returns that empty string, and only the relative part
// remains.
QString BesideBuild(const char* env, const char* relative) {
  if (const char* path = std::getenv(env)) return QString::fromLocal8Bit(path);
  char self[PATH_MAX] = {};
  // One byte is held back so the zero-filled buffer stays terminated, because readlink writes no
  // terminator.
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  const QString exe = n > 0 ? QString::fromLocal8Bit(self, static_cast<int>(n)) : QString();
  return exe.left(exe.lastIndexOf(QLatin1Char('/'))) + QLatin1String(relative);
}

// A simulator with `count` datasets; its port, or empty when it did not start.
std::string StartSim(QProcess& sim, int count) {
  sim.start(BesideBuild("ZEP_SIM_PATH", "/../src/sim/zep-sim"),
            {QStringLiteral("--profile"), QStringLiteral("many-datasets"), QStringLiteral("--dataset-count"),
             QString::number(count)});
  // Waits up to 30 s for the simulator's first output. A failed start or a timeout returns an
  // empty port, which both callers turn into a skip.
  if (!sim.waitForReadyRead(30000)) return {};
  // The first printed line, with its newline trimmed, is the port name.
  return sim.readLine().trimmed().toStdString();
}

// kill ends the process outright, and waitForFinished blocks until it has gone, so no simulator
// outlives its benchmark.
void StopSim(QProcess& sim) {
  sim.closeWriteChannel();
  sim.kill();
  sim.waitForFinished();
}

void BM_CliReadout(benchmark::State& state) {
  const int count = DatasetCount();
  QTemporaryDir dir;
  // Both config locations point into the temporary directory. The third argument 1 overwrites any
  // value already set.
  setenv("ZEPTOOLS_CONFIG_HOME", qPrintable(dir.path()), 1);
  setenv("ZEPTOOLS_MACHINE_CONFIG", qPrintable(dir.path() + QStringLiteral("/machine.conf")), 1);
  for (auto _ : state) {
    // The simulator's start is kept out of the benchmark's own timing, and so is StopSim further
    // down.
    state.PauseTiming();
    QProcess sim;
    const std::string port = StartSim(sim, count);
    if (port.empty()) return state.SkipWithError("zep-sim did not start");
    state.ResumeTiming();
    QElapsedTimer took;
    took.start();
    QProcess zep;
    zep.start(BesideBuild("ZEP_CLI_PATH", "/../src/cli/zep"),
              {QStringLiteral("readout"), QStringLiteral("--datasets"), QStringLiteral("all"), QStringLiteral("--csv"),
               dir.path() + QStringLiteral("/all.csv"), QStringLiteral("--overwrite"), QStringLiteral("--port"),
               QString::fromStdString(port)});
    // done needs both a finish within kTimeoutMs and exit code 0. A timeout, a crash or a non-zero
    // exit makes the benchmark skip.
    const bool done = zep.waitForFinished(kTimeoutMs) && zep.exitCode() == 0;
    // The rate uses its own timer, which runs from just before zep starts until it finishes. For
    // example, 10 000 datasets in 8 s give 1250 per second.
    const double seconds = static_cast<double>(took.elapsed()) / 1000.0;
    state.PauseTiming();
    StopSim(sim);
    state.ResumeTiming();
    if (!done) return state.SkipWithError("zep readout failed");
    g_cliRate = count / seconds;
  }
  state.counters["datasets_per_s"] = g_cliRate;
}
BENCHMARK(BM_CliReadout)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WindowReadout(benchmark::State& state) {
  const int count = DatasetCount();
  QTemporaryDir dir;
  setenv("ZEPTOOLS_CONFIG_HOME", qPrintable(dir.path()), 1);
  setenv("ZEPTOOLS_MACHINE_CONFIG", qPrintable(dir.path() + QStringLiteral("/machine.conf")), 1);
  QProcess sim;
  const std::string port = StartSim(sim, count);
  if (port.empty()) return state.SkipWithError("zep-sim did not start");
  // Parameters are loaded from the temporary config, pinned to the simulator's port with search
  // and dialog off, and saved before the program is constructed and started.
  zep::CommParameters p;
  zep::LoadCommParameters(p);
  p.automaticSearch = false;
  p.portName = port;
  p.alwaysShowDialog = false;
  zep::SaveCommParameters(p);
  zep::WriteSettingInt("General Settings", "Default Mode", zep::kModeReadOutData);
  zep::WriteSettingInt("General Settings", "Default Mode Selected", 1);

  zep::gui::CZEPTOOLSApp app;
  if (!zep::gui::StartProgram(app, {})) return state.SkipWithError("the program did not start");
  app.Frame()->resize(1024, 700);
  app.Frame()->show();
  auto* doc = qobject_cast<zep::gui::CDatalogDoc*>(app.Template(2)->Document());
  QElapsedTimer took;
  qint64 selectionShownMs = 0;
  // Records when the selection dialog appears, then clicks OK through a zero-delay timer, so the
  // click runs from the event loop after the signal handler returns.
  QObject::connect(doc, &zep::gui::CDatalogDoc::selectionDialogShown, [&](QWidget* w) {
    selectionShownMs = took.elapsed();
    auto* dialog = static_cast<zep::gui::CDatasetDlg*>(w);
    QTimer::singleShot(0, dialog, [dialog] { dialog->OkButton()->click(); });
  });
  zep::Session& session = app.Link()->session();
  double rate = 0;
  qint64 longest = 0;
  for (auto _ : state) {
    took.start();
    QElapsedTimer gap;
    QTimer tick;
    tick.setInterval(5);
    // tick is set to fire every 5 ms. Each timeout stores the gap since the previous one minus
    // those 5 ms, so a 205 ms gap counts as 200 ms blocked.
    QObject::connect(&tick, &QTimer::timeout, [&] { longest = std::max(longest, gap.restart() - 5); });
    // A real event loop: the program waits for events as it does for a user, it does not spin.
    bool started = false;
    QEventLoop loop;
    QTimer check;
    // started latches once an operation has been seen running, so the idle, disconnected state
    // before the read-out begins cannot end the loop. The loop quits when, after that, the link is
    // disconnected and idle again, or when kTimeoutMs has passed.
    QObject::connect(&check, &QTimer::timeout, [&] {
      started = started || session.IsOperationRunning();
      if ((started && app.Link()->IsDisconnected() && !session.IsOperationRunning()) || took.elapsed() > kTimeoutMs)
        loop.quit();
    });
    app.Frame()->ExecuteCommand(zep::gui::cmd::kLoadFromDevice);
    gap.start();
    tick.start();
    check.start(50);
    loop.exec();
    // Divides the requested count, not the datasets actually read, by the time from took.start()
    // to the end of the loop, which includes the selection dialog.
    rate = count / (static_cast<double>(took.elapsed()) / 1000.0);
  }
  // Datasets of the first device only, or 0 when the store has no device.
  const std::size_t read = doc->Store()->DeviceCount() ? doc->Store()->DeviceAt(0)->DatasetCount() : 0;
  state.counters["datasets"] = static_cast<double>(read);
  state.counters["datasets_per_s"] = rate;
  state.counters["selection_shown_ms"] = static_cast<double>(selectionShownMs);
  state.counters["blocked_ms"] = static_cast<double>(longest);
  // For example, 1200 / 1250 = 0.96.
  if (g_cliRate > 0) state.counters["window_to_cli"] = rate / g_cliRate;
  // The rate above is based on count, so a short read-out must be flagged here or its rate would
  // be overstated.
  if (static_cast<int>(read) != count) state.SkipWithError("not every dataset was read");
  app.Frame()->close();
  app.ExitInstance();
  StopSim(sim);
}
BENCHMARK(BM_WindowReadout)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // A platform the caller chose is kept; otherwise the run needs no display.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication qt(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
