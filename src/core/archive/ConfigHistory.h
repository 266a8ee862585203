#pragma once
// The configuration history: every configuration read from or sent to a meter, kept in the archive
// as its exact .zep bytes, and the backup read before a send.
#include <cstdint>
#include <string>
#include <string_view>

#include "archive/MeasurementArchive.h"
#include "config/ConfigDoc.h"
#include "config/transfer/ConfigSend.h"

namespace zep {

// A configuration as the history keeps it: its exact .zep bytes and the items per table. Made on
// the thread that owns the document, kept on another.
struct HistoryEntry {
  std::string bytes;
  std::array<int, 6> counts{};
};
HistoryEntry HistoryEntryOf(const CAbstractConfigDoc& doc);
// Keeps `entry` in `archive`, opened at `location` first when it is closed; answers the entry's id.
Result<std::int64_t> KeepHistoryEntry(MeasurementArchive& archive, const std::string& location, const HistoryEntry& entry,
                                      const std::string& serialNumber, ConfigDirection direction);

// Keeps the document (as .zep bytes) in the archive at `location`; answers the entry's id, or 0
// with `message` saying why.
std::int64_t KeepConfigurationInHistory(const std::string& location, const CAbstractConfigDoc& doc,
                                        const std::string& serialNumber, ConfigDirection direction,
                                        std::string& message);
// Fills an empty document with a kept configuration; false with `message` when there is none or it
// cannot be read.
bool LoadKeptConfiguration(const std::string& location, std::int64_t id, CAbstractConfigDoc& doc, std::string& message,
                           KeptConfiguration* info = nullptr);
// "history:12" -> 12; 0 for any other text.
std::int64_t ParseHistoryReference(std::string_view text);

// The setting "Back Up Before Send" (default on): read the meter's configuration into the history
// before a send replaces it.
bool BackUpBeforeSend();
bool SetBackUpBeforeSend(bool backUp);

// A send's backup and sent configuration kept in the history at `location`.
class ArchiveSendHistory : public ConfigSendHistory {
 public:
  explicit ArchiveSendHistory(std::string location) : location_(std::move(location)) {}
  std::int64_t Keep(const CAbstractConfigDoc& doc, const std::string& serialNumber, Entry entry,
                    std::string& message) override;

 private:
  std::string location_;
};

}  // namespace zep
