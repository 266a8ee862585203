#include <QApplication>

#include <cstdio>
#include <cstring>

#include "app/Strings.h"
#include "gui/app/TerminationSignals.h"
#include "gui/app/ZepToolsApp.h"
#include "gui/help/HelpStrings.h"
#include "gui/shell/Startup.h"
#include "gui/widgets/Icons.h"

int main(int argc, char** argv) {
  // Answered before Qt starts, so that they work without a display (the manual page is made from them).
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::printf("%s\n", zep::LoadString(zep::help::text::kUsage).c_str());
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("zeptools %s\n", ZEP_VERSION_TEXT);
      return 0;
    }
  }
  QApplication qapp(argc, argv);
  QApplication::setApplicationName(QStringLiteral("zeptools"));
  QApplication::setOrganizationName(QStringLiteral("Velmor"));
  QApplication::setApplicationVersion(QStringLiteral(ZEP_VERSION_TEXT));
  QApplication::setDesktopFileName(QStringLiteral("zeptools"));
  QApplication::setWindowIcon(zep::gui::NamedIcon(QStringLiteral("zeptools")));

  zep::gui::CZEPTOOLSApp app;
  zep::gui::TerminationSignals termination([&app](int) { app.EndOnSignal(); });
  QStringList arguments = qapp.arguments();
  arguments.removeFirst();
  // A start that ends early (Cancel at the start-up dialog or the password) is not an error.
  if (!zep::gui::StartProgram(app, arguments)) return 0;
  const int result = QApplication::exec();
  app.ExitInstance();
  return result;
}
