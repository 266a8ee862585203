#pragma once
// The .zep (configuration) and .zel (library) files: the current layout with its checksum byte,
// the older layouts (read only), atomic saving, and the clipboard records of items.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/BinaryStream.h"
#include "config/ConfigDoc.h"

namespace zep {

// Versions of the file layouts.
constexpr std::uint32_t kLegacyVersionFirst = 0x92FD7A00;
constexpr std::uint32_t kLegacyVersionNoCells = 0x92FD7A02;  // also the version of headerless files
constexpr std::uint32_t kLegacyVersionWithCells = 0x92FD7A03;
constexpr std::uint32_t kVersionRangeLast = 0x92FD7AFF;

// Files larger than this are refused before they are read.
constexpr size_t kMaxConfigFileBytes = 256u * 1024u * 1024u;

// The file bytes of a document: version, six tables, checksum byte.
std::string WriteConfigBytes(const CAbstractConfigDoc& doc);
// Fills an empty document from file bytes (any layout); throws FileFormatError. On an error the
// document is left empty.
void ReadConfigBytes(CAbstractConfigDoc& doc, std::string_view bytes);

// Opens a file into the document (replacing its contents): sets the path, clears the modified
// flag, marks it read-only when the file is not writable, announces DocumentOpened. Throws FileFormatError
// (the document is then empty).
void LoadConfigFile(CAbstractConfigDoc& doc, const std::string& path);
// Saves atomically (temporary file in the same folder, fsync, rename): a failed save leaves the
// previous file as it was. Sets the path, clears the modified flag and read-only. Throws
// FileFormatError with the FileError cause.
void SaveConfigFile(CAbstractConfigDoc& doc, const std::string& path);
// Writes bytes to a file atomically; throws FileFormatError (FileError).
void WriteFileAtomically(const std::string& path, std::string_view bytes);
// Reads a whole regular file of at most maxBytes; throws FileFormatError (FileError) for anything else.
std::string ReadWholeFile(const std::string& path, size_t maxBytes = kMaxConfigFileBytes);

// Clipboard and drag data of one table: DWORD item count and the items' file records.
std::string WriteClipboardBytes(const std::vector<const CConfigItem*>& items);
// Reads clipboard data into new items of the table's kind; throws FileFormatError.
std::vector<std::unique_ptr<CConfigItem>> ReadClipboardBytes(TableKind kind, std::string_view bytes);

// The load-failure message with its cause ("Failed to open document. (checksum mismatch)").
std::string LoadFailureMessage(const FileFormatError& error);
// The same for a file that could not be written.
std::string SaveFailureMessage(const FileFormatError& error);

}  // namespace zep
