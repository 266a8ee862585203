#pragma once
// The name a save dialog offers: what is in the file (device type, serial number, today's date) in
// the user's documents folder, as the export wizard names its files.
#include <QString>
#include <string>

namespace zep::gui {

// "<Documents>/ZEP_A-0815_2026-12-15.pdf"; `extension` with its dot.
QString SuggestedSavePath(const std::string& deviceType, const std::string& serial, const char* extension);

}  // namespace zep::gui
