#pragma once
// The "config" command group: file jobs here, device transfers attach to the same group.
#include <CLI/CLI.hpp>
#include <string_view>

#include "config/ConfigDoc.h"

namespace zep::cli {

// The "config" subcommand of the program, created on first use.
CLI::App* ConfigCommand(CLI::App& app);

// One warning on stderr per text that the meter or a .zep/.zel file holds only with "?" in place of
// some characters; `command` is "push", "convert", ...
void WarnUnmappableTexts(const CAbstractConfigDoc& doc, std::string_view command);

}  // namespace zep::cli
