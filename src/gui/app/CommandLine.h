#pragma once
// The program's command line: a file to open, print requests, (un)registration, and the spawn
// argument that starts an instance directly in Device Configuration.
#include <QString>
#include <QStringList>

namespace zep::gui {

struct CommandLineInfo {
  enum Shell { kFileNew, kFileOpen, kFilePrint, kFilePrintTo, kAppRegister, kAppUnregister };
  Shell shell = kFileNew;
  QString fileName;
};

// `arguments` without the program name.
CommandLineInfo ParseCommandLine(const QStringList& arguments);

// The mode a spawn argument asks for: 1, or 0 when it names no mode. When the command line holds a
// spawn argument, `info` becomes "new document" with no file name and the result says so.
struct SpawnResult {
  bool present = false;
  int mode = 0;
};
SpawnResult EvaluateSpawnArgument(const QStringList& arguments, CommandLineInfo& info);

}  // namespace zep::gui
