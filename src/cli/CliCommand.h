#pragma once
// Each `zep` command lives in its own file and registers itself here, so commands are added
// without touching main.cpp.
#include <CLI/CLI.hpp>

#include <functional>
#include <vector>

namespace zep::cli {

// Exit statuses of every command.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;  // device or file error, with the program's message on stderr
constexpr int kExitUsage = 2;

using Registrar = std::function<void(CLI::App& app, int& exitCode)>;

struct CommandRegistration {
  CommandRegistration(int order, Registrar registrar);
};

std::vector<std::pair<int, Registrar>>& Registry();

}  // namespace zep::cli

#define ZEP_CLI_CONCAT2(a, b) a##b
#define ZEP_CLI_CONCAT(a, b) ZEP_CLI_CONCAT2(a, b)
// Registers a command; `order` fixes its place in the help text.
#define ZEP_CLI_COMMAND(order, registrar) \
  static const ::zep::cli::CommandRegistration ZEP_CLI_CONCAT(zepCliCommand, __LINE__)(order, registrar)
