/*
 * Turns dataset choices from the command line into row or archive id lists, and loads the chosen
 * archived datasets into a dataset tree. ParseItems is the one place where a malformed item
 * becomes a message, and both the syntax check and the full parse use it. LoadArchiveChoice opens
 * the archive or file, lets ChooseArchiveIds pick ids from --readout or --ids, then has
 * LoadArchiveIds build them into the store. Each step prints its own message and answers an exit
 * status that the caller passes on.
 */
#include "DatasetChoice.h"

#include <iostream>

#include "CliCommand.h"
#include "CliStrings.h"
#include "app/AppStrings.h"
#include "app/Strings.h"
#include "archive/MeasurementArchive.h"
#include "base/TextHelpers.h"
#include "datalog/DatasetTree.h"

namespace zep::cli {
namespace {

// The items of `choice`; false with the message in `error` for a malformed item.
bool ParseItems(const std::string& choice, std::vector<NumberRange>& items, std::string& error) {
  // `bad` receives the offending part of the text, which the message quotes.
  std::string_view bad;
  if (ParseNumberRanges(choice, items, bad)) return true;
  error = Substitute(LoadString(text::kBadDatasetItem), {std::string(bad)});
  return false;
}

}  // namespace

// Only the form is checked here; checking the numbers against the device's dataset count waits for
// ParseDatasetChoice.
bool CheckDatasetChoiceSyntax(const std::string& choice, std::string& error) {
  if (choice == "all") return true;
  std::vector<NumberRange> items;
  return ParseItems(choice, items, error);
}

bool ParseDatasetChoice(const std::string& choice, std::size_t count, std::vector<std::size_t>& rows,
                        std::string& error) {
  // `rows` starts empty on every call; on a false return it may already hold the rows of earlier
  // valid items.
  rows.clear();
  if (choice == "all") {
    for (std::size_t i = 0; i < count; ++i) rows.push_back(i);
    return true;
  }
  std::vector<NumberRange> items;
  if (!ParseItems(choice, items, error)) return false;
  for (const NumberRange& item : items) {
    // Each number must lie in 1..count and a range must not run backwards. With count 5, "3-5"
    // passes while "0", "6" or "5-3" fail, and the message names the item's own text and the
    // count.
    if (item.first < 1 || item.last > count || item.first > item.last) {
      error = Substitute(LoadString(text::kNoSuchDataset), {std::string(item.text), std::to_string(count)});
      return false;
    }
    // Converts 1-based numbers to 0-based rows in the given order, so "1,3-5" with count 5 gives
    // 0,2,3,4; an item named twice yields its rows twice.
    for (std::size_t i = item.first; i <= item.last; ++i) rows.push_back(i - 1);
  }
  return true;
}

void AddArchiveChoice(CLI::App& command, ArchiveChoice& choice) {
  auto* ids = command.add_option("--ids", choice.ids, "archive ids: all, or numbers and ranges (1,3-5)");
  auto* readout = command.add_option("--readout", choice.readout, "the datasets of one read-out (its id, or last)");
  // CLI11 rejects a command line that gives both options.
  ids->excludes(readout);
}

int LoadArchiveChoice(const ArchiveChoice& choice, CDatasetTree& store) {
  MeasurementArchive archive;
  // A .zepdata file given to the command takes the place of the archive path.
  const std::string path = choice.file.empty() ? choice.archive : choice.file;
  if (!archive.Open(path, MeasurementArchive::Access::Read)) {
    std::cerr << archive.Message() << std::endl;
    return kExitFailure;
  }
  std::vector<std::int64_t> ids;
  // Giving no --ids means every id in the archive.
  const std::string idsText = choice.ids.empty() ? "all" : choice.ids;
  if (const int chosen = ChooseArchiveIds(archive, choice.readout, idsText, ids); chosen != kExitOk) return chosen;
  return LoadArchiveIds(archive, ids, store);
}


int ChooseArchiveIds(MeasurementArchive& archive, const std::string& readout, const std::string& idsText,
                     std::vector<std::int64_t>& ids) {
  if (!readout.empty()) {
    std::int64_t r = 0;
    if (readout == "last") {
      r = archive.LastReadout();
    } else {
      bool all = false;
      std::vector<std::int64_t> one;
      // Text that does not parse to exactly one id, such as a range, leaves r at 0 and is then
      // reported as a read-out the archive lacks.
      if (ParseArchiveIds(readout, one, all) && one.size() == 1) r = one.front();
    }
    ids = r > 0 ? archive.ReadoutDatasets(r) : std::vector<std::int64_t>{};
    if (ids.empty()) {
      // An id that is not there is a fact about the archive, as a list of it says, not bad usage.
      std::cerr << Substitute(LoadString(text::kArchiveNoReadout), {readout}) << std::endl;
      return kExitFailure;
    }
    return kExitOk;
  }
  bool all = false;
  // Only bad id text answers kExitUsage; archive problems below answer kExitFailure.
  if (!ParseArchiveIds(idsText, ids, all)) {
    std::cerr << Substitute(LoadString(text::kArchiveBadIds), {idsText}) << std::endl;
    return kExitUsage;
  }
  if (all) {
    auto every = archive.AllIds();
    if (!every) {
      std::cerr << every.error().message << std::endl;
      return kExitFailure;
    }
    ids = std::move(*every);
  }
  return kExitOk;
}

int LoadArchiveIds(MeasurementArchive& archive, const std::vector<std::int64_t>& ids, CDatasetTree& store) {
  std::vector<std::int64_t> failed;
  const Status loaded = archive.LoadInto(store, ids, &failed);
  // Ids that could not be parsed are reported before the overall status is checked, and ForCount
  // picks the one-item or many-item wording from their number.
  if (!failed.empty()) {
    std::cerr << Substitute(LoadString(text::ForCount(failed.size(), text::kArchiveUnparsable, text::kArchiveUnparsableOne)),
                            {std::to_string(failed.size())})
              << std::endl;
    return kExitFailure;
  }
  if (!loaded) {
    std::cerr << loaded.error().message << std::endl;
    return kExitFailure;
  }
  // An id list that loaded without error but yielded no dataset still counts as a failure.
  if (!store.HasDatasets()) {
    std::cerr << LoadString(text::kArchiveNoDatasets) << std::endl;
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace zep::cli
