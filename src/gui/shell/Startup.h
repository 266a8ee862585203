#pragma once
// How the desktop program starts. main(), the window benchmarks and the GUI tests all go through
// here, so a change to start-up reaches each of them.
#include <QStringList>

namespace zep::gui {

class CZEPTOOLSApp;

// What must be in place before an application object starts: the feature windows handed to the
// shell. Once per process; later calls do nothing.
void PrepareProgram();

// PrepareProgram(), the wire trace asked for by ZEPTOOLS_TRACE, then the application object's own
// start-up. False when the start ended early (Cancel at the start-up dialog or the password).
bool StartProgram(CZEPTOOLSApp& app, const QStringList& arguments);

}  // namespace zep::gui
