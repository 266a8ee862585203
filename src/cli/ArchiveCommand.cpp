// zep archive: the measurement archive that keeps every read-out. Lists, exports, saves, imports,
// deletes and checks archived datasets; the datasets are built from the kept records exactly as a
// read-out builds them, so an export equals the read-out's own.
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <iomanip>
#include <iostream>
#include <memory>
#include <string>

#include "CliCommand.h"
#include "CliStrings.h"
#include "DatasetChoice.h"
#include "DeviceRunner.h"
#include "JsonOutput.h"
#include "ReadDatasets.h"
#include "ReportPdf.h"
#include "app/Strings.h"
#include "archive/ArchiveStrings.h"
#include "archive/MeasurementArchive.h"
#include "base/OleDate.h"
#include "base/TextHelpers.h"
#include "datalog/DatasetHeader.h"
#include "datalog/DatasetType.h"
#include "datalog/UserDates.h"
#include "datalog/DatasetTree.h"
#include "report/ReportScript.h"

namespace zep::cli {
namespace {

// One ArchiveOptions is shared by every archive subcommand that Register adds, and each option
// writes into it. Only one subcommand runs per invocation, so a callback reads just the fields its
// own options fill, plus `archive`, which the preparse callback sets.
struct ArchiveOptions {
  std::string archive;  // where it lives
  // list
  std::string device, type, since, until, comment, readout;
  // Set by list's --json.
  bool json = false;
  // export, save, delete
  std::string ids, file;
  // Export needs at least one of its csv and xlsx paths, and the export callback refuses the run
  // when both are empty.
  ExportChoice exportChoice;
  // Skips the question RunDelete otherwise asks on stderr.
  bool yes = false;
  // Shared by save's --overwrite and report's overwrite flag.
  bool overwrite = false;
  // report
  std::string pdf;
  // Its `archive` field is copied from `archive` in the report callback before PrepareReportBody
  // sees it.
  ReportBodyChoice report;
};

// Opens the archive; prints why not and answers false when it cannot be used as asked.
bool OpenArchive(MeasurementArchive& archive, const ArchiveOptions& o, bool write) {
  // Write access is asked for only when the caller means to change the archive.
  const bool opened = archive.Open(o.archive, write ? MeasurementArchive::Access::Write : MeasurementArchive::Access::Read);
  // A failed open always prints the archive's message. A write open prints it even on success, so
  // a notice given while opening for writing still reaches the user. A read open that succeeds
  // stays quiet.
  if (!archive.Message().empty() && (!opened || write)) std::cerr << archive.Message() << std::endl;
  // An archive that opened but is not writable fails a write request; the reason was already
  // printed on the line above.
  return opened && (!write || archive.Writable());
}

// Formats an OLE day count as ISO 8601 date and time without a zone for the JSON list, or answers
// empty text when OleDate cannot split it into parts.
std::string IsoText(double days) {
  const auto parts = OleDate(days).Parts();
  if (!parts) return {};
  // Nineteen characters plus the terminator fit easily; snprintf truncates anything longer rather
  // than overrunning.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", parts->year, parts->month, parts->day, parts->hour,
                parts->minute, parts->second);
  return buf;
}

// The ids of --ids or --readout (see ChooseArchiveIds).
int ChosenIds(MeasurementArchive& archive, const ArchiveOptions& o, std::vector<std::int64_t>& ids) {
  // Answers an exit status, which is kExitOk when `ids` has been filled.
  return ChooseArchiveIds(archive, o.readout, o.ids, ids);
}

// No output of a command may be the archive it reads (also through a link).
bool RefuseArchiveOutput(const MeasurementArchive& archive, const std::string& path) {
  // True means go on. An empty path, meaning an option not given, always passes.
  if (path.empty() || !archive.IsOwnFile(path)) return true;
  std::cerr << Substitute(LoadString(zep::text::kArchiveOutputIsArchive), {path}) << std::endl;
  return false;
}

// Builds an ArchiveFilter from the list options, checks the read-out if one is named, then prints
// the matching rows as JSON or as a tab-separated table.
int RunList(const ArchiveOptions& o) {
  ArchiveFilter filter;
  // Splits the comment on single spaces and skips the empty pieces that doubled spaces leave. For
  // "a  b": i=0 gives "a"; i=2 finds a space at 2 and skips; i=3 gives "b"; then i=5 ends the
  // loop.
  for (std::size_t i = 0; i < o.comment.size();) {
    const std::size_t j = std::min(o.comment.find(' ', i), o.comment.size());
    if (j > i) filter.words.push_back(o.comment.substr(i, j - i));
    i = j + 1;
  }
  filter.serialNumber = o.device;
  // CLI::IsMember already limited --type to known keywords, so ParseArchiveFilter gets a valid
  // one.
  if (!o.type.empty()) filter.typeMask = ParseArchiveFilter(o.type).typeMask;
  // A day as the list writes it (the user's date format) or YYYY-MM-DD.
  const UserDateFormat dates = LoadUserDateFormat();
  // Both bounds are handled in one loop; `until` says which bound the text is.
  for (const auto& [text, until] : {std::pair{o.since, false}, std::pair{o.until, true}}) {
    if (text.empty()) continue;
    const auto day = dates.ParseDay(text);
    if (!day) {
      std::cerr << Substitute(LoadString(text::kArchiveBadDate), {dates.TypedForm(), text}) << std::endl;
      return kExitUsage;
    }
    (until ? filter.until : filter.since) = until ? *day + 1 : *day;
  }
  // A numeric read-out is checked before the archive opens, so a bad id is a usage error. "last"
  // needs the archive and is resolved below. A list or range that names more than one id is
  // refused.
  if (!o.readout.empty() && o.readout != "last") {
    bool all = false;
    std::vector<std::int64_t> one;
    if (!ParseArchiveIds(o.readout, one, all) || one.size() != 1) {
      std::cerr << Substitute(LoadString(text::kArchiveBadIds), {o.readout}) << std::endl;
      return kExitUsage;
    }
    filter.readoutId = one.front();
  }
  MeasurementArchive archive;
  if (!OpenArchive(archive, o, false)) return kExitFailure;
  // A read-out is chosen as export chooses it: "last", and one that is not there is said so.
  if (!o.readout.empty()) {
    // LastReadout answering zero or less is treated as no read-out at all.
    if (o.readout == "last") filter.readoutId = archive.LastReadout();
    // A read-out that holds no datasets is reported the same as one that does not exist.
    if (filter.readoutId <= 0 || archive.ReadoutDatasets(filter.readoutId).empty()) {
      std::cerr << Substitute(LoadString(text::kArchiveNoReadout), {o.readout}) << std::endl;
      return kExitFailure;
    }
  }
  const auto listed = archive.List(filter);
  if (!listed) {
    std::cerr << listed.error().message << std::endl;
    return kExitFailure;
  }
  const auto& rows = *listed;
  // Text fields go through MeterText and the date through IsoText, which gives an empty string for
  // a date it cannot convert.
  if (o.json) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& r : rows)
      out.push_back({{"id", r.id},
                     {"device", MeterText(r.serialNumber)},
                     {"dateTime", IsoText(r.dateTime)},
                     {"type", DatasetTypeName(r.type)},
                     {"storeMode", MeterText(r.storeMode)},
                     {"subDatasets", r.subCount},
                     {"values", r.valueCount},
                     {"comment", MeterText(r.comment)},
                     {"readout", r.readoutId}});
    std::cout << JsonText(out) << std::endl;
    return kExitOk;
  }
  // The columns of each row below must stay in the order of the kArchiveColumns header. Text
  // fields are escaped so their control characters cannot break a line or add a column.
  std::cout << LoadString(text::kArchiveColumns) << '\n';
  for (const auto& r : rows)
    std::cout << r.id << '\t' << EscapeControlChars(r.serialNumber) << '\t' << FormatDateTimeText(OleDate(r.dateTime))
              << '\t' << DatasetTypeName(r.type) << '\t' << EscapeControlChars(r.storeMode) << '\t' << r.subCount << '\t'
              << r.valueCount << '\t' << r.readoutId << '\t' << EscapeControlChars(r.comment) << '\n';
  // ForCount picks the singular text when the count is one.
  std::cout << Substitute(LoadString(text::ForCount(rows.size(), text::kArchiveCount, text::kArchiveCountOne)),
                          {std::to_string(rows.size())})
            << std::endl;
  return kExitOk;
}

// Builds the chosen datasets into `store`; answers an exit status.
int LoadChosen(MeasurementArchive& archive, const ArchiveOptions& o, CDatasetTree& store) {
  // Chooses the ids first; any status other than kExitOk is handed straight back.
  std::vector<std::int64_t> ids;
  if (const int chosen = ChosenIds(archive, o, ids); chosen != kExitOk) return chosen;
  // LoadArchiveIds builds the datasets from the kept records and answers the exit status.
  return LoadArchiveIds(archive, ids, store);
}

// Both output paths are checked against the archive before any ids are chosen or anything is read.
int RunExport(const ArchiveOptions& o) {
  MeasurementArchive archive;
  if (!OpenArchive(archive, o, false)) return kExitFailure;
  if (!RefuseArchiveOutput(archive, o.exportChoice.csv) || !RefuseArchiveOutput(archive, o.exportChoice.xlsx))
    return kExitFailure;
  std::vector<std::int64_t> ids;
  if (const int chosen = ChosenIds(archive, o, ids); chosen != kExitOk) return chosen;
  // ExportFetched pulls the datasets in parts through this lambda. The lambda holds the archive by
  // reference, which stays valid because the archive outlives the call.
  return ExportFetched(ids, [&archive](const std::vector<std::int64_t>& part, std::vector<ReceivedDataset>& out) {
    return archive.Fetch(part, out);
  }, o.exportChoice);
}

// The same report as zep report --readout, of archived datasets: the summary shows the device of
// the first chosen dataset, as its read-out recorded it.
int RunReport(const ArchiveOptions& o) {
  // The archive is opened inside the body callback that WriteReportPdf runs, and the PDF path is
  // refused there if it is the archive itself.
  return WriteReportPdf(o.pdf, o.overwrite, o.report.paper, [&o](ReportScript& script) {
    MeasurementArchive archive;
    if (!OpenArchive(archive, o, false) || !RefuseArchiveOutput(archive, o.pdf)) return kExitFailure;
    std::vector<std::int64_t> ids;
    // These ids serve only to find the device of the first one; LoadChosen makes its own choice
    // again from the same options.
    if (const int chosen = ChosenIds(archive, o, ids); chosen != kExitOk) return chosen;
    CDatasetTree store;
    if (const int r = LoadChosen(archive, o, store); r != kExitOk) return r;
    // An empty choice gives a default DeviceInfo for the summary.
    const DeviceInfo device = ids.empty() ? DeviceInfo{} : archive.DeviceOf(ids.front());
    // The store already holds the built datasets, so the archive is closed before the body is
    // written.
    archive.Close();
    WriteReadoutBody(store, ReadoutReportDevice::From(device), o.report, script);
    return kExitOk;
  });
}

// Opens the archive read-only, since the datasets go to another file.
int RunSave(const ArchiveOptions& o) {
  MeasurementArchive archive;
  if (!OpenArchive(archive, o, false)) return kExitFailure;
  std::vector<std::int64_t> ids;
  if (const int chosen = ChosenIds(archive, o, ids); chosen != kExitOk) return chosen;
  std::error_code ec;
  // exists with an error_code answers false when it fails, so a path that cannot be checked is
  // treated as free.
  if (std::filesystem::exists(o.file, ec) && !o.overwrite) {
    std::cerr << Substitute(LoadString(text::kFileExists), {o.file}) << std::endl;
    return kExitFailure;
  }
  // The check against the archive comes after the existence test, so --overwrite cannot make the
  // archive its own save target.
  if (!RefuseArchiveOutput(archive, o.file)) return kExitFailure;
  if (const auto saved = archive.SaveTo(o.file, ids); !saved) {
    std::cerr << saved.error().message << std::endl;
    return kExitFailure;
  }
  std::cout << Substitute(LoadString(text::kSaved), {o.file}) << std::endl;
  return kExitOk;
}

// Opens for writing and runs CheckBeforeWriting before anything is imported.
int RunImport(const ArchiveOptions& o) {
  MeasurementArchive archive;
  if (!OpenArchive(archive, o, true)) return kExitFailure;
  if (const auto sound = archive.CheckBeforeWriting(); !sound) {
    std::cerr << sound.error().message << std::endl;
    return kExitFailure;
  }
  // What was there before tells the new datasets from those the archive already held.
  const auto before = archive.AllIds();
  const auto n = archive.Import(o.file);
  if (!n) {
    std::cerr << n.error().message << std::endl;
    return kExitFailure;
  }
  const auto after = archive.AllIds();
  // Added is the growth in ids; if either AllIds failed, every imported dataset counts as new. For
  // example, 10 ids before, 13 after and n=5 give 3 added and 2 already held.
  const long long added = before && after ? static_cast<long long>(after->size()) - static_cast<long long>(before->size()) : *n;
  std::cout << Substitute(LoadString(text::ForCount(*n, text::kArchiveImported, text::kArchiveImportedOne)),
                          {std::to_string(*n), o.file, std::to_string(added), std::to_string(*n - added)})
            << std::endl;
  return kExitOk;
}

int RunDelete(const ArchiveOptions& o) {
  MeasurementArchive archive;
  if (!OpenArchive(archive, o, true)) return kExitFailure;
  std::vector<std::int64_t> ids;
  if (const int chosen = ChosenIds(archive, o, ids); chosen != kExitOk) return chosen;
  // Without --yes, the question is asked even when stdin is no terminal. End of input or any
  // answer but y or yes cancels with kExitFailure.
  if (!o.yes) {
    std::cerr << Substitute(LoadString(text::ForCount(ids.size(), text::kArchiveDeleteQuestion,
                                                      text::kArchiveDeleteQuestionOne)),
                            {std::to_string(ids.size())})
              << std::flush;
    std::string answer;
    if (!std::getline(std::cin, answer) || (answer != "y" && answer != "yes")) return kExitFailure;
  }
  // Answers the number actually deleted, which the message reports.
  const auto n = archive.Delete(ids);
  if (!n) {
    std::cerr << n.error().message << std::endl;
    return kExitFailure;
  }
  std::cout << Substitute(LoadString(text::ForCount(*n, text::kArchiveDeleted, text::kArchiveDeletedOne)),
                          {std::to_string(*n)})
            << std::endl;
  return kExitOk;
}

// Runs the archive's Check on a read-only open; any fault makes the exit status kExitFailure.
int RunCheck(const ArchiveOptions& o) {
  MeasurementArchive archive;
  if (!OpenArchive(archive, o, false)) return kExitFailure;
  const auto faults = archive.Check();
  if (faults.empty()) {
    const auto ids = archive.AllIds();
    // The sound message shows 0 datasets when AllIds fails.
    const std::size_t count = ids ? ids->size() : 0;
    std::cout << Substitute(LoadString(text::ForCount(count, text::kArchiveSound, text::kArchiveSoundOne)),
                            {archive.Path(), std::to_string(count)})
              << std::endl;
    return kExitOk;
  }
  // Faults are listed on stdout, one per indented line, under the archive's path.
  std::cout << Substitute(LoadString(text::kArchiveFaults), {archive.Path()}) << '\n';
  for (const auto& f : faults) std::cout << "  " << f << '\n';
  return kExitFailure;
}

// --ids and --readout cannot be given together; CLI11 rejects that before any callback runs.
void AddChoice(CLI::App& sub, ArchiveOptions& o) {
  auto* ids = sub.add_option("--ids", o.ids, "archive ids: all, or numbers and ranges (1,3-5)");
  auto* readout = sub.add_option("--readout", o.readout, "the datasets of one read-out (its id, or last)");
  ids->excludes(readout);
}

// Every callback captures the same shared options and a reference to the exit status in `context`,
// which lives through parsing and the callbacks.
void Register(CLI::App& app, Context& context) {
  int& exitCode = context.exitCode;
  auto o = std::make_shared<ArchiveOptions>();
  CLI::App* archive = app.add_subcommand("archive", "the measurement archive: every dataset read, kept");
  // Exactly one subcommand must follow `archive`.
  archive->require_subcommand(1);
  // The program's options come before the command, so the archive is settled when it starts.
  archive->preparse_callback([o, &context](std::size_t) { o->archive = context.archive; });

  CLI::App* list = archive->add_subcommand("list", "list the archived datasets");
  list->add_option("--device", o->device, "datasets of the device with this serial number");
  std::vector<std::string> keywords;
  // The keywords of all dataset types form the allowed values of --type.
  for (const DatasetType& type : DatasetTypes()) keywords.emplace_back(type.keyword);
  list->add_option("--type", o->type, "datasets of this type")->check(CLI::IsMember(keywords));
  list->add_option("--since", o->since, "datasets measured on or after this day (YYYY-MM-DD, or as the list writes dates)");
  list->add_option("--until", o->until, "datasets measured on or before this day (YYYY-MM-DD, or as the list writes dates)");
  list->add_option("--comment", o->comment, "datasets whose comment holds these words");
  list->add_option("--readout", o->readout, "datasets of one read-out (its id, or last)");
  list->add_flag("--json", o->json, "machine-readable output");
  list->callback([o, &exitCode] { exitCode = RunList(*o); });

  CLI::App* exp = archive->add_subcommand("export", "export archived datasets as zep readout does");
  AddChoice(*exp, *o);
  AddExportOptions(*exp, o->exportChoice);
  exp->callback([o, &exitCode] {
    if (o->exportChoice.csv.empty() && o->exportChoice.xlsx.empty()) {
      std::cerr << "zep archive export: --csv FILE or --xlsx FILE is required" << std::endl;
      exitCode = kExitUsage;
      return;
    }
    // Export with neither --ids nor --readout takes every archived dataset; save and report do the
    // same below.
    if (o->ids.empty() && o->readout.empty()) o->ids = "all";
    exitCode = RunExport(*o);
  });

  CLI::App* save = archive->add_subcommand("save", "write archived datasets to a .zepdata file");
  AddChoice(*save, *o);
  save->add_option("FILE", o->file, "the .zepdata file to write")->required();
  save->add_flag("--overwrite", o->overwrite, "replace an existing file");
  save->callback([o, &exitCode] {
    if (o->ids.empty() && o->readout.empty()) o->ids = "all";
    exitCode = RunSave(*o);
  });

  CLI::App* report = archive->add_subcommand(
      "report", "write the read-out summary or the measurement report of archived datasets as PDF, as zep report does");
  AddChoice(*report, *o);
  AddReportBodyOptions(*report, o->report, nullptr);
  report->add_option("--pdf", o->pdf, "the PDF file to write")->required();
  AddOverwriteFlag(*report, o->overwrite);
  report->callback([o, &exitCode] {
    if (o->ids.empty() && o->readout.empty()) o->ids = "all";
    o->report.archive = o->archive;
    // A report body that PrepareReportBody refuses ends the run with kExitFailure before any PDF
    // is started.
    exitCode = PrepareReportBody(o->report, "zep archive report") ? RunReport(*o) : kExitFailure;
  });

  CLI::App* import = archive->add_subcommand("import", "keep the datasets of a .zepdata file in the archive");
  import->add_option("FILE", o->file, "the .zepdata file")->required()->check(CLI::ExistingFile);
  import->callback([o, &exitCode] { exitCode = RunImport(*o); });

  CLI::App* del = archive->add_subcommand("delete", "delete archived datasets");
  AddChoice(*del, *o);
  del->add_flag("--yes", o->yes, "do not ask");
  del->callback([o, &exitCode] {
    // Delete has no default choice: without --ids or --readout it is a usage error, so nothing is
    // deleted by accident.
    if (o->ids.empty() && o->readout.empty()) {
      std::cerr << "zep archive delete: --ids or --readout is required" << std::endl;
      exitCode = kExitUsage;
      return;
    }
    exitCode = RunDelete(*o);
  });

  CLI::App* check = archive->add_subcommand("check", "check the archive: integrity, then every record read again");
  check->callback([o, &exitCode] { exitCode = RunCheck(*o); });
}

}  // namespace

// Order 60 places `archive` before the commands of order 61, which look it up with get_subcommand
// to add their subcommands.
ZEP_CLI_COMMAND(60, Register);

}  // namespace zep::cli
