// Firmware upload over a paced serial line: the XMODEM-1K sender against the simulated boot
// loader at 115200 baud. Reports the throughput as a ratio to the line's byte rate and to lrzsz's
// sx sending the same image to the same loader over the same line, in the same run. The simulator
// paces both directions (--baud-pacing): it reads the line no faster than it carries bytes, so
// what a sender queues arrives late, as on a real line. The relay in between only notes the times
// (it adds no pacing of its own). Needs zep-sim (ZEP_SIM, or beside the build's bench folder); the
// comparison needs sx (Debian package lrzsz).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchQuick.h"
#include "../tests/support/FirmwareLineRelay.h"
#include "firmware/XmodemPacket.h"
#include "firmware/XmodemSender.h"
#include "link/CommParameters.h"
#include "link/PosixSerialPort.h"
#include "link/ResultCodes.h"

namespace {

constexpr int kLineBaud = 115200;
const std::size_t kImageBytes = static_cast<std::size_t>(zep::bench::Size(32, 2)) * 1024;

std::string SimPath() {
  if (const char* env = std::getenv("ZEP_SIM")) return env;
  char self[PATH_MAX] = {};
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return {};
  std::string dir(self, static_cast<std::size_t>(n));
  dir.erase(dir.find_last_of('/'));
  return dir + "/../src/sim/zep-sim";
}

bool HaveSx() { return std::system("command -v sx >/dev/null 2>&1") == 0; }

// A child process; killed and reaped with the object.
class Child {
 public:
  Child() = default;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    if (stdin_ >= 0) ::close(stdin_);
    if (pid_ > 0) {
      if (Wait(std::chrono::seconds(2)) < 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
      }
    }
  }

  // zep-sim as the boot loader; returns its terminal's path, "" when it did not start.
  std::string StartLoader(const std::string& sim) {
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return {};
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 2);
      ::execl(sim.c_str(), sim.c_str(), "--bootloader", "--baud-pacing", "--program-line-ms", "1",
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    stdin_ = in[1];
    std::string line;
    char c = 0;
    while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(out[0]);
    return line;
  }

  // sx sending `file` with 1024-byte blocks, its standard input and output on `line`.
  void StartSx(int line, const std::string& file) {
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(line, 0);
      ::dup2(line, 1);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 2);
      ::execlp("sx", "sx", "--xmodem", "--1k", "--binary", "--quiet", file.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }

  int Wait(std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
  int stdin_ = -1;
};

int OpenRaw(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  termios tio{};
  ::tcgetattr(fd, &tio);
  ::cfmakeraw(&tio);
  ::cfsetspeed(&tio, B115200);
  ::tcsetattr(fd, TCSANOW, &tio);
  return fd;
}

std::string Image() {
  std::string image(kImageBytes, '\0');
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<char>((i * 13 + 5) % 251);
  return image;
}

// Seconds from our first packet to the acknowledgement of EOT; < 0 on a failure.
double UploadWithZep(const std::string& sim, const std::string& image) {
  Child loader;
  const std::string loaderPath = loader.StartLoader(sim);
  if (loaderPath.empty()) return -1;
  const int loaderFd = OpenRaw(loaderPath);
  if (loaderFd < 0) return -1;
  const auto pty = FirmwareLineRelay::MakePty();
  FirmwareLineRelay relay(pty.near, loaderFd, 0, {pty.heldFar});

  zep::PosixSerialPort port;
  zep::CommParameters params;
  params.portName = pty.path;
  if (port.Open(params) != zep::kOpenOk) return -1;
  relay.InjectTowardsB("d");  // the file-type code; not part of the measured span
  std::string request;
  const std::string answers{static_cast<char>(zep::xmodem::kNak), static_cast<char>(zep::xmodem::kCrcRequest)};
  if (port.ReadUntil(request, 5000, answers, true) != zep::kResultOk) return -1;

  std::atomic<bool> abort{false};
  zep::XmodemSender sender(port, request == "C", abort);
  std::size_t pos = 0;
  const auto outcome = sender.SendImage(
      [&](std::uint8_t* buffer, std::size_t max) {
        const std::size_t n = std::min(max, image.size() - pos);
        std::memcpy(buffer, image.data() + pos, n);
        pos += n;
        return static_cast<long>(n);
      },
      nullptr);
  if (outcome != zep::XmodemSender::Outcome::kAcked) return -1;
  return std::chrono::duration<double>(relay.SpanOfA()).count();
}

// The same for sx; < 0 on a failure.
double UploadWithSx(const std::string& sim, const std::string& imagePath) {
  Child loader;
  const std::string loaderPath = loader.StartLoader(sim);
  if (loaderPath.empty()) return -1;
  const int loaderFd = OpenRaw(loaderPath);
  if (loaderFd < 0) return -1;
  int sockets[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) return -1;
  FirmwareLineRelay relay(sockets[0], loaderFd, 0);
  relay.InjectTowardsB("d");
  Child sx;
  sx.StartSx(sockets[1], imagePath);
  ::close(sockets[1]);
  if (sx.Wait(std::chrono::seconds(120)) != 0) return -1;
  return std::chrono::duration<double>(relay.SpanOfA()).count();
}

void BM_XmodemUploadPacedLine(benchmark::State& state) {
  const std::string sim = SimPath();
  if (::access(sim.c_str(), X_OK) != 0) {
    state.SkipWithError("zep-sim not found (set ZEP_SIM)");
    return;
  }
  const bool withSx = HaveSx();
  const std::string image = Image();
  char dir[] = "/tmp/zep_bench_xmodem_XXXXXX";
  if (!::mkdtemp(dir)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string imagePath = std::string(dir) + "/image.bin";
  std::ofstream(imagePath, std::ios::binary) << image;

  const double linkRate = kLineBaud / 10.0;
  double zepSeconds = 0, sxSeconds = 0;
  for (auto _ : state) {
    const double zep = UploadWithZep(sim, image);
    const double sx = withSx ? UploadWithSx(sim, imagePath) : 0;
    if (zep <= 0 || (withSx && sx <= 0)) {
      state.SkipWithError("an upload failed");
      break;
    }
    state.SetIterationTime(zep);
    zepSeconds += zep;
    sxSeconds += sx;
  }
  std::remove(imagePath.c_str());
  ::rmdir(dir);
  if (zepSeconds <= 0) return;
  const double runs = static_cast<double>(state.iterations());
  const double zepRate = static_cast<double>(image.size()) * runs / zepSeconds;
  state.counters["link_Bps"] = linkRate;
  state.counters["zep_Bps"] = zepRate;
  state.counters["zep_vs_link"] = zepRate / linkRate;  // goal >= 0.97
  if (withSx && sxSeconds > 0) {
    const double sxRate = static_cast<double>(image.size()) * runs / sxSeconds;
    state.counters["sx_Bps"] = sxRate;
    state.counters["zep_vs_sx"] = zepRate / sxRate;  // goal >= 0.99
  }
}

BENCHMARK(BM_XmodemUploadPacedLine)->UseManualTime()->Iterations(zep::bench::Iterations(2))->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
