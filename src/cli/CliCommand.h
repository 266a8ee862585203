#pragma once
// Each `zep` command lives in its own file and registers itself here, so commands are added
// without touching main.cpp.
#include <CLI/CLI.hpp>

#include <functional>
#include <string>
#include <vector>

namespace zep::cli {

// Exit statuses of every command.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;  // device or file error, with the program's message on stderr
constexpr int kExitUsage = 2;

// What the command of one run is handed: where its exit status goes, and the measurement archive,
// resolved once by main (from --archive, $ZEPTOOLS_ARCHIVE, the setting, or the default).
struct Context {
  int exitCode = kExitOk;
  std::string archive;
};

using Registrar = std::function<void(CLI::App& app, Context& context)>;

struct CommandRegistration {
  CommandRegistration(int order, Registrar registrar);
  // A command that needs nothing but its exit status.
  CommandRegistration(int order, void (*registrar)(CLI::App& app, int& exitCode));
};

std::vector<std::pair<int, Registrar>>& Registry();

}  // namespace zep::cli

#define ZEP_CLI_CONCAT2(a, b) a##b
#define ZEP_CLI_CONCAT(a, b) ZEP_CLI_CONCAT2(a, b)
// Registers a command; `order` fixes its place in the help text.
#define ZEP_CLI_COMMAND(order, registrar) \
  static const ::zep::cli::CommandRegistration ZEP_CLI_CONCAT(zepCliCommand, __LINE__)(order, registrar)
