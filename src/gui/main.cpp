#include <QApplication>

#include <cstdlib>

#include "gui/widgets/Icons.h"
#include "gui/app/ZepToolsApp.h"
#include "gui/shell/Features.h"
#include "link/WireTrace.h"

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  QApplication::setApplicationName(QStringLiteral("zeptools"));
  QApplication::setOrganizationName(QStringLiteral("Velmor"));
  QApplication::setApplicationVersion(QStringLiteral(ZEP_VERSION_TEXT));
  QApplication::setDesktopFileName(QStringLiteral("zeptools"));
  QApplication::setWindowIcon(zep::gui::NamedIcon(QStringLiteral("zeptools")));

  // A support trace of the serial line from the first byte on (see Communication Settings).
  if (const char* trace = std::getenv("ZEPTOOLS_TRACE"); trace && *trace) zep::WireTrace::Start(trace);

  zep::gui::InstallFeatures();
  zep::gui::CZEPTOOLSApp app;
  QStringList arguments = qapp.arguments();
  arguments.removeFirst();
  // A start that ends early (Cancel at the start-up dialog or the password) is not an error.
  if (!app.InitInstance(arguments)) return 0;
  const int result = QApplication::exec();
  app.ExitInstance();
  return result;
}
