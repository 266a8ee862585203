/*
 * Keeps the path of the last configuration or library document in the user settings and loads it
 * back later. The value name follows the document's kind, so both kinds share one section.
 * Remembering stores an empty text for a path that is empty or no longer exists. Reopening clears
 * a value whose file is unreadable or fails to load, and only a library then tries the
 * machine-wide default.
 */
#include "config/RememberedFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include "app/Settings.h"
#include "config/ConfigFile.h"

namespace zep {
namespace {

constexpr std::string_view kSection = "General Settings";
constexpr std::string_view kLastConfiguration = "Last Opened Configuration File";
constexpr std::string_view kLastLibrary = "Last Opened Library File";
constexpr std::string_view kDefaultLibrary = "Default Library File";

std::string_view ValueName(const CAbstractConfigDoc& doc) {
  return doc.IsConfiguration() ? kLastConfiguration : kLastLibrary;
}

bool Readable(const std::string& path) { return !path.empty() && ::access(path.c_str(), R_OK) == 0; }

// Only a file-format error counts as a failed load; other exceptions pass to the caller.
bool TryLoad(CAbstractConfigDoc& doc, const std::string& path) {
  try {
    LoadConfigFile(doc, path);
    return true;
  } catch (const FileFormatError&) {
    return false;
  }
}

}  // namespace

void RememberDocumentPath(const CAbstractConfigDoc& doc) {
  struct stat st {};
  const std::string& path = doc.PathName();
  // Existence is enough here; reopening checks readability on its own.
  bool exists = !path.empty() && ::stat(path.c_str(), &st) == 0;
  WriteSettingText(kSection, ValueName(doc), exists ? path : std::string());
}

bool ReopenRememberedFile(CAbstractConfigDoc& doc) {
  std::string path = GetSettingText(kSection, ValueName(doc));
  if (!Readable(path)) path.clear();
  if (!path.empty()) {
    if (TryLoad(doc, path)) return true;
    WriteSettingText(kSection, ValueName(doc), "");
    // A failed configuration stops here, while a library goes on to the default.
    if (doc.IsConfiguration()) return false;
  } else if (!GetSettingText(kSection, ValueName(doc)).empty()) {
    WriteSettingText(kSection, ValueName(doc), "");  // the remembered file is gone
  }
  if (doc.IsConfiguration()) return false;
  std::string fallback = GetMachineSettingText(kSection, kDefaultLibrary);
  // The default library is loaded but not written back as the remembered path.
  return !fallback.empty() && TryLoad(doc, fallback);
}

}  // namespace zep
