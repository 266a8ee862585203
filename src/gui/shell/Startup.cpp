#include "gui/shell/Startup.h"

#include <cstdlib>
#include <mutex>

#include "gui/app/ZepToolsApp.h"
#include "gui/shell/Features.h"
#include "link/WireTrace.h"

namespace zep::gui {

void PrepareProgram() {
  static std::once_flag once;
  std::call_once(once, [] { InstallFeatures(); });
}

bool StartProgram(CZEPTOOLSApp& app, const QStringList& arguments) {
  PrepareProgram();
  // A support trace of the serial line from the first byte on (see Communication Settings).
  if (const char* trace = std::getenv("ZEPTOOLS_TRACE"); trace && *trace && !WireTrace::Active())
    WireTrace::Start(trace);
  return app.InitInstance(arguments);
}

}  // namespace zep::gui
