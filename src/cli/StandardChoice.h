#pragma once
// The standards a command offers (zep exposure, zep standards, the measurement report): those of
// a .zep/.zel file or of a kept configuration (history:ID) first, then the shipped library.
#include <string>

#include "exposure/StandardLibrary.h"

namespace zep::cli {

// Fills `offered`; after a message, kExitFailure when the source cannot be read or `standard`
// (when given) is none of them. A kept configuration is read from the archive at `archive`.
int LoadOfferedStandards(const std::string& source, const std::string& standard, StandardSet& offered,
                         const std::string& archive);

}  // namespace zep::cli
