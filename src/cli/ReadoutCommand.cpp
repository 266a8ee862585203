// zep readout: loads datasets from the device as "Load From Device" does, lists them, and prints or
// exports the chosen ones (CSV or XLSX) with the export engine of the Read Out Data window.
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>

#include "OutputTarget.h"
#include "base/TextHelpers.h"
#include "CliCommand.h"
#include "CliStrings.h"
#include "DatasetChoice.h"
#include "DeviceRunner.h"
#include "ReadDatasets.h"
#include "app/AppStrings.h"
#include "app/Strings.h"
#include "archive/ArchiveRecorder.h"
#include "datalog/DatasetExport.h"
#include "datalog/DatasetReadout.h"
#include "datalog/DatasetTree.h"
#include "datalog/ExportFormat.h"
#include "datalog/StreamedExport.h"
#include "link/DeviceInfo.h"

namespace zep::cli {
namespace {

// Filled by the CLI11 options in Register; an empty string means the option was not given and the
// loaded export settings stay as they are. `archive` is copied from the context just before
// parsing.
struct ReadoutOptions {
  DeviceOptions device;
  std::string datasets = "all";
  std::string csv, xlsx;
  bool multipleFiles = false;
  std::string separator, decimal, dateFormat;
  bool overwrite = false;
  bool noArchive = false;
  std::string archive;  // where the archive lives
  std::string project, site, note;  // kept with the read-out
};

// Copies only the texts that were given, so an omitted option leaves that tag as ReadoutTags sets
// it by default.
ReadoutTags TagsOf(const ReadoutOptions& o) {
  ReadoutTags tags;
  if (!o.project.empty()) tags.project = o.project;
  if (!o.site.empty()) tags.site = o.site;
  if (!o.note.empty()) tags.note = o.note;
  return tags;
}

// One line per dataset and per read sub-dataset: what it is and how many values it holds.
void PrintSummaries(const CDatasetTree& store) {
  for (std::size_t d = 0; d < store.DeviceCount(); ++d) {
    const CDeviceNode* dev = store.DeviceAt(d);
    std::cout << '\n'
              << Substitute(LoadString(text::kSummaryDevice), {EscapeControlChars(dev->Device().SerialNumber())})
              << '\n';
    for (std::size_t i = 0; i < dev->DatasetCount(); ++i) {
      const CDatasetNode* node = dev->DatasetAt(i);
      const CDatasetHeader& h = *node->Header();
      // The singular text is chosen when the dataset has exactly one sub-dataset, the plural one
      // for any other count, including zero.
      const bool one = h.SubCount() == 1;
      // Names and comments come from the device and are printed through EscapeControlChars, as the
      // serial number above is.
      std::cout << Substitute(LoadString(one ? text::kSummaryDatasetOne : text::kSummaryDataset),
                              {EscapeControlChars(h.DisplayName()), std::to_string(h.copyNumber),
                               std::to_string(h.SubCount())})
                << (h.Comment().empty() ? "" : ": " + EscapeControlChars(h.Comment())) << '\n';
      for (std::size_t k = 0; k < node->DataCount(); ++k) {
        const CDatasetData& data = *node->DataAt(k);
        const std::size_t values = data.ValueCount();
        std::cout << Substitute(LoadString(values == 1 ? text::kSummaryDataOne : text::kSummaryData),
                                {std::to_string(k + 1), FormatDateTimeText(data.DateTimeOf()),
                                 EscapeControlChars(data.UnitKeyword()),
                                 std::to_string(values)})
                  << '\n';
      }
    }
  }
}

// Overrides the loaded export settings only where an option was given. Answers false when a CSV
// export would use the same character as column separator and decimal symbol. For example,
// --separator comma with --decimal comma gives "," for both and is refused. An XLSX export skips
// this check.
bool ApplyFormatOptions(const ReadoutOptions& o, ExportFormatParameters& p) {
  p.exportToExcel = !o.xlsx.empty();
  p.multipleFiles = o.multipleFiles;
  if (!o.separator.empty()) {
    p.useSystemSeparator = false;
    // CLI11 limits the option to comma, semicolon or tab, so any other value here is "tab".
    p.columnSeparator = o.separator == "comma" ? "," : o.separator == "semicolon" ? ";" : "\t";
  }
  if (!o.decimal.empty()) {
    p.useSystemDecimalPoint = false;
    // Only "comma" and "point" pass the option check, so anything but "comma" means a point.
    p.decimalPoint = o.decimal == "comma" ? "," : ".";
  }
  if (!o.dateFormat.empty() && o.dateFormat != "default") {
    p.useDefaultDateTime = false;
    p.dateFormat = o.dateFormat;
    // An explicit date format also fixes the time format to HH:MM:SS.
    p.timeFormat = "HH:MM:SS";
  } else if (o.dateFormat == "default") {
    p.useDefaultDateTime = true;
  }
  if (!p.exportToExcel && p.Separator() == p.DecimalSymbol()) {
    std::cerr << LoadString(text::kSeparatorIsDecimal) << std::endl;
    return false;
  }
  return true;
}

// Runs an export on the export worker with the bar and the questions of the command line.
int RunExportJob(std::function<bool(ExportHost&)> job, const std::string& path, DeviceRunner& runner) {
  CliPrompts& prompts = runner.prompts();
  // The chosen file itself is confirmed here, as the export's file page does.
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) {
    const int answer = prompts.AskReplaceFile(path);
    // Only yes or yes-to-all goes on. Any other answer fails before a worker is started, so the
    // existing file is left untouched.
    if (answer != id::kYes && answer != id::kYesToAll) return kExitFailure;
  }
  ExportWorker worker(runner.dispatcher(), prompts);
  Progress& progress = runner.progress();
  const std::string label = LoadString(text::kExporting);
  int total = 0, done = 0;
  int result = -1;
  // Once `result` is set, later notifications are ignored, so a kFailed arriving after kDone
  // cannot change the outcome.
  const bool started = worker.StartJob(std::move(job), [&](const ExportNotification& n) {
    if (result >= 0) return;
    switch (n.code) {
      case exportcode::kRange: total = n.value; break;
      // The percentage is the number of steps already done before this one. With a range of 4, the
      // steps show 0, 25, 50 and 75, and 100 is drawn only after success. A range of 0 shows 0 and
      // avoids a division by zero.
      case exportcode::kStep: progress.Update(total > 0 ? done++ * 100 / total : 0, label); break;
      case exportcode::kName: break;
      case exportcode::kDone: result = kExitOk; break;
      case exportcode::kFailed: result = kExitFailure; break;
    }
  });
  if (!started) {
    prompts.ShowMessage(LoadString(str::kInternalError), mb::kOk | mb::kIconStop);
    return kExitFailure;
  }
  // Pumps the dispatcher until kDone or kFailed has set `result`; the stop callback asks the
  // worker to stop.
  RunUntilDone(runner.dispatcher(), [&] { return result >= 0; }, [&worker] { worker.RequestStop(); });
  // Joining the worker before returning keeps the job from outliving what it captured by
  // reference, such as the caller's store.
  worker.Wait();
  if (result == kExitOk) progress.Update(100, label);
  progress.EndLine();
  return result;
}

// Applies the selection to the store before the job starts. The job captures the parameters and
// path by value and the store by reference.
int RunExportStep(CDatasetTree& store, const ExportFormatParameters& params, const std::string& path,
                  DeviceRunner& runner) {
  ExportSelectionContext context;
  context.NoteSelectionKind(true);
  context.ApplySelection(store);
  return RunExportJob([&store, params, path](ExportHost& host) { return RunExport(store, params, path, host); }, path,
                      runner);
}

// The read-out step a command stands for, in the user's words; empty for other commands.
std::string ReadoutStep(const std::string& command, int datasetCount) {
  const std::size_t blank = command.find(' ');
  if (blank == std::string::npos) return {};
  const std::string name = command.substr(0, blank);
  const char* step = name == "DL_DATA?" ? text::kReadoutData
                     : name == "DL_INFO?" || name == "DL_DS_INFO?" || name == "DL_COMMENT?" ? text::kReadoutList
                                                                                             : nullptr;
  if (!step) return {};
  std::string number = command.substr(blank + 1);
  number = number.substr(0, number.find(','));
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return {};
  return Substitute(LoadString(step), {number, datasetCount > 0 ? std::to_string(datasetCount) : std::string("?")});
}

// Reads the chosen datasets into the store as Load From Device does. Answers kExitOk with `ok` telling
// whether the read-out was complete, or the exit status of a failure.
int ReadStore(DeviceRunner& runner, const std::string& datasets, CDatasetTree& store, bool& ok, bool archive,
              const std::string& archiveLocation, const ReadoutTags& tags = {}) {
  // A malformed choice is refused before the port is opened; the numbers are checked once the
  // device's datasets are listed.
  if (std::string error; !CheckDatasetChoiceSyntax(datasets, error)) {
    std::cerr << error << std::endl;
    return kExitUsage;
  }
  CliPrompts& prompts = runner.prompts();
  // The prompts keep the choice so it can be checked against the device's datasets once they are
  // listed.
  prompts.setDatasetChoice(datasets);
  std::shared_ptr<CDatasetReadout> readout;
  std::shared_ptr<ArchiveRecorder> recorder;
  Session& session = runner.session();
  // The callback runs when the session creates the readout. It attaches the archive recorder,
  // describes the read-out with the tags and keeps both, so they can be checked after Run.
  CDatasetReadout::RegisterOnSession(session, store, prompts, prompts, {},
                                     [&readout, &recorder, &session, archive, &archiveLocation, &tags](
                                         std::shared_ptr<CDatasetReadout> r) {
                                       recorder = AttachReadoutArchive(*r, session.deviceInfo(), archiveLocation, archive,
                                                            [](const std::string& m) { std::cerr << m << std::endl; });
                                       if (recorder) recorder->Describe(tags);
                                       readout = std::move(r);
                                     });
  // A bar with "dataset 3 of 11" on a terminal rather than the commands; plain lines keep them.
  runner.progress().SetStatusWords([&readout](const std::string& command) {
    return ReadoutStep(command, readout ? readout->DatasetCount() : 0);
  });
  const bool ran = runner.Run(action::kReadout);
  // The status-word lambda captures the local `readout` by reference, so it must be cleared before
  // this function returns.
  runner.progress().SetStatusWords({});
  // Where the datasets went; a recorder that failed has said why at the end of the read-out.
  if (recorder && recorder->Kept() > 0 && recorder->Message().empty()) {
    runner.progress().EndLine();
    std::cerr << Substitute(LoadString(text::ForCount(recorder->Kept(), text::kReadoutKept, text::kReadoutKeptOne)),
                            {std::to_string(recorder->Kept()), std::to_string(recorder->ReadoutId())})
              << std::endl;
  }
  // A dataset choice the device refused is a usage error, whatever was read.
  if (prompts.selectionRefused()) return kExitUsage;
  if (!readout) return kExitFailure;  // no connection; the session said why
  // Complete, or a device without datasets (an information message). What a stopped read-out got is
  // still printed or exported, and the exit status says it was incomplete.
  ok = ran && (readout->Completed() || readout->DatasetCount() == 0);
  return kExitOk;
}

// Format options and the output name are checked before the device is touched, so a bad option
// costs no read-out. The store is then filled and either summarised or exported.
int RunReadout(const ReadoutOptions& options) {
  ExportFormatParameters params = LoadExportFormat();
  const bool exporting = !options.csv.empty() || !options.xlsx.empty();
  if (exporting && !ApplyFormatOptions(options, params)) return kExitUsage;
  // --csv and --xlsx exclude each other, so at most one of them is non-empty.
  const std::string path = !options.csv.empty() ? options.csv : options.xlsx;
  // A name that cannot be written fails now, not after the whole read-out.
  if (exporting && !CheckOutputBeforeWork(path)) return kExitFailure;

  DeviceRunner runner(options.device, CliPrompts::Answers{false, options.overwrite});
  CDatasetTree store;
  bool ok = false;
  if (const int r = ReadStore(runner, options.datasets, store, ok, !options.noArchive, options.archive, TagsOf(options)); r != kExitOk) return r;
  // Without an export the datasets are listed. The exit status still reports an incomplete
  // read-out.
  if (!exporting) {
    PrintSummaries(store);
    return ok ? kExitOk : kExitFailure;
  }
  // An empty store writes no file. The exit status then depends only on whether the read-out was
  // complete.
  if (store.HasDatasets()) {
    const int r = RunExportStep(store, params, path, runner);
    if (r != kExitOk) return r;
  }
  return ok ? kExitOk : kExitFailure;
}

void Register(CLI::App& app, Context& context) {
  int& exitCode = context.exitCode;
  // The options live in a shared_ptr because the preparse and run callbacks use them after
  // Register has returned.
  auto options = std::make_shared<ReadoutOptions>();
  CLI::App* sub = app.add_subcommand("readout", "load datasets from the device; list, print or export them");
  // Copies the archive location from the context before this subcommand's options are parsed, so
  // an explicit --archive-style value set on the context is picked up. `context` must outlive the
  // app.
  sub->preparse_callback([options, &context](std::size_t) { options->archive = context.archive; });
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
  AddOverwriteFlag(*sub, options->overwrite);
  sub->add_flag("--no-archive", options->noArchive, "do not keep the datasets read in the measurement archive");
  sub->add_option("--project", options->project, "the project the read-out is kept with in the archive");
  sub->add_option("--site", options->site, "the site the read-out is kept with in the archive");
  sub->add_option("--note", options->note, "a note kept with the read-out in the archive");
  AddDeviceOptions(*sub, options->device);
  // The result of the command is reported through the context's exit code, not returned.
  sub->callback([options, &exitCode] { exitCode = RunReadout(*options); });
}

}  // namespace

// Lets other commands read datasets the way readout does, without printing or exporting. The
// device information is copied out even when reading fails, and an incomplete read-out gives
// kExitFailure.
int ReadDatasets(const DatasetSource& source, CDatasetTree& store, DeviceInfo& device) {
  DeviceRunner runner(DeviceOptions{source.port, source.baud});
  bool ok = false;
  const int status = ReadStore(runner, source.datasets, store, ok, source.archive, source.archiveLocation);
  device = runner.session().deviceInfo();
  if (status != kExitOk) return status;
  return ok ? kExitOk : kExitFailure;
}

// Registers the same export options as the readout command, for commands that export a store they
// got elsewhere.
void AddExportOptions(CLI::App& sub, ExportChoice& o) {
  auto* csv = sub.add_option("--csv", o.csv, "export to a CSV file");
  auto* xlsx = sub.add_option("--xlsx", o.xlsx, "export to an Excel workbook (.xlsx)");
  csv->excludes(xlsx);
  sub.add_flag("--multiple-files", o.multipleFiles, "one file per dataset (FILE, FILE1, FILE2 ...)");
  sub.add_option("--separator", o.separator, "CSV column separator (default: from the settings)")
      ->check(CLI::IsMember({"comma", "semicolon", "tab"}));
  sub.add_option("--decimal", o.decimal, "decimal symbol (default: from the settings)")
      ->check(CLI::IsMember({"comma", "point"}));
  sub.add_option("--date-format", o.dateFormat, "date format")
      ->check(CLI::IsMember({"default", "MM/DD/YYYY", "MM/DD/YY", "DD.MM.YYYY", "DD.MM.YY", "YYYY-MM-DD", "YY-MM-DD"}));
  AddOverwriteFlag(sub, o.overwrite);
}

namespace {

// The options of a read-out's export from an export choice.
ReadoutOptions ExportOptions(const ExportChoice& choice) {
  ReadoutOptions o;
  o.csv = choice.csv;
  o.xlsx = choice.xlsx;
  o.multipleFiles = choice.multipleFiles;
  o.separator = choice.separator;
  o.decimal = choice.decimal;
  o.dateFormat = choice.dateFormat;
  o.overwrite = choice.overwrite;
  return o;
}

}  // namespace

// Unlike RunReadout, this does not check the output name before working; RunExportJob still asks
// before replacing an existing file.
int ExportStore(CDatasetTree& store, const ExportChoice& choice) {
  const ReadoutOptions o = ExportOptions(choice);
  ExportFormatParameters params = LoadExportFormat();
  if (!ApplyFormatOptions(o, params)) return kExitUsage;
  DeviceRunner runner(o.device, CliPrompts::Answers{false, o.overwrite});
  return RunExportStep(store, params, !o.csv.empty() ? o.csv : o.xlsx, runner);
}

// Streams the datasets with the given ids into the chosen file. `outcome` is written inside the
// job and read only after RunExportJob has waited for the worker.
int ExportFetched(const std::vector<std::int64_t>& ids, const DatasetFetch& fetch, const ExportChoice& choice) {
  const ReadoutOptions o = ExportOptions(choice);
  ExportFormatParameters params = LoadExportFormat();
  if (!ApplyFormatOptions(o, params)) return kExitUsage;
  DeviceRunner runner(o.device, CliPrompts::Answers{false, o.overwrite});
  const std::string path = !o.csv.empty() ? o.csv : o.xlsx;
  StreamedExportResult outcome;
  const int status = RunExportJob(
      [&](ExportHost& host) {
        outcome = RunStreamedExport(ids, fetch, params, path, host);
        if (outcome.outcome == StreamedExportOutcome::Written) return true;
        // Any outcome but Written reports kFailed itself, so the wait in RunExportJob ends with a
        // failure.
        host.Notify({exportcode::kFailed, 0, {}});
        return false;
      },
      path, runner);
  switch (outcome.outcome) {
    case StreamedExportOutcome::Written:
    // Written and Stopped keep the job's own status. Every other outcome prints its reason and
    // returns kExitFailure.
    case StreamedExportOutcome::Stopped: return status;
    case StreamedExportOutcome::NoDatasets: std::cerr << LoadString(text::kArchiveNoDatasets) << std::endl; break;
    case StreamedExportOutcome::Unparsable:
      // The singular or plural text is chosen from the number of unparsable datasets, which is
      // also substituted into it.
      std::cerr << Substitute(LoadString(text::ForCount(outcome.unparsable, text::kArchiveUnparsable,
                                                        text::kArchiveUnparsableOne)),
                              {std::to_string(outcome.unparsable)})
                << std::endl;
      break;
    case StreamedExportOutcome::ReadFailed: std::cerr << outcome.readError.message << std::endl; break;
  }
  return kExitFailure;
}

ZEP_CLI_COMMAND(50, Register);

}  // namespace zep::cli
