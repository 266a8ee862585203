// zep report: the configuration printout of a .zep/.zel file or the read-out summary of the device,
// written as PDF. The report is laid out and drawn by zep-report-pdf (installed beside zep), which
// holds the fonts and the drawing, so that zep itself needs no graphics libraries.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "base/TextHelpers.h"
#include "CliCommand.h"
#include "CliStrings.h"
#include "DeviceRunner.h"
#include "ReadDatasets.h"
#include "ReportPdf.h"
#include "StandardChoice.h"
#include "app/OutputFile.h"
#include "app/Strings.h"
#include "config/ConfigDoc.h"
#include "config/ConfigFile.h"
#include "datalog/DatasetTree.h"
#include "exposure/ExposureSettings.h"
#include "link/DeviceInfo.h"
#include "report/ConfigReport.h"
#include "report/DatasetDetails.h"
#include "report/ReadoutReport.h"
#include "report/MeasurementReport.h"
#include "report/ReportScript.h"

extern char** environ;

namespace zep::cli {
namespace {

constexpr const char* kHelperName = "zep-report-pdf";
// A cover is a few lines of text.
constexpr std::size_t kMaxCoverFileBytes = 1 << 20;

struct ReportOptions {
  std::string config;
  bool readout = false;
  std::string pdf;
  bool overwrite = false;
  DatasetSource source;
  ReportBodyChoice body;
};

// The helper beside this program's own file; never looked up on PATH.
std::string HelperPath() {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return (self.parent_path() / kHelperName).string();
}

// The renderer gets this long, and a second more per this many bytes of report, before it is
// stopped: a large report takes longer, a hanging renderer must not hold zep for ever.
constexpr int kHelperBaseTimeoutS = 20;
constexpr std::size_t kHelperBytesPerSecond = 100 * 1024;
constexpr int kHelperPollMs = 20;

using Clock = std::chrono::steady_clock;

int RemainingMs(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, kHelperPollMs));
}

// Writes until done, the reader goes away or the deadline passes.
bool WriteAllBefore(int fd, const std::string& bytes, Clock::time_point deadline) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return false;
    if (Clock::now() >= deadline) return false;
    pollfd p{fd, POLLOUT, 0};
    ::poll(&p, 1, RemainingMs(deadline));
  }
  return true;
}

// Waits for the child until the deadline; stops it then. The reason of a failure goes to `why`.
bool WaitForHelper(pid_t pid, Clock::time_point deadline, int timeoutS, std::string& why) {
  int status = 0;
  for (;;) {
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) break;
    if (r < 0 && errno != EINTR) {
      why = std::strerror(errno);
      return false;
    }
    if (Clock::now() >= deadline) {
      ::kill(pid, SIGKILL);
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      why = Substitute(LoadString("report.HelperTimeout"), {std::to_string(timeoutS)});
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kHelperPollMs));
  }
  if (WIFSIGNALED(status)) {
    why = Substitute(LoadString("report.HelperSignal"), {std::to_string(WTERMSIG(status))});
    return false;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    why = Substitute(LoadString("report.HelperStatus"), {std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1)});
    return false;
  }
  return true;
}

// Runs the helper with the recorded report on its input and the open output file as its output.
// False, with the reason in `why`, when no complete PDF was written.
bool RenderPdf(const ReportScript& script, int outFd, std::string& why) {
  const std::string helper = HelperPath();
  if (helper.empty() || ::access(helper.c_str(), X_OK) != 0) {
    why = std::string("the PDF renderer ") + kHelperName + " is not installed beside zep";
    return false;
  }
  const std::string input = script.ToJson();
  const int timeoutS = kHelperBaseTimeoutS + static_cast<int>(input.size() / kHelperBytesPerSecond);
  const auto deadline = Clock::now() + std::chrono::seconds(timeoutS);
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    why = std::strerror(errno);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
  std::string arg0 = kHelperName, arg1 = "-";
  char* argv[] = {arg0.data(), arg1.data(), nullptr};
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, helper.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[0]);
  if (spawned != 0) {
    ::close(fds[1]);
    why = std::string(kHelperName) + ": " + std::strerror(spawned);
    return false;
  }
  // A helper that dies early must not kill zep with SIGPIPE, nor one that stops reading block it.
  struct sigaction ignore {}, old {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &old);
  ::fcntl(fds[1], F_SETFL, ::fcntl(fds[1], F_GETFL) | O_NONBLOCK);
  const bool written = WriteAllBefore(fds[1], input, deadline);
  ::close(fds[1]);
  sigaction(SIGPIPE, &old, nullptr);
  if (!WaitForHelper(pid, deadline, timeoutS, why)) return false;
  // A renderer that says it succeeded but left no PDF behind is no success either.
  char head[5] = {};
  if (!written || ::pread(outFd, head, sizeof head, 0) != static_cast<ssize_t>(sizeof head) ||
      std::memcmp(head, "%PDF-", sizeof head) != 0) {
    why = LoadString("report.HelperNoPdf");
    return false;
  }
  return true;
}

int ConfigReport(const ReportOptions& o, ReportScript& script) {
  const std::string ext = std::filesystem::path(o.config).extension().string();
  std::unique_ptr<CAbstractConfigDoc> doc;
  if (ext == ".zep" || ext == ".ZEP") doc = std::make_unique<CConfigDoc>();
  else doc = std::make_unique<CLibraryDoc>();
  try {
    LoadConfigFile(*doc, o.config);
  } catch (const FileFormatError& e) {
    std::cerr << EscapeControlChars(o.config) << ": " << LoadFailureMessage(e) << '\n';
    return kExitFailure;
  }
  script.title = ConfigReportTitle(*doc);
  WriteConfigReport(*doc, script);
  return kExitOk;
}

MeasurementReportOptions MeasurementOptions(const ReportBodyChoice& o) {
  MeasurementReportOptions m;
  m.cover = o.coverTexts;
  m.values = o.values == "all" ? ReportValues::All : o.values == "none" ? ReportValues::None : ReportValues::Page;
  m.exposure = o.exposure;
  return m;
}

// The cover file is read before the device is, so that a mistake in it costs no read-out.
// Only a regular file of at most kMaxCoverFileBytes, opened without blocking: a FIFO or a device
// given by mistake fails at once.
bool CheckCoverFile(const std::string& path, ReportCover& cover, const char* command) {
  std::string text;
  std::string error;
  try {
    text = ReadWholeFile(path, kMaxCoverFileBytes);
  } catch (const FileFormatError& e) {
    error = e.what();
  }
  if (error.empty() && ParseReportCover(text, cover, error)) return true;
  std::cerr << command << ": " << Substitute(LoadString("report.CoverFileFailed"), {path, error}) << '\n';
  return false;
}

int ReadoutReport(const ReportOptions& o, ReportScript& script) {
  CDatasetTree store;
  DeviceInfo device;
  const int status = ReadDatasets(o.source, store, device);
  if (status == kExitUsage) return status;
  if (!store.HasDatasets()) {
    // Nothing to report is no success: no file is written.
    if (status == kExitOk) std::cerr << "zep report: no datasets were read; no report written\n";
    return kExitFailure;
  }
  // What an interrupted read-out got is still reported; the exit status tells it was incomplete.
  WriteReadoutBody(store, ReadoutReportDevice::From(device), o.body, script);
  return status;
}

int WriteFailure(const std::string& path, const std::string& why) {
  std::cerr << Substitute(LoadString("report.PdfFailed"), {EscapeControlChars(path)}) << " (" << why << ")\n";
  return kExitFailure;
}

int RunReport(const ReportOptions& o) {
  return WriteReportPdf(o.pdf, o.overwrite, o.body.paper, [&o](ReportScript& script) {
    return o.readout ? ReadoutReport(o, script) : ConfigReport(o, script);
  });
}

}  // namespace

void WriteReadoutBody(const CDatasetTree& store, const ReadoutReportDevice& device, const ReportBodyChoice& choice,
                      ReportScript& script) {
  if (choice.measurement) {
    script.title = MeasurementReportTitle();
    WriteMeasurementReport(store, device, MeasurementOptions(choice), script);
    return;
  }
  script.title = ReadoutReportTitle();
  WriteReadoutReport(store, device, script);
  if (choice.details) WriteDatasetDetails(store, script);
}

int WriteReportPdf(const std::string& pdf, bool overwrite, const std::string& paper,
                   const std::function<int(ReportScript&)>& fill) {
  struct stat st {};
  if (!overwrite && ::lstat(pdf.c_str(), &st) == 0) {
    std::cerr << Substitute(LoadString(text::kFileExists), {EscapeControlChars(pdf)}) << std::endl;
    return kExitFailure;
  }
  if (const int problem = CheckOutputTarget(pdf); problem != 0) return WriteFailure(pdf, std::strerror(problem));
  ReportScript script;
  script.paper = paper;
  const int status = fill(script);
  if (script.CallCount() == 0) return status;
  AtomicOutput out;
  if (!out.Open(pdf)) return WriteFailure(pdf, std::strerror(errno));
  std::string why;
  if (!RenderPdf(script, out.Fd(), why)) return WriteFailure(pdf, why);
  if (!out.Commit()) return WriteFailure(pdf, std::strerror(errno));
  return status;
}

void AddReportBodyOptions(CLI::App& sub, ReportBodyChoice& o, CLI::Option* needs) {
  auto* details = sub.add_flag("--details", o.details, std::string(needs ? "with --readout: " : "") +
                                                            "a page per dataset with its settings and values");
  auto* measurement = sub.add_flag("--measurement", o.measurement,
                                   std::string(needs ? "with --readout: " : "") +
                                       "the measurement report (cover, summary, a section per dataset with plot and values)")
                          ->excludes(details);
  if (needs) {
    details->needs(needs);
    measurement->needs(needs);
  }
  sub.add_option("--cover", o.cover, "with --measurement: a JSON file with the cover's texts (company, project, "
                                     "site, address, operator, remarks); default: the last ones the window stored")
      ->needs(measurement)
      ->check(CLI::ExistingFile);
  sub.add_option("--values", o.values, "with --measurement: value tables all, page (thinned to one page) or none")
      ->needs(measurement)
      ->check(CLI::IsMember({"all", "page", "none"}))
      ->capture_default_str();
  sub.add_option("--paper", o.paper, "with --measurement: paper size a4 or letter")
      ->needs(measurement)
      ->check(CLI::IsMember({"a4", "letter"}))
      ->capture_default_str();
  sub.add_option("--standard", o.standard,
                 "with --measurement: evaluate exposure against this standard (short or long name); with only "
                 "--standards, against the one each dataset names")
      ->needs(measurement);
  sub.add_option("--standards", o.standards,
                 "with --measurement: a configuration (.zep) or library (.zel) file, or a kept configuration "
                 "(history:ID), whose standards and service tables come before the shipped ones")
      ->needs(measurement);
}

bool PrepareReportBody(ReportBodyChoice& o, const char* command) {
  if (!o.measurement) return true;
  o.coverTexts = LoadReportCover();
  if (!o.cover.empty() && !CheckCoverFile(o.cover, o.coverTexts, command)) return false;
  // A logo too large is left out, as the header's is; the report is still written.
  std::string warning;
  if (!BoundCoverLogo(o.coverTexts, warning)) std::cerr << command << ": " << warning << '\n';
  if (o.standard.empty() && o.standards.empty()) return true;
  o.exposure.enabled = true;
  o.exposure.standard = o.standard;
  o.exposure.options = ExposureOptionsFromSettings();
  return LoadOfferedStandards(o.standards, o.standard, o.exposure.offered, o.archive) == kExitOk;
}


ZEP_CLI_COMMAND(75, [](CLI::App& app, Context& context) {
  int& exitCode = context.exitCode;
  auto o = std::make_shared<ReportOptions>();
  CLI::App* sub = app.add_subcommand("report", "write the configuration printout or the read-out summary as PDF");
  auto* config = sub->add_option("--config", o->config, "a configuration (.zep) or library (.zel) file")
                     ->check(CLI::ExistingFile);
  auto* readout = sub->add_flag("--readout", o->readout, "read the datasets from the device, as zep readout does");
  config->excludes(readout);
  sub->add_option("--pdf", o->pdf, "the PDF file to write")->required();
  AddOverwriteFlag(*sub, o->overwrite);
  sub->add_option("--datasets", o->source.datasets, "with --readout: all, or numbers and ranges (1,3-5)")
      ->capture_default_str();
  AddReportBodyOptions(*sub, o->body, readout);
  sub->add_flag("--no-archive{false}", o->source.archive,
                "with --readout: do not keep the datasets read in the measurement archive");
  sub->add_option("--port", o->source.port, "serial port device path (default: the stored settings and search)");
  sub->add_option("--baud", o->source.baud, "baud rate")->check(CLI::IsMember({115200, 230400}));
  sub->callback([o, sub, &exitCode, &context] {
    o->source.archiveLocation = o->body.archive = context.archive;
    if (o->config.empty() && !o->readout) {
      std::cerr << "zep report: give --config FILE or --readout\n" << sub->help();
      exitCode = kExitUsage;
      return;
    }
    if (!PrepareReportBody(o->body, "zep report")) {
      exitCode = kExitFailure;
      return;
    }
    exitCode = RunReport(*o);
  });
});

}  // namespace zep::cli
