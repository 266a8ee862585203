#include <algorithm>
#include <csignal>
#include <cstdio>
#include <iostream>

#include "CliCommand.h"
#include "app/AppStrings.h"
#include "app/Strings.h"
#include "archive/MeasurementArchive.h"
#include "base/TextHelpers.h"
#include "link/WireTrace.h"

namespace zep::cli {

std::vector<std::pair<int, Registrar>>& Registry() {
  static std::vector<std::pair<int, Registrar>> registry;
  return registry;
}

CommandRegistration::CommandRegistration(int order, Registrar registrar) {
  Registry().emplace_back(order, std::move(registrar));
}

CommandRegistration::CommandRegistration(int order, void (*registrar)(CLI::App& app, int& exitCode)) {
  Registry().emplace_back(order, [registrar](CLI::App& app, Context& context) { registrar(app, context.exitCode); });
}

}  // namespace zep::cli

namespace {

// Everything written to standard output reached it. A full disk or a closed pipe must not pass
// for success: a script would take a result that was never written.
bool StdoutWritten() {
  std::cout.flush();
  const bool streamOk = !std::cout.fail();
  return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 && streamOk;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace zep::cli;
  // A reader that went away makes writes fail instead of killing us in the middle of a device
  // action, so the session still ends cleanly and the failure is reported on exit.
  std::signal(SIGPIPE, SIG_IGN);
  CLI::App app{"zep: the ZEP-Tools command line for the ZEP field-strength meter"};
  Context context;
  context.archive = zep::ResolveArchiveLocation();
  app.set_version_flag("--version", std::string("zep ") + ZEP_VERSION_TEXT);
  app.require_subcommand(1);
  // Opened while parsing, before the command runs, so the trace holds the whole connection.
  app.add_option_function<std::string>(
         "--trace",
         [](const std::string& path) {
           if (!zep::WireTrace::Start(path))
             throw CLI::ValidationError(
                 zep::Substitute(zep::LoadString(zep::str::kWriteFailed), {zep::EscapeControlChars(path)}));
         },
         "write every byte sent to and read from the device, with time and direction, to FILE")
      ->type_name("FILE")
      ->trigger_on_parse();

  app.add_option_function<std::string>(
         "--archive", [&context](const std::string& path) { context.archive = zep::ResolveArchiveLocation(path); },
         "the measurement archive: a file, or a PostgreSQL database (postgresql://USER@HOST/DB or "
         "service=NAME; the password from ~/.pgpass) (default: $ZEPTOOLS_ARCHIVE, the setting, or "
         "$XDG_DATA_HOME/zeptools/archive.sqlite3)")
      ->type_name("LOCATION")
      ->trigger_on_parse();

  auto& registry = Registry();
  std::stable_sort(registry.begin(), registry.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [order, registrar] : registry) registrar(app, context);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int code = app.exit(e);
    if (!StdoutWritten()) return kExitFailure;
    return code == 0 ? kExitOk : kExitUsage;
  }
  zep::WireTrace::Stop();
  if (!StdoutWritten()) {
    std::cerr << zep::LoadString("cli.OutputFailed") << std::endl;
    return kExitFailure;
  }
  return context.exitCode;
}
