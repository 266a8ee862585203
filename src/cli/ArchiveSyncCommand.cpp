// zep archive push and pull: read-outs copied between the local archive and the team's.
#include <atomic>
#include <csignal>
#include <iostream>
#include <memory>
#include <string>

#include "CliCommand.h"
#include "CliStrings.h"
#include "app/Strings.h"
#include "archive/ArchiveStrings.h"
#include "archive/ArchiveSync.h"
#include "archive/MeasurementArchive.h"
#include "archive/TeamArchiveStrings.h"
#include "base/TextHelpers.h"
#include "datalog/UserDates.h"

namespace zep::cli {
namespace {

// Each of push and pull gets its own SyncOptions; `local` is set from the context when the
// callback runs.
struct SyncOptions {
  std::string local;  // the run's archive
  std::string team;   // LOCATION, else the setting
  std::string device, since, until;
};

// Set by the SIGINT handler and handed by address to CopyReadouts, which reads it between
// read-outs.
std::atomic<bool> stopRequested{false};

// The handler only stores the flag, which is all a signal handler may do safely here.
void OnInterrupt(int) { stopRequested = true; }

// The dataset ids of `from` the filters choose; null when there are none (everything goes).
int ChosenIds(MeasurementArchive& from, const SyncOptions& o, std::unique_ptr<std::vector<std::int64_t>>& ids) {
  // With no filter `ids` stays null and the status is kExitOk, so all of `from` is offered.
  if (o.device.empty() && o.since.empty() && o.until.empty()) return kExitOk;
  ArchiveFilter filter;
  filter.serialNumber = o.device;
  const UserDateFormat dates = LoadUserDateFormat();
  for (const auto& [text, until] : {std::pair{o.since, false}, std::pair{o.until, true}}) {
    if (text.empty()) continue;
    const auto day = dates.ParseDay(text);
    if (!day) {
      std::cerr << Substitute(LoadString(text::kArchiveBadDate), {dates.TypedForm(), EscapeControlChars(text)})
                << std::endl;
      return kExitUsage;
    }
    (until ? filter.until : filter.since) = until ? *day + 1 : *day;
  }
  auto rows = from.List(filter);
  if (!rows) {
    std::cerr << rows.error().message << std::endl;
    return kExitFailure;
  }
  // A filter that matches nothing yields an empty, non-null list, which is not the same as null.
  ids = std::make_unique<std::vector<std::int64_t>>();
  for (const auto& r : *rows) ids->push_back(r.id);
  return kExitOk;
}

int Run(const SyncOptions& o, bool push) {
  // LOCATION wins; the team archive setting is used only when LOCATION is empty.
  const std::string team = o.team.empty() ? TeamArchiveLocation() : o.team;
  if (team.empty()) {
    std::cerr << LoadString(zep::text::kNoTeamArchive) << std::endl;
    return kExitUsage;
  }
  MeasurementArchive local, shared;
  // Push copies local to team and pull copies team to local; only the target is opened for
  // writing.
  MeasurementArchive& from = push ? local : shared;
  MeasurementArchive& to = push ? shared : local;
  const auto open = [](MeasurementArchive& a, const std::string& where, bool write) {
    const bool opened = a.Open(where, write ? MeasurementArchive::Access::Write : MeasurementArchive::Access::Read);
    if (!opened || (write && !a.Writable())) {
      std::cerr << a.Message() << std::endl;
      return false;
    }
    return true;
  };
  // The source opens read-only. If either open fails, the message is printed and nothing is
  // copied.
  if (!open(from, push ? o.local : team, false) || !open(to, push ? team : o.local, true)) return kExitFailure;
  std::unique_ptr<std::vector<std::int64_t>> only;
  if (const int chosen = ChosenIds(from, o, only); chosen != kExitOk) return chosen;

  // Ctrl+C ends the run between read-outs: the one being copied is finished or not begun.
  stopRequested = false;
  // The handler is installed only around the copy, and the one it replaced is restored right
  // after.
  const auto previous = std::signal(SIGINT, OnInterrupt);
  int done = 0, total = 0;
  // The progress callback keeps the last counts so the stop message can report how far the copy
  // got.
  const auto copied = CopyReadouts(from, to, only.get(), [&](int d, int t) {
    done = d;
    total = t;
    std::cerr << Substitute(LoadString(zep::text::kSyncProgress), {std::to_string(d), std::to_string(t)}) << std::endl;
  }, &stopRequested);
  std::signal(SIGINT, previous);
  if (!copied) {
    std::cerr << copied.error().message << std::endl;
    return kExitFailure;
  }
  // The message names the team archive's path for both directions.
  std::cout << Substitute(LoadString(push ? zep::text::kPushed : zep::text::kPulled),
                          {EscapeControlChars(shared.Path()), std::to_string(copied->copied),
                           std::to_string(copied->datasets), std::to_string(copied->present)})
            << std::endl;
  // A stopped copy still prints what it did, then ends with kExitFailure.
  if (stopRequested) {
    std::cerr << Substitute(LoadString(zep::text::kSyncStopped), {std::to_string(done), std::to_string(total)}) << std::endl;
    return kExitFailure;
  }
  return kExitOk;
}

void AddSync(CLI::App& archive, Context& context, bool push) {
  auto o = std::make_shared<SyncOptions>();
  CLI::App* sub = archive.add_subcommand(
      push ? "push" : "pull",
      push ? "copy the read-outs the team archive lacks to it, each whole, in one transaction"
           : "copy the read-outs of the team archive that the local archive lacks");
  // LOCATION is an optional positional argument.
  sub->add_option("LOCATION", o->team, "the team archive (default: the setting \"Team Archive\")");
  sub->add_option("--device", o->device, "only read-outs of the device with this serial number");
  sub->add_option("--since", o->since, "only read-outs with datasets measured on or after this day (YYYY-MM-DD)");
  sub->add_option("--until", o->until, "only read-outs with datasets measured on or before this day (YYYY-MM-DD)");
  sub->callback([o, push, &context] {
    o->local = context.archive;
    context.exitCode = Run(*o, push);
  });
}

void Register(CLI::App& app, Context& context) {
  CLI::App* archive = app.get_subcommand("archive");
  AddSync(*archive, context, true);
  AddSync(*archive, context, false);
}

}  // namespace

// After the archive command, whose subcommands these join.
ZEP_CLI_COMMAND(61, Register);

}  // namespace zep::cli
