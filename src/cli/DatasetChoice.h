#pragma once
// The --datasets choice of zep readout: "all" or numbers and ranges ("1,3-5"); and the choice of
// archived datasets (--readout ID|last, --ids, a .zepdata file) that commands working on kept
// datasets share.
#include <CLI/CLI.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zep {
class CDatasetTree;
class MeasurementArchive;
}

namespace zep::cli {

struct ArchiveChoice {
  std::string readout;  // a read-out id or "last"
  std::string ids;      // "all", or numbers and ranges; the default when nothing is chosen
  std::string file;     // a .zepdata file instead of the archive
  std::string archive;  // where the archive lives
};
// Adds --ids and --readout (exclusive) to a command; the file is the command's own positional.
void AddArchiveChoice(CLI::App& command, ArchiveChoice& choice);
// Builds the chosen datasets into `store` as a read-out would; prints why not and answers an exit
// status (kExitUsage for a bad id list).
int LoadArchiveChoice(const ArchiveChoice& choice, CDatasetTree& store);

// The archive ids that `readout` (an id or "last") or else `idsText` (all, or numbers and ranges)
// choose; after a message, kExitUsage on bad text, kExitFailure for a read-out the archive does not
// hold ("there is no read-out 99") and when the archive cannot be read.
int ChooseArchiveIds(MeasurementArchive& archive, const std::string& readout, const std::string& idsText,
                     std::vector<std::int64_t>& ids);
// Builds the datasets `ids` into `store`; after a message, kExitFailure when one cannot be read or
// none is there.
int LoadArchiveIds(MeasurementArchive& archive, const std::vector<std::int64_t>& ids, CDatasetTree& store);


// Rows (0-based) of the datasets `choice` names, each 1-based number within 1..count. False with
// the message in `error` for a malformed item or a number the device does not hold.
// Whether `choice` is "all" or well-formed numbers and ranges, before the device's datasets are known.
// False with the message in `error`.
bool CheckDatasetChoiceSyntax(const std::string& choice, std::string& error);
bool ParseDatasetChoice(const std::string& choice, std::size_t count, std::vector<std::size_t>& rows,
                        std::string& error);

}  // namespace zep::cli
