/*
 * Builds the set of exposure standards a command may use. A kept configuration from the archive or
 * a standards file comes first, then the shipped library is appended, and a requested name is
 * checked against the whole set.
 */
#include "StandardChoice.h"

#include <iostream>

#include "CliCommand.h"
#include "app/Strings.h"
#include "archive/ConfigHistory.h"
#include "base/TextHelpers.h"
#include "config/ConfigDoc.h"
#include "exposure/ExposureStrings.h"

namespace zep::cli {

int LoadOfferedStandards(const std::string& source, const std::string& standard, StandardSet& offered,
                         const std::string& archive) {
  offered = {};
  // A nonzero id marks a history reference. Any other source is read as a file path, and an empty
  // source adds nothing before the shipped library.
  if (const std::int64_t id = ParseHistoryReference(source); id != 0) {
    CConfigDoc doc;
    std::string message;
    if (!LoadKeptConfiguration(archive, id, doc, message)) {
      std::cerr << EscapeControlChars(source) << ": " << message << std::endl;
      return kExitFailure;
    }
    offered.AddDocument(doc, source);
  } else if (!source.empty()) {
    auto loaded = LoadStandardsFile(source);
    if (!loaded) {
      std::cerr << loaded.error().Full() << std::endl;
      return kExitFailure;
    }
    offered = std::move(loaded).value();
  }
  offered.Append(ShippedStandards());
  if (!standard.empty() && !offered.FindStandard(standard)) {
    std::cerr << Substitute(LoadString(str::kExposureNoStandard), {standard}) << std::endl;
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace zep::cli
