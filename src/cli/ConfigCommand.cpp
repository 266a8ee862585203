#include "ConfigCommand.h"

namespace zep::cli {

CLI::App* ConfigCommand(CLI::App& app) {
  auto existing = app.get_subcommands([](CLI::App* sub) { return sub->get_name() == "config"; });
  if (!existing.empty()) return existing.front();
  CLI::App* config = app.add_subcommand("config", "Configuration files (.zep, .zel) and transfers");
  config->require_subcommand(1);
  return config;
}

}  // namespace zep::cli
