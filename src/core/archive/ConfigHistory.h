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

// Keeps the document (as .zep bytes) in the archive at ArchivePath(); answers the entry's id, or 0
// with `message` saying why.
std::int64_t KeepConfigurationInHistory(const CAbstractConfigDoc& doc, const std::string& serialNumber,
                                        ConfigDirection direction, std::string& message);
// Fills an empty document with a kept configuration; false with `message` when there is none or it
// cannot be read.
bool LoadKeptConfiguration(std::int64_t id, CAbstractConfigDoc& doc, std::string& message,
                           KeptConfiguration* info = nullptr);
// "history:12" -> 12; 0 for any other text.
std::int64_t ParseHistoryReference(std::string_view text);

// The setting "Back Up Before Send" (default on): read the meter's configuration into the history
// before a send replaces it.
bool BackUpBeforeSend();
bool SetBackUpBeforeSend(bool backUp);

// A send's backup and sent configuration kept in the history at ArchivePath().
class ArchiveSendHistory : public ConfigSendHistory {
 public:
  std::int64_t Keep(const CAbstractConfigDoc& doc, const std::string& serialNumber, Entry entry,
                    std::string& message) override;
};

}  // namespace zep
