/*
 * Turns the program's arguments into a shell action and a file name, and lets a spawn argument
 * override both.
 */
#include "gui/app/CommandLine.h"

#include "app/AppMode.h"

namespace zep::gui {

CommandLineInfo ParseCommandLine(const QStringList& arguments) {
  CommandLineInfo info;
  // Flags are compared case-insensitively and the last one seen wins: "-p file.zep" gives
  // kFilePrint with fileName "file.zep", while "file.zep" alone turns kFileNew into kFileOpen. A
  // '-' argument matching no flag is ignored, as is every plain argument after the first.
  for (const QString& arg : arguments) {
    const QString flag = arg.toLower();
    if (flag == QLatin1String("/p") || flag == QLatin1String("-p") || flag == QLatin1String("--print")) {
      info.shell = CommandLineInfo::kFilePrint;
    } else if (flag == QLatin1String("/pt") || flag == QLatin1String("-pt") || flag == QLatin1String("--print-to")) {
      info.shell = CommandLineInfo::kFilePrintTo;
    } else if (flag == QLatin1String("/register") || flag == QLatin1String("/regserver") ||
               flag == QLatin1String("--register")) {
      info.shell = CommandLineInfo::kAppRegister;
    } else if (flag == QLatin1String("/unregister") || flag == QLatin1String("/unregserver") ||
               flag == QLatin1String("--unregister")) {
      info.shell = CommandLineInfo::kAppUnregister;
    } else if (!arg.startsWith(QLatin1Char('-')) && info.fileName.isEmpty()) {
      // The first plain argument is the file to open (paths start with "/" on this system).
      info.fileName = arg;
      // Only kFileNew becomes kFileOpen, so a print or register flag given before the file keeps
      // its action.
      if (info.shell == CommandLineInfo::kFileNew) info.shell = CommandLineInfo::kFileOpen;
    }
  }
  return info;
}

SpawnResult EvaluateSpawnArgument(const QStringList& arguments, CommandLineInfo& info) {
  SpawnResult result;
  // The core evaluator gets the arguments joined with single spaces; when it finds no spawn
  // argument, `info` is left untouched and the result reports not present.
  const SpawnArgument spawn = zep::EvaluateSpawnArgument(arguments.join(QLatin1Char(' ')).toStdString());
  if (!spawn.present) return result;
  result.present = true;
  result.mode = spawn.mode;
  // The argument is never opened as a file.
  info.shell = CommandLineInfo::kFileNew;
  info.fileName.clear();
  return result;
}

}  // namespace zep::gui
