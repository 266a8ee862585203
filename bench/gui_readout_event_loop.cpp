// The longest time the desktop program's event loop is blocked while it reads every dataset of the
// demo meter (zep-sim --baud-pacing, 230400 baud) through Load From Device (goal: under 50 ms). A
// 5 ms timer measures the gaps; the baseline is the same timer on the idle loop for the same time.
// The simulator is found beside the build (../src/sim/zep-sim) or through ZEP_SIM_PATH.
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

#include "app/AppMode.h"
#include "gui/app/CommandIds.h"
#include "gui/datalog/DatalogCommands.h"
#include "gui/app/MainFrame.h"
#include "app/Settings.h"
#include "gui/app/ZepToolsApp.h"
#include "gui/datalog/DatalogViews.h"
#include "gui/datalog/DatasetDlg.h"
#include "gui/shell/Startup.h"
#include "link/CommParameters.h"
#include "gui/link/DeviceLink.h"
#include "link/Session.h"

namespace {

// The tick interval; a gap is the time between ticks beyond this.
constexpr int kTickMs = 5;
// The readout is abandoned after two minutes.
constexpr int kReadoutTimeoutMs = 120000;

// ZEP_SIM_PATH wins; otherwise the simulator path is taken relative to the directory of this
// executable. readlink does not write a terminating zero, so n is used as the length.
QString SimPath() {
  if (const char* env = std::getenv("ZEP_SIM_PATH")) return QString::fromLocal8Bit(env);
  char self[PATH_MAX] = {};
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  const QString exe = n > 0 ? QString::fromLocal8Bit(self, static_cast<int>(n)) : QString();
  return exe.left(exe.lastIndexOf(QLatin1Char('/'))) + QStringLiteral("/../src/sim/zep-sim");
}

// Runs the event loop until `done` holds or the time is up; answers the longest gap between ticks.
template <typename Done>
qint64 LongestGap(Done done, int limitMs) {
  // clock measures the time since the last tick and total the time since the start. Events are
  // processed with up to 10 ms of waiting until done() holds or limitMs has passed.
  QElapsedTimer clock, total;
  qint64 longest = 0;
  QTimer tick;
  tick.setInterval(kTickMs);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    // The excess over the interval: a tick 47 ms after the previous one counts as 42, so a loop
    // that keeps up reports about 0.
    longest = std::max(longest, clock.restart() - kTickMs);
  });
  clock.start();
  total.start();
  tick.start();
  while (!done() && total.elapsed() < limitMs) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
  return longest;
}

void BM_EventLoopDuringReadout(benchmark::State& state) {
  // Both settings variables point into a temporary directory, so the run reads and writes only
  // fresh configuration files, which go away with dir.
  QTemporaryDir dir;
  setenv("ZEPTOOLS_CONFIG_HOME", qPrintable(dir.path()), 1);
  setenv("ZEPTOOLS_MACHINE_CONFIG", qPrintable(dir.path() + QStringLiteral("/machine.conf")), 1);
  QProcess sim;
  // The simulator prints its port name as its first line; the port is read from that line below.
  sim.start(SimPath(), {QStringLiteral("--profile"), QStringLiteral("demo"), QStringLiteral("--baud-pacing")});
  if (!sim.waitForReadyRead(10000)) return state.SkipWithError("zep-sim did not start");
  const std::string port = sim.readLine().trimmed().toStdString();
  zep::CommParameters p;
  zep::LoadCommParameters(p);
  p.automaticSearch = false;
  p.portName = port;
  p.highBaudRate = true;
  p.alwaysShowDialog = false;
  // Saving these makes the program connect straight to the simulator's port at high baud, with no
  // search and no dialog.
  zep::SaveCommParameters(p);
  zep::WriteSettingInt("General Settings", "Default Mode", zep::kModeReadOutData);
  zep::WriteSettingInt("General Settings", "Default Mode Selected", 1);

  zep::gui::CZEPTOOLSApp app;
  if (!zep::gui::StartProgram(app, {})) return state.SkipWithError("the program did not start");
  auto* doc = qobject_cast<zep::gui::CDatalogDoc*>(app.Template(2)->Document());
  // Clicks OK on the dataset selection dialog; singleShot(0) defers the click until the event loop
  // runs again after the dialog has been shown.
  QObject::connect(doc, &zep::gui::CDatalogDoc::selectionDialogShown, [](QWidget* w) {
    auto* dialog = static_cast<zep::gui::CDatasetDlg*>(w);
    QTimer::singleShot(0, dialog, [dialog] { dialog->OkButton()->click(); });
  });
  zep::Session& session = app.Link()->session();
  qint64 busy = 0, idle = 0;
  for (auto _ : state) {
    QElapsedTimer took;
    took.start();
    bool started = false;
    app.Frame()->ExecuteCommand(zep::gui::cmd::kLoadFromDevice);
    busy = LongestGap(
        [&] {
          // started latches once an operation has been seen running, so done holds only after the
          // readout ran and the link is disconnected again.
          started = started || session.IsOperationRunning();
          return started && app.Link()->IsDisconnected() && !session.IsOperationRunning();
        },
        kReadoutTimeoutMs);
    // The idle baseline runs the same timer for as long as the readout took.
    idle = LongestGap([] { return false; }, static_cast<int>(took.elapsed()));
  }
  state.counters["blocked_ms"] = static_cast<double>(busy);
  state.counters["idle_ms"] = static_cast<double>(idle);
  state.counters["datasets"] = static_cast<double>(doc->Store()->DeviceCount() ? doc->Store()->DeviceAt(0)->DatasetCount() : 0);
  app.Frame()->close();
  app.ExitInstance();
  sim.closeWriteChannel();
  sim.kill();
  sim.waitForFinished();
}
BENCHMARK(BM_EventLoopDuringReadout)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Selects the offscreen platform unless one is set, before the QApplication is constructed; the
  // QApplication then exists for all benchmarks.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication qt(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
