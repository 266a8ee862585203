/*
 * Builds the shared "config" command group and prints warnings about texts that a configuration
 * cannot hold exactly.
 */
#include "ConfigCommand.h"

#include <iostream>

#include "config/UnmappableTexts.h"

namespace zep::cli {

CLI::App* ConfigCommand(CLI::App& app) {
  // Every file that registers a config command calls this function, so an existing "config"
  // subcommand is reused rather than added twice.
  auto existing = app.get_subcommands([](CLI::App* sub) { return sub->get_name() == "config"; });
  if (!existing.empty()) return existing.front();
  CLI::App* config = app.add_subcommand("config", "Configuration files (.zep, .zel) and transfers");
  // A bare "zep config" with no subcommand is a usage error.
  config->require_subcommand(1);
  return config;
}

void WarnUnmappableTexts(const CAbstractConfigDoc& doc, std::string_view command) {
  for (const UnmappableText& text : CollectUnmappableTexts(doc))
    std::cerr << "zep config " << command << ": warning: " << UnmappableTextWarning(text) << "\n";
}

}  // namespace zep::cli
