#pragma once
// The "config" command group: file jobs here, device transfers attach to the same group.
#include <CLI/CLI.hpp>

namespace zep::cli {

// The "config" subcommand of the program, created on first use.
CLI::App* ConfigCommand(CLI::App& app);

}  // namespace zep::cli
