#pragma once
// The last opened configuration and library files, remembered when a document closes and
// reopened at start in the Device Configuration mode.
#include <string>

#include "config/ConfigDoc.h"

namespace zep {

// Stores the document's path under "Last Opened Configuration File" / "Last Opened Library File"
// ("General Settings"); the empty text when it was never saved or the file no longer exists.
void RememberDocumentPath(const CAbstractConfigDoc& doc);

// Reopens the remembered file into the document (the library falls back to the machine-wide
// "Default Library File"). A remembered file that fails to load has its value cleared. Answers
// whether a file was opened; the document is left empty otherwise.
bool ReopenRememberedFile(CAbstractConfigDoc& doc);

}  // namespace zep
