// zep archive readouts and tag: the read-outs of the archive with their project, site and note.
#include <nlohmann/json.hpp>

#include <iostream>
#include <memory>
#include <string>

#include "CliCommand.h"
#include "CliStrings.h"
#include "JsonOutput.h"
#include "app/Strings.h"
#include "archive/MeasurementArchive.h"
#include "archive/TeamArchiveStrings.h"
#include "base/TextHelpers.h"

namespace zep::cli {
namespace {

// Options of the readouts and tag subcommands, shared by both; each callback sets `archive` from
// the context before it runs.
struct ReadoutsOptions {
  std::string archive;
  bool json = false;
  std::string readout;  // an id or "last"
  std::string project, site, note;
};

// Unlike OpenArchive in the archive command, this prints the archive's message only when the open
// fails or a write open is not writable, and stays quiet otherwise.
bool Open(MeasurementArchive& archive, const ReadoutsOptions& o, bool write) {
  const bool opened = archive.Open(o.archive, write ? MeasurementArchive::Access::Write : MeasurementArchive::Access::Read);
  if (!opened || (write && !archive.Writable())) {
    std::cerr << archive.Message() << std::endl;
    return false;
  }
  return true;
}

int RunReadouts(const ReadoutsOptions& o) {
  MeasurementArchive archive;
  if (!Open(archive, o, false)) return kExitFailure;
  const auto readouts = archive.Readouts();
  if (!readouts) {
    std::cerr << readouts.error().message << std::endl;
    return kExitFailure;
  }
  if (o.json) {
    // ordered_json keeps the keys in the order written here.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& r : *readouts)
      list.push_back({{"id", r.id}, {"time", r.time}, {"device", MeterText(r.serialNumber)}, {"project", r.project},
                      {"site", r.site}, {"datasets", r.kept}, {"note", r.note}, {"origin", r.origin}});
    std::cout << JsonText(list) << '\n';
    return kExitOk;
  }
  std::cout << LoadString(zep::text::kReadoutsHeader) << '\n';
  for (const auto& r : *readouts)
    std::cout << r.id << '\t' << EscapeControlChars(r.time) << '\t' << EscapeControlChars(r.serialNumber) << '\t'
              << EscapeControlChars(r.project) << '\t' << EscapeControlChars(r.site) << '\t' << r.kept << '\t'
              << EscapeControlChars(r.note) << '\n';
  return kExitOk;
}

int RunTag(const ReadoutsOptions& o) {
  MeasurementArchive archive;
  if (!Open(archive, o, true)) return kExitFailure;
  // std::atoll gives 0 for text that is not a number and ignores anything after leading digits, so
  // "12x" tags read-out 12. An id of zero or less is not tried and is reported as no such
  // read-out.
  std::int64_t id = o.readout == "last" ? archive.LastReadout() : std::atoll(o.readout.c_str());
  ReadoutTags tags;
  // An option that is empty or not given is left out of `tags`.
  if (!o.project.empty()) tags.project = o.project;
  if (!o.site.empty()) tags.site = o.site;
  if (!o.note.empty()) tags.note = o.note;
  // For an id of zero or less, a false result stands in for TagReadout's answer.
  const auto tagged = id > 0 ? archive.TagReadout(id, tags) : Result<bool>(false);
  if (!tagged) {
    std::cerr << tagged.error().message << std::endl;
    return kExitFailure;
  }
  // A false answer means the archive holds no read-out with that id.
  if (!*tagged) {
    std::cerr << Substitute(LoadString(text::kArchiveNoReadout), {EscapeControlChars(o.readout)}) << std::endl;
    return kExitFailure;
  }
  // The read-outs are read again so the message shows the tags as stored. If that read fails or
  // the id is missing, nothing is printed and the run still succeeds.
  const auto readouts = archive.Readouts();
  if (readouts)
    for (const auto& r : *readouts)
      if (r.id == id)
        std::cout << Substitute(LoadString(zep::text::kTagged), {std::to_string(id), EscapeControlChars(r.project),
                                                                 EscapeControlChars(r.site), EscapeControlChars(r.note)})
                  << std::endl;
  return kExitOk;
}

void Register(CLI::App& app, Context& context) {
  // Needs the `archive` subcommand, which order 60 registered before this order-61 registration.
  CLI::App* archive = app.get_subcommand("archive");
  auto o = std::make_shared<ReadoutsOptions>();
  CLI::App* list = archive->add_subcommand("readouts", "list the read-outs: id, time, meter, project, site, datasets, note");
  list->add_flag("--json", o->json, "machine-readable output");
  list->callback([o, &context] {
    // The archive is read from the context inside the callback, which runs after main has settled
    // it.
    o->archive = context.archive;
    context.exitCode = RunReadouts(*o);
  });
  CLI::App* tag = archive->add_subcommand("tag", "set the project, site or note of a read-out");
  tag->add_option("--readout", o->readout, "the read-out (its id, or last)")->required();
  tag->add_option("--project", o->project, "its project");
  tag->add_option("--site", o->site, "its site");
  tag->add_option("--note", o->note, "a note");
  tag->callback([o, &context] {
    o->archive = context.archive;
    context.exitCode = RunTag(*o);
  });
}

}  // namespace

// After the archive command, whose subcommands these join.
ZEP_CLI_COMMAND(61, Register);

}  // namespace zep::cli
