// zep readout: loads datasets from the device as "Load From Device" does, lists them, and prints or
// exports the chosen ones (CSV or XLSX) with the export engine of the Read Out Data window.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "ReadDatasets.h"
#include "app/Dispatcher.h"
#include "app/Prompts.h"
#include "app/Strings.h"
#include "datalog/DatasetExport.h"
#include "datalog/DatasetReadout.h"
#include "datalog/DatasetStore.h"
#include "datalog/ExportFormat.h"
#include "link/PosixSerialPort.h"
#include "link/Session.h"

namespace zep::cli {
namespace {

constexpr auto kLoopSlice = std::chrono::milliseconds(100);

std::atomic<bool> gInterrupted{false};
extern "C" void OnReadoutInterrupt(int) { gInterrupted = true; }

struct ReadoutOptions {
  std::string datasets = "all";
  std::string csv, xlsx;
  bool multipleFiles = false;
  std::string separator, decimal, dateFormat;
  bool yesToAll = false;
  std::string port;
  int baud = 0;
};

// "all" or a comma list of numbers and ranges ("1,3-5"); 1-based, each within 1..count.
bool ParseDatasetList(const std::string& spec, int count, std::vector<std::size_t>& rows, std::string& error) {
  rows.clear();
  if (spec == "all") {
    for (int i = 0; i < count; ++i) rows.push_back(static_cast<std::size_t>(i));
    return true;
  }
  std::size_t start = 0;
  while (start <= spec.size()) {
    std::size_t end = spec.find(',', start);
    if (end == std::string::npos) end = spec.size();
    std::string item = spec.substr(start, end - start);
    std::size_t dash = item.find('-');
    int first = 0, last = 0;
    try {
      std::size_t used = 0;
      first = std::stoi(item.substr(0, dash), &used);
      if (used != (dash == std::string::npos ? item.size() : dash)) throw std::invalid_argument(item);
      last = first;
      if (dash != std::string::npos) {
        last = std::stoi(item.substr(dash + 1), &used);
        if (used != item.size() - dash - 1) throw std::invalid_argument(item);
      }
    } catch (const std::exception&) {
      error = "not a dataset number or range: \"" + item + "\"";
      return false;
    }
    if (first < 1 || last > count || first > last) {
      error = "no dataset " + item + " on the device (it holds " + std::to_string(count) + ")";
      return false;
    }
    for (int i = first; i <= last; ++i) rows.push_back(static_cast<std::size_t>(i - 1));
    start = end + 1;
  }
  return true;
}

// Progress of the read-out and the export on stderr: one rewritten line on a terminal, else nothing
// but the messages.
class StderrProgress : public SessionObserver {
 public:
  StderrProgress() : terminal_(::isatty(STDERR_FILENO) != 0) {}
  void ShowStatusMessage(const std::string& text) override { status_ = text; Render(); }
  void SetProgress(int percent) override { percent_ = percent; Render(); }
  void Export(int done, int total, const std::string& name) {
    status_ = name;
    percent_ = total > 0 ? done * 100 / total : 0;
    Render();
  }
  void EndLine() {
    if (open_) std::cerr << '\n';
    open_ = false;
  }

 private:
  void Render() {
    if (!terminal_) return;
    std::string bar(20, ' ');
    for (int i = 0; i < percent_ / 5 && i < 20; ++i) bar[static_cast<std::size_t>(i)] = '#';
    std::string line = "[" + bar + "] " + std::to_string(percent_) + "% " + status_;
    if (line.size() < width_) line += std::string(width_ - line.size(), ' ');
    width_ = line.size();
    std::cerr << '\r' << line << std::flush;
    open_ = true;
  }
  bool terminal_;
  bool open_ = false;
  std::size_t width_ = 0;
  std::string status_;
  int percent_ = 0;
};

class CliReadoutPrompts : public Prompts, public DatasetSelectionPrompt {
 public:
  CliReadoutPrompts(const ReadoutOptions& options, StderrProgress& progress) : options_(options), progress_(progress) {}

  int ShowMessage(const std::string& text, unsigned type) override {
    progress_.EndLine();
    std::cerr << text << '\n';
    if ((type & mb::kIconMask) == mb::kIconStop || (type & mb::kIconMask) == mb::kIconExclamation) failed = true;
    unsigned buttons = type & mb::kButtonMask;
    if (buttons == mb::kYesNo || buttons == mb::kYesNoCancel) return id::kNo;
    return id::kOk;
  }
  void ReplaceAll() { replaceAll_ = true; }
  int AskReplaceFile(const std::string& path) override {
    if (options_.yesToAll || replaceAll_) return id::kYesToAll;
    progress_.EndLine();
    if (::isatty(STDIN_FILENO)) {
      std::cerr << "The file \"" << path << "\" already exists. Replace it? [y]es, [a]ll, [n]o, [c]ancel: "
                << std::flush;
      std::string answer;
      std::getline(std::cin, answer);
      if (answer == "y" || answer == "yes") return id::kYes;
      if (answer == "a" || answer == "all") return id::kYesToAll;
      if (answer == "n" || answer == "no") return id::kNo;
      return id::kCancel;
    }
    std::cerr << "The file \"" << path << "\" already exists (use --yes-to-all to replace it).\n";
    failed = true;
    return id::kCancel;
  }
  bool SelectDatasets(DatasetSelectionModel& model) override {
    progress_.EndLine();
    PrintList(model);
    std::vector<std::size_t> rows;
    std::string error;
    if (!ParseDatasetList(options_.datasets, static_cast<int>(model.RowCount()), rows, error)) {
      std::cerr << "zep readout: " << error << '\n';
      usageError = true;
      return false;
    }
    model.AllSelected(rows);
    return model.CanConfirm();
  }

  bool failed = false;
  bool usageError = false;

 private:
  static void PrintList(const DatasetSelectionModel& model) {
    for (int c = 0; c < DatasetSelectionModel::kColumnCount; ++c)
      std::cout << (c ? "\t" : "") << DatasetSelectionModel::ColumnTitle(c);
    std::cout << '\n';
    for (std::size_t r = 0; r < model.RowCount(); ++r) {
      for (int c = 0; c < DatasetSelectionModel::kColumnCount; ++c) std::cout << (c ? "\t" : "") << model.Text(r, c);
      std::cout << '\n';
    }
    std::cout << std::flush;
  }
  const ReadoutOptions& options_;
  StderrProgress& progress_;
  bool replaceAll_ = false;
};

// One line per read sub-dataset: what it is and how many values it holds.
void PrintSummaries(const CDatasetTree& store) {
  for (std::size_t d = 0; d < store.DeviceCount(); ++d) {
    const CDeviceNode* dev = store.DeviceAt(d);
    std::cout << "\nDevice " << dev->Device().SerialNumber() << '\n';
    for (std::size_t i = 0; i < dev->DatasetCount(); ++i) {
      const CDatasetNode* node = dev->DatasetAt(i);
      const CDatasetHeader& h = *node->Header();
      std::cout << h.DisplayName() << " (copy " << h.copyNumber << ", " << h.SubCount() << " sub-dataset"
                << (h.SubCount() == 1 ? "" : "s") << ")" << (h.Comment().empty() ? "" : ": " + h.Comment()) << '\n';
      for (std::size_t k = 0; k < node->DataCount(); ++k) {
        const CDatasetData& data = *node->DataAt(k);
        std::size_t values = 0;
        switch (data.GetType()) {
          case dstype::kSpec: values = static_cast<const CSpecData&>(data).values.size(); break;
          case dstype::kTab: values = static_cast<const CTabData&>(data).rows.size(); break;
          case dstype::kList: values = static_cast<const CListData&>(data).entries.size(); break;
          case dstype::kVal: values = 1 + static_cast<const CValData&>(data).history.size(); break;
          case dstype::kUtab: values = static_cast<const CUtabData&>(data).rows.size(); break;
        }
        std::cout << "  " << (k + 1) << ": " << FormatDateTimeText(data.DateTimeOf()) << ", unit "
                  << data.UnitKeyword() << ", " << values << " value" << (values == 1 ? "" : "s") << '\n';
      }
    }
  }
}

bool ApplyFormatOptions(const ReadoutOptions& o, ExportFormatParameters& p) {
  p.exportToExcel = !o.xlsx.empty();
  p.multipleFiles = o.multipleFiles;
  if (!o.separator.empty()) {
    p.useSystemSeparator = false;
    p.columnSeparator = o.separator == "comma" ? "," : o.separator == "semicolon" ? ";" : "\t";
  }
  if (!o.decimal.empty()) {
    p.useSystemDecimalPoint = false;
    p.decimalPoint = o.decimal == "comma" ? "," : ".";
  }
  if (!o.dateFormat.empty() && o.dateFormat != "default") {
    p.useDefaultDateTime = false;
    p.dateFormat = o.dateFormat;
    p.timeFormat = "HH:MM:SS";
  } else if (o.dateFormat == "default") {
    p.useDefaultDateTime = true;
  }
  if (!p.exportToExcel && p.Separator() == p.DecimalSymbol()) {
    std::cerr << "zep readout: the column separator and the decimal symbol must differ\n";
    return false;
  }
  return true;
}

int RunExportStep(CDatasetTree& store, const ExportFormatParameters& params, const std::string& path,
                  CliReadoutPrompts& prompts, StderrProgress& progress) {
  // The chosen file itself is confirmed here, as the export's file page does.
  if (::access(path.c_str(), F_OK) == 0) {
    int answer = prompts.AskReplaceFile(path);
    if (answer == id::kYesToAll) prompts.ReplaceAll();
    else if (answer != id::kYes) return kExitFailure;
  }
  ExportSelectionContext context;
  context.NoteSelectionKind(true);
  context.ApplySelection(store);
  QueueDispatcher dispatcher;
  ExportWorker worker(dispatcher, prompts);
  int total = 0, done = 0;
  int result = -1;
  if (!worker.Start(store, params, path, [&](const ExportNotification& n) {
        if (result >= 0) return;
        switch (n.code) {
          case exportcode::kRange: total = n.value; break;
          case exportcode::kStep: progress.Export(done++, total, LoadString("cliExporting")); break;
          case exportcode::kName: break;
          case exportcode::kDone: result = kExitOk; break;
          case exportcode::kFailed: result = kExitFailure; break;
        }
      })) {
    prompts.ShowMessage(LoadString(6), mb::kOk | mb::kIconStop);
    return kExitFailure;
  }
  while (result < 0) {
    dispatcher.RunUntil([&] { return result >= 0; }, kLoopSlice);
    if (gInterrupted) worker.RequestStop();
  }
  worker.Wait();
  if (result == kExitOk) progress.Export(total, total, LoadString("cliExporting"));
  progress.EndLine();
  return result;
}

// Reads the chosen datasets into the store as Load From Device does. Answers kExitOk with `ok` telling
// whether the read-out was complete, or the exit status of a failure; `device` gets the device's
// identity when given.
int ReadStore(const ReadoutOptions& options, StderrProgress& progress, CliReadoutPrompts& prompts, CDatasetTree& store,
              bool& ok, DeviceInfo* device) {
  gInterrupted = false;
  struct sigaction action {}, oldInt {}, oldTerm {};
  action.sa_handler = OnReadoutInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &oldInt);
  sigaction(SIGTERM, &action, &oldTerm);
  struct Restore {
    struct sigaction i, t;
    ~Restore() {
      sigaction(SIGINT, &i, nullptr);
      sigaction(SIGTERM, &t, nullptr);
    }
  } restore{oldInt, oldTerm};

  PosixSerialPort port;
  QueueDispatcher dispatcher;
  std::shared_ptr<CDatasetReadout> readout;
  bool finished = false;
  {
    Session session(port, dispatcher, prompts);
    session.AddObserver(&progress);
    session.hooks().adjustParameters = [&options](CommParameters& p) {
      if (!options.port.empty()) {
        p.automaticSearch = false;
        p.alwaysShowDialog = false;
        p.portName = options.port;
      }
      if (options.baud == 230400) p.highBaudRate = true;
      if (options.baud == 115200) p.highBaudRate = false;
    };
    session.hooks().saveParameters = [](const CommParameters&) {};  // the command line changes nothing stored
    if (!session.Start()) {
      prompts.ShowMessage(LoadString(6), mb::kOk | mb::kIconStop);
      return kExitFailure;
    }
    if (!CDatasetReadout::RequestOnSession(session, store, prompts, prompts, {},
                                           [&readout](std::shared_ptr<CDatasetReadout> r) { readout = r; })) {
      session.Stop();
      if (!prompts.failed) std::cerr << "zep readout: no connection to the device\n";
      return kExitFailure;
    }
    // Until the read-out has run and the session is back to disconnected.
    bool stopping = false;
    while (!finished) {
      dispatcher.RunUntil([&] { return session.state() == ConnectionState::Disconnected; }, kLoopSlice);
      if (session.state() == ConnectionState::Disconnected) finished = true;
      if (gInterrupted && !stopping) {
        stopping = true;
        session.StopTransmission();
      }
    }
    if (device) *device = session.deviceInfo();
    session.Stop();
  }
  progress.EndLine();
  if (prompts.usageError) return kExitUsage;
  if (!readout) return kExitFailure;  // no connection; the session said why
  // Complete, or a device without datasets (message 187). What a stopped read-out got is still
  // printed or exported, and the exit status says it was incomplete.
  ok = readout->Completed() || (readout->DatasetCount() == 0 && !prompts.failed && !gInterrupted);
  return kExitOk;
}

int RunReadout(const ReadoutOptions& options) {
  ExportFormatParameters params = LoadExportFormat();
  const bool exporting = !options.csv.empty() || !options.xlsx.empty();
  if (exporting && !ApplyFormatOptions(options, params)) return kExitUsage;
  const std::string path = !options.csv.empty() ? options.csv : options.xlsx;

  StderrProgress progress;
  CliReadoutPrompts prompts(options, progress);
  CDatasetTree store;
  bool ok = false;
  if (int r = ReadStore(options, progress, prompts, store, ok, nullptr); r != kExitOk) return r;
  if (!exporting) {
    PrintSummaries(store);
    return ok ? kExitOk : kExitFailure;
  }
  if (store.HasDatasets()) {
    int r = RunExportStep(store, params, path, prompts, progress);
    if (r != kExitOk) return r;
  }
  return ok ? kExitOk : kExitFailure;
}

}  // namespace

int ReadDatasets(const DatasetSource& source, CDatasetTree& store, DeviceInfo& device) {
  ReadoutOptions options;
  options.datasets = source.datasets;
  options.port = source.port;
  options.baud = source.baud;
  StderrProgress progress;
  CliReadoutPrompts prompts(options, progress);
  bool ok = false;
  if (int r = ReadStore(options, progress, prompts, store, ok, &device); r != kExitOk) return r;
  return ok ? kExitOk : kExitFailure;
}

ZEP_CLI_COMMAND(50, [](CLI::App& app, int& exitCode) {
  auto options = std::make_shared<ReadoutOptions>();
  CLI::App* sub = app.add_subcommand("readout", "load datasets from the device; list, print or export them");
  sub->add_option("--datasets", options->datasets, "datasets to read: all, or numbers and ranges (1,3-5)")
      ->capture_default_str();
  auto* csv = sub->add_option("--csv", options->csv, "export to a CSV file");
  auto* xlsx = sub->add_option("--xlsx", options->xlsx, "export to an Excel workbook (.xlsx)");
  csv->excludes(xlsx);
  sub->add_flag("--multiple-files", options->multipleFiles, "one file per dataset (FILE, FILE1, FILE2 ...)");
  sub->add_option("--separator", options->separator, "CSV column separator (default: from the settings)")
      ->check(CLI::IsMember({"comma", "semicolon", "tab"}));
  sub->add_option("--decimal", options->decimal, "decimal symbol (default: from the settings)")
      ->check(CLI::IsMember({"comma", "point"}));
  sub->add_option("--date-format", options->dateFormat, "date format")
      ->check(CLI::IsMember({"default", "MM/DD/YYYY", "MM/DD/YY", "DD.MM.YYYY", "DD.MM.YY", "YYYY-MM-DD", "YY-MM-DD"}));
  sub->add_flag("--yes-to-all", options->yesToAll, "replace existing export files without asking");
  sub->add_option("--port", options->port, "serial port device path (default: the stored settings and search)");
  sub->add_option("--baud", options->baud, "baud rate")->check(CLI::IsMember({115200, 230400}));
  sub->callback([options, &exitCode] { exitCode = RunReadout(*options); });
});

}  // namespace zep::cli
