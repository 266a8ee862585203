/*
 * Moves configuration documents into and out of the archive's configuration history.
 * HistoryEntryOf turns a document into .zep bytes plus item counts per table. KeepHistoryEntry
 * stores them in an archive, opening it first when it is closed. KeepConfigurationInHistory and
 * ArchiveSendHistory wrap that with an archive local to the call. LoadKeptConfiguration reads an
 * entry back by id, and the back-up setting is read from and written to the "Archive" settings
 * section.
 */
#include "archive/ConfigHistory.h"

#include <charconv>

#include "app/Settings.h"
#include "app/Strings.h"
#include "archive/ArchiveStrings.h"
#include "config/ConfigFile.h"

namespace zep {
namespace {

constexpr char kSettingsSection[] = "Archive";
constexpr char kBackUpSetting[] = "Back Up Before Send";

}  // namespace

// The keys match those of ConfigDirectionKey, so a direction survives a round trip, and unknown
// text falls back to Read.
ConfigDirection ConfigDirectionOfKey(const std::string& key) {
  if (key == "sent") return ConfigDirection::Sent;
  if (key == "backup") return ConfigDirection::Backup;
  return ConfigDirection::Read;
}

const char* ConfigDirectionKey(ConfigDirection direction) {
  switch (direction) {
    case ConfigDirection::Sent: return "sent";
    case ConfigDirection::Backup: return "backup";
    default: return "read";
  }
}

HistoryEntry HistoryEntryOf(const CAbstractConfigDoc& doc) {
  HistoryEntry entry;
  entry.bytes = WriteConfigBytes(doc);
  // Each table kind's item count goes into the slot of its integer value.
  for (TableKind kind : kAllTableKinds) entry.counts[static_cast<size_t>(ToInt(kind))] = doc.ItemCount(kind);
  return entry;
}

Result<std::int64_t> KeepHistoryEntry(MeasurementArchive& archive, const std::string& location, const HistoryEntry& entry,
                                      const std::string& serialNumber, ConfigDirection direction) {
  // Only a closed archive is opened here; one that is already open stays in whatever mode it has.
  if (archive.State() == ArchiveState::Closed) archive.Open(location);
  if (!archive.Writable()) {
    // The texts of a foreign file speak of read-outs: say only what is wrong with the file.
    std::string message = archive.State() == ArchiveState::Foreign
                              ? Substitute(LoadString(text::kArchiveForeignFile), {archive.Path()})
                              : archive.Message();
    // When the store gives no message, the plain read-only text with the path is used.
    if (message.empty()) message = Substitute(LoadString(text::kArchiveReadOnly), {archive.Path()});
    return Fail(message);
  }
  const std::int64_t id = archive.KeepConfiguration(serialNumber, direction, entry.bytes, entry.counts);
  if (id == 0) return Fail(archive.Message());
  return id;
}

std::int64_t KeepConfigurationInHistory(const std::string& location, const CAbstractConfigDoc& doc,
                                        const std::string& serialNumber, ConfigDirection direction,
                                        std::string& message) {
  // The archive lives only for this call.
  MeasurementArchive archive;
  const auto kept = KeepHistoryEntry(archive, location, HistoryEntryOf(doc), serialNumber, direction);
  if (!kept) {
    message = kept.error().message;
    return 0;
  }
  return *kept;
}

bool LoadKeptConfiguration(const std::string& location, std::int64_t id, CAbstractConfigDoc& doc, std::string& message,
                           KeptConfiguration* info) {
  MeasurementArchive archive;
  // The archive is opened with read access only, since loading an entry needs no write.
  if (!archive.Open(location, MeasurementArchive::Access::Read)) {
    message = archive.Message();
    return false;
  }
  std::string bytes;
  if (!archive.FetchConfiguration(id, bytes, info)) {
    message = Substitute(LoadString(text::kHistoryNoEntry), {std::to_string(id)});
    return false;
  }
  // A parse failure of the stored bytes becomes a user message instead of an exception.
  try {
    ReadConfigBytes(doc, bytes);
  } catch (const FileFormatError& e) {
    message = LoadFailureMessage(e);
    return false;
  }
  return true;
}

std::int64_t ParseHistoryReference(std::string_view text) {
  constexpr std::string_view prefix = "history:";
  if (text.substr(0, prefix.size()) != prefix) return 0;
  text.remove_prefix(prefix.size());
  std::int64_t id = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
  // "history:12" gives 12. "history:12x" stops short of the end, and "history:0", "history:-3" and
  // "history:" are rejected, so each gives 0.
  if (ec != std::errc() || end != text.data() + text.size() || id <= 0) return 0;
  return id;
}

// A missing setting reads as 1, so backing up before a send is on by default.
bool BackUpBeforeSend() { return GetSettingInt(kSettingsSection, kBackUpSetting, 1) != 0; }
bool SetBackUpBeforeSend(bool backUp) { return WriteSettingInt(kSettingsSection, kBackUpSetting, backUp ? 1 : 0); }

std::int64_t ArchiveSendHistory::Keep(const CAbstractConfigDoc& doc, const std::string& serialNumber, Entry entry,
                                       std::string& message) {
  std::string reason;
  // Entry::Backup maps to Backup and any other entry to Sent.
  const std::int64_t id = KeepConfigurationInHistory(
      location_, doc, serialNumber, entry == Entry::Backup ? ConfigDirection::Backup : ConfigDirection::Sent, reason);
  // The underlying reason is wrapped in the keep-failed text; the id stays 0 to signal the
  // failure.
  if (id == 0) message = Substitute(LoadString(text::kHistoryKeepFailed), {reason});
  return id;
}

}  // namespace zep
