#pragma once
// The device diagnostics: the list built from a "DEV_DIAG?" reply, its suggested file name and
// the saved text file.
#include <string>
#include <string_view>
#include <vector>

#include "base/OleDate.h"
#include "link/DeviceInfo.h"

namespace zep {

struct DiagnosticsItem {
  std::string name;
  std::string value;
  // An empty row: an empty line in the file.
  bool IsSeparator() const { return name.empty() && value.empty(); }
};
using DiagnosticsList = std::vector<DiagnosticsItem>;

constexpr std::size_t kMinDiagnosticsFields = 20;

// Builds the 26 items from the device identity and the reply (fields split at "," and CR, trimmed;
// fewer than 20 fail) and the suggested name "<type>_<serial>_MMDDYY_HHMMSS" of `now`.
bool ParseDiagnostics(std::string_view reply, const DeviceInfo& info, const DateTimeParts& now,
                      DiagnosticsList& list, std::string& suggestedName);
// The same with the local time now.
bool ParseDiagnostics(std::string_view reply, const DeviceInfo& info, DiagnosticsList& list,
                      std::string& suggestedName);

// "OK" for "0000", else the code with " (H)".
std::string DiagnosticsStatusText(std::string_view field);

// The file content: "name<sep>value" per item (empty for a separator), each line ended by CR LF.
std::string DiagnosticsFileText(const DiagnosticsList& list, std::string_view separator);
// Writes the file atomically (a temporary file beside it, then renamed over it), in Windows-1252;
// false when it cannot be written (nothing of a previous file is lost then).
bool SaveDiagnosticsFile(const std::string& path, const DiagnosticsList& list, std::string_view separator);
// The message for a failed save: "Unable to write file "<short path>".".
std::string SaveFailedMessage(const std::string& path);

}  // namespace zep
